// The full-screen effect: its error lines, where SetScreenPos and SetUVPos place it, and the
// properties it writes while a caller runs it.
#include <gtest/gtest.h>

#include <vector>

#include "core/Log.h"
#include "engine/cameras/Screen.h"
#include "engine/loop/Engine.h"
#include "engine/scene/SceneObject.h"
#include "engine/time/Time.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "vfx/VFXFullscreen.h"

namespace tf {
namespace {

// Exercises an effect whose image, material and property names are static, so one instance in the
// scene serves callers that hold no pointer to it. Initialize builds the material from a shader
// and a set of names; the placing and progress calls then write to it under those names, and log
// an error where the material or property is missing. The tests use small made-up shaders to
// provoke each case, then run the real wave shader with a routine that raises the progress frame
// by frame. Because the state is static, the fixture clears it around each test.
const char* const kNoMaterial = "Material Not Set! (Initialize)";

// Builds a shader that has _Position as a vector plus the named floats. Leaving a name out of the
// list is how a test gets a shader without that property.
std::shared_ptr<Shader> WaveLike(const std::string& name, std::vector<std::string> floats) {
  std::vector<ShaderProperty> props;
  ShaderProperty pos;
  pos.name = "_Position";
  pos.type = ShaderPropertyType::Vector;
  props.push_back(pos);
  for (const std::string& f : floats) {
    ShaderProperty p;
    p.name = f;
    p.type = ShaderPropertyType::Range;
    props.push_back(p);
  }
  return Shader::Create(name, props, Shader::kQueueTransparent);
}

// Fills only the two names that most tests need; the main colour, ranges and colours keep their
// defaults.
VFXFullscreen::PropNamesSet Names(std::string position, std::string progress) {
  VFXFullscreen::PropNamesSet n;
  n.position = std::move(position);
  n.progress = std::move(progress);
  return n;
}

// Drives the progress 0 -> 1 in steps of the frame delta, as the parts frame does after a part
// comes free.
class ProgressDriver : public Component {
 public:
  std::vector<float> written;
  void Run() { StartRoutine(Drive()); }

 private:
  Routine Drive() {
    float t = 0.0f;
    while (true) {
      // The delta is added before the first write, so the run starts at one frame's worth, 1/60 at
      // 60 fps, and not at 0.
      t += Time::deltaTime();
      // Leaves before writing a value above 1; the call after the loop then sets the end to
      // exactly 1.
      if (t > 1.0f) break;
      VFXFullscreen::SetProgress(t);
      // Read back from the material, so the list holds what really arrived there and not what was
      // sent.
      written.push_back(VFXFullscreen::material->GetFloat("_Progress"));
      // Gives the frame back; without this wait the loop would run to its end within a single
      // frame.
      co_await WaitNextFrame();
    }
    VFXFullscreen::SetProgress(1.0f);
    written.push_back(VFXFullscreen::material->GetFloat("_Progress"));
  }
};

class VFXFullscreenTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // Must come before the effect is created, since creation records the image in the static that
    // this clears.
    Reset();
    CreateCanvas(engine.scene(), "Canvas");
    SceneObject* o = CreateUiObject(engine.scene(), "Fullscreen");
    // Added before the effect, so that the image is already on the object when the effect comes to
    // record it.
    raw = o->AddComponent<RawImage>();
    effect = o->AddComponent<VFXFullscreen>();
  }
  void TearDown() override { Reset(); }
  static void Reset() {
    VFXFullscreen::image.Reset();
    VFXFullscreen::material.reset();
    VFXFullscreen::propsSet = {};
  }
  // Needs a material, so call it only after Initialize.
  Vec4 Position() const { return VFXFullscreen::material->GetVector("_Position"); }

  Engine engine;
  RawImage* raw = nullptr;
  VFXFullscreen* effect = nullptr;
};

TEST_F(VFXFullscreenTest, KnowsItsImageOnceCreated) {
  EXPECT_EQ(VFXFullscreen::image.get(), raw);
  EXPECT_EQ(VFXFullscreen::material, nullptr);
}

TEST_F(VFXFullscreenTest, EveryPlacingOrProgressCallBeforeInitializeLogsOneErrorAndWritesNothing) {
  // The lambdas capture nothing, which lets them be stored as plain function pointers.
  const struct {
    const char* what;
    void (*call)();
  } cases[] = {
      {"SetProgress", [] { VFXFullscreen::SetProgress(0.3f); }},
      {"SetUVPos", [] { VFXFullscreen::SetUVPos(Vec2(0.5f, 0.9f)); }},
      {"SetScreenPos", [] { VFXFullscreen::SetScreenPos(Vec2(499.0f, 899.0f)); }},
  };
  for (const auto& c : cases) {
    // A new capture for each case, so that every call is held to exactly one line of its own.
    LogCapture log;
    c.call();
    EXPECT_EQ(log.Texts(LogLevel::Error), std::vector<std::string>{kNoMaterial}) << c.what;
    EXPECT_EQ(log.Lines().size(), 1u) << c.what;
    EXPECT_EQ(VFXFullscreen::material, nullptr) << c.what;
    EXPECT_EQ(raw->material, nullptr) << c.what;
  }
}

TEST_F(VFXFullscreenTest, ProgressOnAShaderWithoutTheNamedPropertyLogsTheNameWithoutABlank) {
  VFXFullscreen::Initialize(WaveLike("NoProgress", {}), Names("_Position", "_Progress"));
  LogCapture log;
  VFXFullscreen::SetProgress(0.3f);
  VFXFullscreen::SetProgress(0.6f);
  // The name and "Not" run together in the logged text, and the comparison is exact.
  const std::string line = "Material Property _ProgressNot Found";
  // The second refusal in the same second is the same message: counted, shown with the count.
  Log::FlushRepeats();
  // The count covers only the repeats after the first message, so two refused calls read as
  // "repeated 1 time".
  EXPECT_EQ(log.Texts(LogLevel::Error),
            (std::vector<std::string>{line, line + " (repeated 1 time)"}));
  // A refused write must not leave an entry behind in the material either.
  EXPECT_TRUE(VFXFullscreen::material->floats().empty());
}

TEST_F(VFXFullscreenTest, ErrorChecksAnswerSilentlyWhenAllIsThere) {
  VFXFullscreen::Initialize(WaveLike("Wave", {"_Progress"}), Names("_Position", "_Progress"));
  LogCapture log;
  EXPECT_FALSE(VFXFullscreen::MaterialError());
  EXPECT_FALSE(VFXFullscreen::MatPropError("_Progress"));
  // True means there is an error. This is the one check here that fails, so it accounts for the
  // single line expected below.
  EXPECT_TRUE(VFXFullscreen::MatPropError("_Other"));
  EXPECT_EQ(log.Texts(), std::vector<std::string>{"Material Property _OtherNot Found"});
}

TEST_F(VFXFullscreenTest, ScreenPositionIsMeasuredInScreenWidthsCountingPixelsFromOne) {
  VFXFullscreen::Initialize(WaveLike("Wave", {"_Progress"}), Names("_Position", "_Progress"));
  // Both axes are divided by the width of 1000 after adding 1: (499 + 1) / 1000 = 0.5 and (899 +
  // 1) / 1000 = 0.9. The first two rows differ only in height and must agree. The last two show
  // the ends: pixel 0 gives 0.001, pixel 999 gives 1.
  const struct {
    int height;
    Vec2 pixel;
    Vec4 expected;
  } cases[] = {
      {600, {499.0f, 899.0f}, {0.5f, 0.9f, 0.0f, 0.0f}},
      {2000, {499.0f, 899.0f}, {0.5f, 0.9f, 0.0f, 0.0f}},
      {600, {0.0f, 0.0f}, {0.001f, 0.001f, 0.0f, 0.0f}},
      {1000, {999.0f, 0.0f}, {1.0f, 0.001f, 0.0f, 0.0f}},
  };
  for (const auto& c : cases) {
    // Set before the placing call, which needs the width to convert the pixel.
    Screen::SetResolution(1000, c.height);
    VFXFullscreen::SetScreenPos(c.pixel);
    const Vec4 p = Position();
    for (int i = 0; i < 4; ++i)
      EXPECT_NEAR(p[i], c.expected[i], 1e-6f) << "height " << c.height << " axis " << i;
  }
}

TEST_F(VFXFullscreenTest, UVPositionIsWrittenAsGiven) {
  VFXFullscreen::Initialize(WaveLike("Wave", {"_Progress"}), Names("_Position", "_Progress"));
  // The same numbers come back: no pixel is added and no screen width divides them.
  VFXFullscreen::SetUVPos(Vec2(0.5f, 0.9f));
  EXPECT_EQ(Position(), Vec4(0.5f, 0.9f, 0.0f, 0.0f));
}

TEST_F(VFXFullscreenTest, SecondInitializeReplacesTheMaterialAndTheNames) {
  auto first = WaveLike("First", {"_Progress"});
  auto second = WaveLike("Second", {"_Time"});
  VFXFullscreen::Initialize(first, Names("_Position", "_Progress"));
  // Holding a second pointer keeps the first material alive after it is replaced, so its values
  // can be checked at the end.
  auto firstMaterial = VFXFullscreen::material;
  VFXFullscreen::SetProgress(0.4f);
  VFXFullscreen::SetUVPos(Vec2(0.2f, 0.3f));

  VFXFullscreen::ShaderBundle bundle;
  bundle.shader = second;
  // Progress now goes by the name _Time, which the first shader lacks. A leftover name from the
  // first call would make SetProgress log an error below.
  bundle.propNames = Names("_Position", "_Time");
  VFXFullscreen::Initialize(bundle);
  ASSERT_NE(VFXFullscreen::material, firstMaterial);
  EXPECT_EQ(raw->material, VFXFullscreen::material);
  EXPECT_EQ(VFXFullscreen::material->shader(), second);
  // The second shader has no _Progress, so this reads 0 as long as the earlier 0.4 was not carried
  // over.
  EXPECT_EQ(VFXFullscreen::material->GetFloat("_Progress"), 0.0f);
  EXPECT_EQ(Position(), Vec4(0.0f));

  LogCapture log;
  VFXFullscreen::SetProgress(0.7f);
  EXPECT_TRUE(log.Lines().empty());
  EXPECT_FLOAT_EQ(VFXFullscreen::material->GetFloat("_Time"), 0.7f);
  // The old material still holds its 0.4, so the later write went to the new one alone.
  EXPECT_FLOAT_EQ(firstMaterial->GetFloat("_Progress"), 0.4f);
}

TEST_F(VFXFullscreenTest, HidingAndShowingKeepsTheValues) {
  VFXFullscreen::Initialize(WaveLike("Wave", {"_Progress"}), Names("_Position", "_Progress"));
  VFXFullscreen::SetProgress(0.25f);
  VFXFullscreen::SetUVPos(Vec2(0.5f, 0.5f));
  VFXFullscreen::SetEnable(false);
  EXPECT_FALSE(raw->object().activeSelf());
  // Lets a whole frame pass while the image is hidden, so the values must survive more than the
  // two switches.
  engine.Step();
  VFXFullscreen::SetEnable(true);
  EXPECT_TRUE(raw->object().activeSelf());
  EXPECT_EQ(raw->material, VFXFullscreen::material);
  EXPECT_FLOAT_EQ(VFXFullscreen::material->GetFloat("_Progress"), 0.25f);
  EXPECT_EQ(Position(), Vec4(0.5f, 0.5f, 0.0f, 0.0f));
}

TEST_F(VFXFullscreenTest, ShowingBeforeInitializeWorks) {
  // Switching needs only the image, which is known from creation; no material exists yet.
  VFXFullscreen::SetEnable(false);
  VFXFullscreen::SetEnable(true);
  VFXFullscreen::Initialize(WaveLike("Wave", {"_Progress"}), Names("_Position", "_Progress"));
  EXPECT_TRUE(raw->object().activeSelf());
  EXPECT_EQ(raw->material, VFXFullscreen::material);
}

TEST_F(VFXFullscreenTest, RangesAreSetByNameAndColourNamesChangeNothing) {
  VFXFullscreen::PropNamesSet names = Names("_Position", "_Progress");
  names.mainColor = "_Color";
  names.ranges = {"_Strength"};
  names.colors = {"_Color", "_Tint"};
  VFXFullscreen::Initialize(WaveLike("Wave", {"_Progress", "_Strength"}), names);
  // Neither the main colour nor the listed colours may be written by Initialize, and _Position has
  // not been set yet, so no vector is stored.
  EXPECT_TRUE(VFXFullscreen::material->vectors().empty());
  VFXFullscreen::SetRange(VFXFullscreen::propsSet.ranges[0], 0.5f);
  EXPECT_FLOAT_EQ(VFXFullscreen::material->GetFloat("_Strength"), 0.5f);
  EXPECT_EQ(VFXFullscreen::propsSet.colors, names.colors);
  EXPECT_TRUE(VFXFullscreen::material->vectors().empty());
}

TEST_F(VFXFullscreenTest, SetRangeBeforeInitializeDoesNothing) {
  LogCapture log;
  // Unlike SetProgress and the placing calls, this one stays silent when there is no material.
  VFXFullscreen::SetRange("_Strength", 0.5f);
  EXPECT_EQ(VFXFullscreen::material, nullptr);
  EXPECT_TRUE(log.Lines().empty());
}

TEST_F(VFXFullscreenTest, TheWaveShaderAssetRunsOverAFrameDrivenProgress) {
  // The asset the parts frame uses: shown, initialised, placed at a part, run 0 -> 1.
  VFXFullscreen::ShaderBundle bundle;
  bundle.shader = Shader::Load("shaders/vfx_wave.json");
  ASSERT_NE(bundle.shader, nullptr);
  bundle.propNames = Names("_Position", "_Progress");
  EXPECT_TRUE(bundle.shader->HasProperty("_Position"));
  VFXFullscreen::SetEnable(true);
  VFXFullscreen::Initialize(bundle);
  // Taller than wide, yet y is still counted in widths: (799 + 1) / 1000 = 0.8.
  Screen::SetResolution(1000, 1600);
  VFXFullscreen::SetScreenPos(Vec2(499.0f, 799.0f));
  EXPECT_EQ(Position(), Vec4(0.5f, 0.8f, 0.0f, 0.0f));

  auto* driver = raw->object().AddComponent<ProgressDriver>();
  engine.Step();  // a frame has run: the frame delta is 1/60
  // Starts after the setup, so only lines logged during the run count.
  LogCapture log;
  driver->Run();
  // Some frames more than the run needs, so the closing write of 1 is sure to be in the list.
  engine.Run(70);
  EXPECT_TRUE(log.Lines().empty());
  // About 60 frames of 1/60 s (the float sum may fall just short of 1 once more), then 1.
  ASSERT_GE(driver->written.size(), 61u);
  ASSERT_LE(driver->written.size(), 62u);
  for (size_t i = 1; i < driver->written.size(); ++i)
    EXPECT_GT(driver->written[i], driver->written[i - 1]) << i;
  EXPECT_NEAR(driver->written.front(), 1.0f / 60.0f, 1e-6f);
  // An exact comparison is right here, because the driver ends by writing the literal 1 and not
  // its sum.
  EXPECT_EQ(driver->written.back(), 1.0f);
  EXPECT_EQ(VFXFullscreen::material->GetFloat("_Progress"), 1.0f);
}

TEST_F(VFXFullscreenTest, ValidationPreviewsTheDefaultShaderAtTheTestPosition) {
  Screen::SetResolution(1000, 700);
  effect->defaultShader = WaveLike("Default", {"_Progress"});
  effect->testPos = Vec2(499.0f, 99.0f);
  // The test position and shader are already set, so only the missing flag can hold the preview
  // back.
  effect->OnValidate();  // without the flag: nothing
  EXPECT_EQ(VFXFullscreen::material, nullptr);

  // Clears the image recorded at creation, so the preview has to find it again by itself.
  VFXFullscreen::image.Reset();
  effect->test = true;
  effect->OnValidate();
  // The flag is cleared by the call, so setting it once gives one preview.
  EXPECT_FALSE(effect->test);
  EXPECT_EQ(VFXFullscreen::image.get(), raw);
  ASSERT_NE(VFXFullscreen::material, nullptr);
  EXPECT_EQ(VFXFullscreen::material->shader(), effect->defaultShader);
  EXPECT_EQ(VFXFullscreen::propsSet.position, "_Position");
  EXPECT_EQ(VFXFullscreen::propsSet.progress, "_Progress");
  EXPECT_TRUE(VFXFullscreen::propsSet.ranges.empty());
  const Vec4 p = Position();
  // From the test position: (499 + 1) / 1000 = 0.5, and (99 + 1) / 1000 = 0.1 on the next line.
  EXPECT_NEAR(p.x, 0.5f, 1e-6f);
  EXPECT_NEAR(p.y, 0.1f, 1e-6f);
}

}  // namespace
}  // namespace tf
