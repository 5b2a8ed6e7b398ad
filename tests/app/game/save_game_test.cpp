// Kept progress between runs: the save's record read back as written, a save that cannot be
// used moved aside with one warning and a fresh start, a write killed part way leaving the old
// save or the new one, and a game that starts where the saved one left off.
#include <gtest/gtest.h>

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "app/Registration.h"
#include "app/game/GameRunner.h"
#include "app/game/Options.h"
#include "app/game/SaveGame.h"
#include "core/Base64.h"
#include "core/Log.h"
#include "engine/audio/Haptics.h"
#include "engine/cameras/Camera.h"
#include "engine/cameras/CameraState.h"
#include "engine/cameras/VirtualCamera.h"
#include "engine/data/AssetStore.h"
#include "engine/gl/GlRenderDevice.h"
#include "engine/platform/Png.h"
#include "engine/render/RenderTexture.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Transform.h"
#include "flow/GameManager.h"
#include "flow/SaveProgress.h"
#include "paint/KeptPaint.h"
#include "shop/ToyShop.h"
#include "support/ChildRun.h"
#include "support/GameStatics.h"
#include "support/TestDir.h"

namespace tf {
namespace {

// Checks kept progress at three depths: the record's text and file functions alone, a GameRunner
// in this process, and the game's binary run as a child. The record tests pass text through
// ParseSaveRecord or ReadSaveFile, which judge it against the levels, toys and parts in GameFacts.
// The in-process tests put a save in place before Start, run frames, then compare the scene, the
// captured progress and the file. Game statics outlive a runner, so ResetGameStatics has to come
// between two runs in one process.
std::string ReadText(const std::filesystem::path& path) {
  // A file that cannot be opened gives an empty string, not an error, so a missing save shows up
  // in the callers as a failed comparison or parse.
  std::ifstream in(path, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

void WriteText(const std::filesystem::path& path, const std::string& text) {
  // Replaces what the file held and closes it at the end of the statement, so a reader that
  // follows sees the full text. The folder must exist already; an ofstream does not create it.
  std::ofstream(path, std::ios::binary) << text;
}

// The game's six levels and the toys that have shelves, with their paintable parts and the
// size of a part's paint, as the game's scene has them.
SaveGameFacts GameFacts() {
  // Written out by hand so that the record tests need no running game.
  // TheSavesFactsAreTheGamesToysAndTheirParts compares this table with the real scene, so a toy,
  // part or level changed in the scene must be changed here too.
  SaveGameFacts facts;
  facts.levelCount = 6;
  facts.toys = {"Robot", "Duck", "Rocket", "Car", "Train", "Boat"};
  facts.parts = {
      {"Robot", {"Body", "Head", "Eye L", "Eye R", "Antenna", "Arm L", "Arm R", "Feet"}},
      {"Duck", {"Body", "Tail", "Wing L", "Wing R", "Head", "Beak", "Eye L", "Eye R"}},
      {"Rocket", {"Hull", "Window", "Nose", "Fin L", "Fin R", "Fin B", "Nozzle"}},
      {"Car",
       {"Body", "Wheel FL", "Wheel FR", "Wheel BL", "Wheel BR", "Cabin", "Windows", "Bumper",
        "Light L", "Light R"}},
      {"Train",
       {"Chassis", "Wheel FL", "Wheel FR", "Wheel BL", "Wheel BR", "Boiler", "Cab", "Roof",
        "Window L", "Window R", "Chimney", "Lamp"}},
      {"Boat", {"Hull", "Deck", "Cabin", "Mast", "Sail", "Jib", "Flag"}},
  };
  facts.paintWidth = 256;
  facts.paintHeight = 256;
  return facts;
}

// Paint as a part bakes it: (cover, red, green, blue) per texel, bottom row first. The part's
// left part (x below split) is painted in colour; the rest was never painted.
SaveRecord::Image PaintedUpTo(int width, int height, int split, std::array<uint8_t, 3> colour) {
  SaveRecord::Image image{width, height, {}, nullptr};
  // Widened to size_t before multiplying, so that the product is not computed in int. A 256x256
  // image takes 256 * 256 * 4 = 262144 bytes.
  image.rgba.reserve(static_cast<size_t>(width) * height * 4);
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) {
      // The split column itself is unpainted: with split 128 in a width of 256, columns 0 to 127
      // are painted and 128 to 255 are not.
      const bool painted = x < split;
      // Cover goes first, ahead of the colour, so a painted texel of {20, 230, 40} is stored as
      // 255, 20, 230, 40 and an unpainted one as four zeros.
      image.rgba.push_back(painted ? 255 : 0);
      for (uint8_t c : colour)
        image.rgba.push_back(painted ? c : 0);
    }
  }
  return image;
}

// A part's paint as a save holds it: a PNG in base64.
std::string PaintText(const SaveRecord::Image& image) {
  std::string png, error;
  // EXPECT, since a failed ASSERT cannot return from a function with a result. The test goes on
  // with whatever png holds and is marked as failed.
  EXPECT_TRUE(EncodePng(image.width, image.height, image.rgba, png, error)) << error;
  return EncodeBase64(png);
}

// The paint of two shelved toys: the Robot's body half green, its left eye one colour all over
// (kept in one texel), and the Duck's body a third magenta.
std::map<std::string, std::map<std::string, SaveRecord::Image>> TwoToysPaint() {
  // The eye's single texel is in the same order, cover 255 and then the colour 250, 220, 10. The
  // Duck's split of 90 in 256 columns is about 35 percent.
  return {{"Robot",
           {{"Body", PaintedUpTo(256, 256, 128, {20, 230, 40})},
            {"Eye L", SaveRecord::Image{1, 1, {255, 250, 220, 10}, nullptr}}}},
          {"Duck", {{"Body", PaintedUpTo(256, 256, 90, {230, 30, 200})}}}};
}

TEST(SaveRecord, ReadsBackWhatWasWritten) {
  // The members are, in order, level, money, income, shelves, paint and settings. Duck stands
  // before Robot, which is not the order of the levels, so the comparison also shows that the
  // shelves' order is kept.
  const SaveRecord record{2, 1234, 7, {"Duck", "Robot"}, TwoToysPaint(), {true, false, true}};
  SaveRecord read;
  std::string reason;
  ASSERT_TRUE(ParseSaveRecord(SaveRecordText(record), GameFacts(), read, reason)) << reason;
  EXPECT_EQ(read, record);
  // A save from before paint was kept reads as toys without paint.
  ASSERT_TRUE(ParseSaveRecord(
      R"({"version": 1, "level": 2, "money": 1234, "income": 4, "shelves": ["Robot", "Duck"]})",
      GameFacts(), read, reason))
      << reason;
  // The same read object still held the paint and the switched-off music of the record before, so
  // equality here also shows that parsing leaves nothing behind from an earlier result.
  EXPECT_EQ(read, (SaveRecord{2, 1234, 4, {"Robot", "Duck"}, {}, {}}));
  // Every level played is a save too: the no-levels pane comes back.
  const SaveRecord done{6, 2147483647, 0, {}, {}, {false, false, false}};
  // Both numbers sit on their upper limits: level 6 equals levelCount, meaning no level is left,
  // and 2147483647 is the largest money accepted. One more of either is refused in the cases of
  // the next test.
  ASSERT_TRUE(ParseSaveRecord(SaveRecordText(done), GameFacts(), read, reason)) << reason;
  EXPECT_EQ(read, done);
}

TEST(SaveRecord, ASaveThatCannotBeUsedIsMovedAsideWithOneWarning) {
  const std::filesystem::path dir = FreshTestDir("toyforge_save_");
  // An opening shared by many cases, left open after the last comma so that a case can add its own
  // members. Used alone it is the cut-short save: it has 53 characters, hence the error at column
  // 54.
  const std::string good = R"({"version": 1, "level": 2, "money": 10, "income": 1, )";
  const std::string robot = good + R"("shelves": ["Robot"], "paint": )";
  const auto robotPaint = [&](const std::string& part, const std::string& value) {
    // The three closing braces end the Robot's parts, the paint object and the save, in that
    // order. The value is pasted in as it is, so text must bring its own quotes.
    return robot + R"({"Robot": {")" + part + R"(": )" + value + "}}}";
  };
  // Valid paint of the right size, already quoted. Where a case uses it, the fault lies in the toy
  // or part it is filed under and not in the image.
  const std::string head = '"' + PaintText(PaintedUpTo(256, 256, 100, {1, 2, 3})) + '"';
  std::string png;
  {
    std::string error;
    const SaveRecord::Image image = PaintedUpTo(256, 256, 100, {1, 2, 3});
    // The raw bytes are kept as well as the base64 text, because two cases below damage the PNG
    // itself before encoding it.
    ASSERT_TRUE(EncodePng(image.width, image.height, image.rgba, png, error));
  }
  // A PNG's signature and header declaring 100000x100000 pixels, and no pixels: refused by its
  // header's size before anything is decoded.
  std::string vast = png.substr(0, 33);
  // In a PNG the width is at byte 16 and the height at byte 20, four bytes each with the highest
  // first. 0x000186a0 is 1 * 65536 + 0x86 * 256 + 0xa0 = 65536 + 34304 + 160 = 100000. The
  // header's checksum is left as it was for 256x256, and the expected reason is still the size.
  for (size_t at : {16u, 20u}) {
    vast[at] = 0;
    vast[at + 1] = 1;
    vast[at + 2] = static_cast<char>(0x86);
    vast[at + 3] = static_cast<char>(0xa0);
  }
  struct Case {
    const char* what;
    std::string text;
    // The exact words that appear between the brackets of the warning. Some are the JSON parser's
    // own messages, so a change of its wording fails these cases too.
    std::string reason;
  };
  // Apart from the texts that are not JSON objects, a case departs from a usable save at one
  // place, so its reason can be pinned to that place. Limits are tried just past the edge: level 7
  // where 6 is the last allowed, money 2147483648 where 2147483647 is. List positions in the
  // reasons count from 0, so shelves/1 is the second toy, but characters of base64 count from 1:
  // in iVBOR*w0 the star is character 6.
  const std::vector<Case> cases = {
      {"cut short", good,
       "not JSON: parse error at line 1, column 54: syntax error while parsing object key - "
       "unexpected end of input; expected string literal"},
      {"empty", "",
       "not JSON: parse error at line 1, column 1: syntax error while parsing value "
       "- unexpected end of input; expected '[', '{', or a literal"},
      {"not JSON", "progress: level 3\n",
       "not JSON: parse error at line 1, column 1: syntax error while parsing value - invalid "
       "literal; last read: 'p'"},
      {"not an object", "[1, 2, 3]", "the save is an array, not an object"},
      {"a key twice", good + R"("shelves": [], "money": 99999})", "duplicate key at /money"},
      {"no version", R"({"level": 0, "money": 0, "income": 0, "shelves": []})",
       "\"version\" is missing"},
      {"a later version", R"({"version": 2, "level": 0, "money": 0, "income": 0, "shelves": []})",
       "version 2 is not 1"},
      {"level past the last",
       R"({"version": 1, "level": 7, "money": 0, "income": 0, "shelves": []})",
       "\"level\" is 7, past the last level (0 to 6, 6: all played)"},
      {"negative level", R"({"version": 1, "level": -1, "money": 0, "income": 0, "shelves": []})",
       "\"level\" is -1, outside 0 to 2147483647"},
      {"fractional level",
       R"({"version": 1, "level": 1.5, "money": 0, "income": 0, "shelves": []})",
       "\"level\" is a number, not a whole number"},
      {"money of 2^63",
       R"({"version": 1, "level": 0, "money": 9223372036854775808, "income": 0, "shelves": []})",
       "\"money\" is 9223372036854775808, outside 0 to 2147483647"},
      {"money past 32 bits",
       R"({"version": 1, "level": 0, "money": 2147483648, "income": 0, "shelves": []})",
       "\"money\" is 2147483648, outside 0 to 2147483647"},
      {"negative money", R"({"version": 1, "level": 0, "money": -5, "income": 0, "shelves": []})",
       "\"money\" is -5, outside 0 to 2147483647"},
      {"income as text", R"({"version": 1, "level": 0, "money": 0, "income": "2", "shelves": []})",
       "\"income\" is a string, not a whole number"},
      {"no shelves", R"({"version": 1, "level": 0, "money": 0, "income": 0})",
       "\"shelves\" is missing"},
      {"a shelf naming no toy", good + R"("shelves": ["Robot", "Spaceship"]})",
       "shelves/1 \"Spaceship\" names no toy on a shelf"},
      {"a shelf that is no name", good + R"("shelves": [3]})",
       "shelves/0 is a number, not a toy's name"},
      {"nested too deep", good + R"("shelves": [[[[[[[[["Robot"]]]]]]]]]})",
       "nested deeper than 8 levels"},
      {"a toy twice", good + R"("shelves": ["Duck", "Duck"]})",
       "shelves/1 \"Duck\" is on its shelf twice"},
      {"paint that is a list", robot + "[]}", "\"paint\" is an array, not an object"},
      {"paint for a toy not on the shelves", robot + R"({"Duck": {"Body": )" + head + "}}}",
       "paint/Duck: no toy \"Duck\" is on the shelves"},
      {"a toy's paint that is no list of parts", robot + R"({"Robot": "green"}})",
       "paint/Robot is a string, not the toy's parts"},
      {"paint for a part the toy does not have", robotPaint("Sail", head),
       "paint/Robot/Sail: the Robot has no part \"Sail\""},
      {"a part's paint that is no text", robotPaint("Head", "5"),
       "paint/Robot/Head is a number, not an image"},
      {"paint that is not base64", robotPaint("Head", "\"iVBOR*w0\""),
       "paint/Robot/Head is not base64 (character 6 '*' is not base64)"},
      {"paint that is not a PNG", robotPaint("Head", '"' + EncodeBase64("GIF89a: a picture") + '"'),
       "paint/Robot/Head is not a PNG image"},
      {"paint of the wrong size",
       robotPaint("Head", '"' + PaintText(PaintedUpTo(128, 128, 60, {1, 2, 3})) + '"'),
       "paint/Robot/Head is 128x128 pixels, not 256x256 (or 1x1, unpainted)"},
      {"paint declaring a vast size", robotPaint("Head", '"' + EncodeBase64(vast) + '"'),
       "paint/Robot/Head is 100000x100000 pixels, not 256x256 (or 1x1, unpainted)"},
      {"paint longer than any image of its size",
       robotPaint("Head", '"' + std::string(800000, 'A') + '"'),
       "paint/Robot/Head is 800000 characters, more than the 701100 of a 256x256 image"},
      {"paint cut short", robotPaint("Head", '"' + EncodeBase64(png.substr(0, 120)) + '"'),
       "paint/Robot/Head: cannot decode image (outofdata)"},
      {"settings that are no object", good + R"("shelves": [], "settings": [true]})",
       "\"settings\" is an array, not an object"},
      {"a setting that is no switch", good + R"("shelves": [], "settings": {"music": 0}})",
       "settings/music is a number, not true or false"},
      {"a setting as text", good + R"("shelves": [], "settings": {"sound": "off"}})",
       "settings/sound is a string, not true or false"},
      {"a setting the game has not",
       good + R"("shelves": [], "settings": {"sound": true, "volume": true}})",
       "settings/volume is no setting (sound, music or haptics)"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const std::filesystem::path path = dir / "save.json";
    std::filesystem::path aside = path;
    // Appending with += makes save.json.bad beside the save; the / operator would make a folder
    // level instead. The name is the same for the next case, so moving a bad save aside has to
    // replace an earlier one.
    aside += ".bad";
    WriteText(path, c.text);
    LogCapture log;
    EXPECT_FALSE(ReadSaveFile(path, GameFacts()).has_value());
    const std::string line = "Save " + path.string() + " cannot be read (" + c.reason +
                             "); it is moved to " + aside.string() + " and the game starts fresh";
    // Texts without a level returns what was logged at any level, so a second message of whatever
    // kind fails the case, not just a second warning.
    EXPECT_EQ(log.Texts(), (std::vector<std::string>{line}));
    EXPECT_FALSE(std::filesystem::exists(path)) << "the next write starts a new save";
    EXPECT_EQ(ReadText(aside), c.text) << "the bad save is kept as it was, for a look";
  }
}

TEST(SaveRecord, NoSaveIsAFreshStartWithoutAWord) {
  const std::filesystem::path dir = FreshTestDir("toyforge_save_");
  LogCapture log;
  // An absent save and an unusable one both come back as an empty optional. The silence and the
  // missing .bad file are what set this case apart.
  EXPECT_FALSE(ReadSaveFile(dir / "save.json", GameFacts()).has_value());
  EXPECT_TRUE(log.Texts().empty());
  EXPECT_FALSE(std::filesystem::exists(dir / "save.json.bad"));
}

TEST(SaveRecord, AWriteKilledPartWayLeavesTheOldSaveOrTheNew) {
  const std::filesystem::path dir = FreshTestDir("toyforge_save_");
  const std::filesystem::path path = dir / "save.json";
  // Large records, so that a kill often lands inside a write.
  SaveGameFacts facts;
  facts.levelCount = 6;
  // The two records differ in level, money and income as well as in their shelves, so a file
  // mixing parts of both would equal neither.
  SaveRecord a{1, 100, 2, {}, {}, {}}, b{3, 900, 5, {}, {}, {}};
  for (int i = 0; i < 20000; ++i) {
    const std::string name = "Toy" + std::to_string(i);
    // The parser refuses a shelf that names no known toy, so the made-up names must be in the
    // facts as well.
    facts.toys.insert(name);
    a.shelves.push_back(name);
    // b gets the even numbers only, 10000 names against 20000 in a, so the two files also differ
    // greatly in length.
    if (i % 2 == 0) b.shelves.push_back(name);
  }
  std::string error;
  // A whole save must exist before the first kill. Without it, a child killed during its very
  // first write could leave no file to read, and the parse below would fail for that reason.
  ASSERT_TRUE(WriteSaveFile(path, a, error)) << error;
  int sawA = 0, sawB = 0;
  for (int round = 0; round < 12; ++round) {
    const pid_t pid = ::fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
      std::string childError;
      // The child never leaves this loop, so it cannot return into the test framework and run the
      // remaining tests a second time. It starts with b, as 0 % 2 is 0, and then alternates with
      // a.
      for (int i = 0;; ++i)
        WriteSaveFile(path, i % 2 ? a : b, childError);
    }
    // The wait grows from 3 ms in round 0 to 3 + 7 * 11 = 80 ms in round 11, so the kills land at
    // different points of the writing.
    std::this_thread::sleep_for(std::chrono::milliseconds(3 + 7 * round));
    ::kill(pid, SIGKILL);
    int status = 0;
    // Waiting reaps the child and makes sure it is gone before the file is read; otherwise it
    // might still be replacing the save during the read.
    ASSERT_EQ(::waitpid(pid, &status, 0), pid);
    // A child that had ended by itself would mean that no write was interrupted in this round.
    ASSERT_TRUE(WIFSIGNALED(status));
    SaveRecord read;
    std::string reason;
    // Parsing is the test for a torn file: text cut off anywhere inside the object is no longer
    // valid JSON.
    ASSERT_TRUE(ParseSaveRecord(ReadText(path), facts, read, reason))
        << "round " << round << ": " << reason;
    ASSERT_TRUE(read == a || read == b) << "round " << round;
    ++(read == a ? sawA : sawB);
  }
  EXPECT_GT(sawA + sawB, 0);
}

TEST(SaveRecord, TheWindowsSaveIsInTheUsersDataFolder) {
  // The first argument stands for XDG_DATA_HOME and the second for the home folder. An absolute
  // data folder wins; otherwise .local/share under home is used.
  EXPECT_EQ(DefaultSavePath("/data", "/home/u"), "/data/toyforge/save.json");
  EXPECT_EQ(DefaultSavePath(nullptr, "/home/u"), "/home/u/.local/share/toyforge/save.json");
  EXPECT_EQ(DefaultSavePath("", "/home/u"), "/home/u/.local/share/toyforge/save.json");
  // A relative XDG_DATA_HOME is to be ignored.
  EXPECT_EQ(DefaultSavePath("rel", "/home/u"), "/home/u/.local/share/toyforge/save.json");
  // With neither folder known there is no place for a save, and the path comes back empty.
  EXPECT_EQ(DefaultSavePath(nullptr, nullptr), "");
}

// Starts the game in this process on a save of the test's choosing, and offers two ways to look at
// the shelves: by the toys' positions and by the pixels of a camera's view. Components are
// registered and the statics reset before a test, and the statics are reset again after it. A test
// that starts several runners must do that reset between them itself.
class KeptProgressTest : public ::testing::Test {
 protected:
  KeptProgressTest() {
    RegisterAllComponents();
    ResetGameStatics();
  }
  ~KeptProgressTest() override { ResetGameStatics(); }

  static GameOptions Headless(const std::filesystem::path& save) {
    GameOptions options;  // the game's own scene
    options.headless = true;
    options.width = 320;
    options.height = 180;
    options.save = save.string();
    return options;
  }

  // The toy called name on display: at its shelf's place, with no collider left.
  static void ExpectOnShelf(Scene& scene, const std::string& name) {
    SCOPED_TRACE(name);
    const SceneObject* toy = scene.Find(name + "(Clone)");
    // An ASSERT in this helper leaves only the helper. The calling test carries on, marked as
    // failed.
    ASSERT_NE(toy, nullptr);
    const ToyShop* shop = scene.FindObjectOfType<ToyShop>(true);
    ASSERT_NE(shop, nullptr);
    const ToyShop::ShelfData* shelf = nullptr;
    for (const ToyShop::ShelfData& entry : shop->shelfData)
      if (entry.name == name) shelf = &entry;
    ASSERT_NE(shelf, nullptr);
    ASSERT_NE(shelf->shelf.get(), nullptr);
    // The offset is added along the world's axes, without being turned by the shelf's rotation.
    const Vec3 want = shelf->shelf->position() + shelf->offset;
    const Vec3 got = toy->transform().position();
    EXPECT_NEAR(got.x, want.x, 1e-4f);
    EXPECT_NEAR(got.y, want.y, 1e-4f);
    EXPECT_NEAR(got.z, want.z, 1e-4f);
  }

  // The shop's shelves as its stage shows them (the shelf camera's view), drawn offscreen by
  // the game's device in the next frame: RGBA, bottom row first.
  static constexpr int kViewWidth = 320, kViewHeight = 180;
  // Puts a temporary camera where the shelf's virtual camera looks, runs one frame to draw it into
  // a texture, reads the pixels back and removes the camera. The game moves on by that frame, so
  // two views can be compared only if both runs had the same number of frames before the call.
  static std::vector<uint8_t> ShelfView(GameRunner& runner) {
    Scene& scene = runner.engine().scene();
    const GameManager* flow = scene.FindObjectOfType<GameManager>(true);
    const Camera* main = Camera::MainOf(scene);
    if (!flow || !flow->shelfVC || !main) {
      // Reported this way because a function returning pixels cannot use ASSERT. The empty result
      // then counts as no coloured pixels in CountShowing.
      ADD_FAILURE() << "no shelf camera or no main camera";
      return {};
    }
    const CameraState view = flow->shelfVC->State();
    SceneObject* object = scene.CreateObject("Shelf view");
    object->transform().SetPosition(view.position);
    object->transform().SetRotation(view.rotation);
    Camera* camera = object->AddComponent<Camera>();
    camera->fieldOfView = view.fieldOfView;
    camera->nearClipPlane = view.nearClipPlane;
    camera->farClipPlane = view.farClipPlane;
    // Background and layers come from the main camera, since the virtual camera's state is used
    // here just for the place, the lens and the clip planes.
    camera->clearFlags = main->clearFlags;
    camera->backgroundColor = main->backgroundColor;
    camera->cullingMask = main->cullingMask;
    auto target = std::make_shared<RenderTexture>(kViewWidth, kViewHeight, 24);
    camera->targetTexture = target;
    EXPECT_TRUE(runner.RunFrame());
    std::vector<uint8_t> rgba;
    // The target has to be bound for the read, so that the pixels come from the texture and not
    // from the screen. It is unbound again before the game draws further frames.
    runner.device()->SetRenderTarget(target.get());
    EXPECT_TRUE(runner.device()->ReadPixels(0, 0, kViewWidth, kViewHeight, rgba));
    runner.device()->SetRenderTarget(nullptr);
    // Left in the scene, the extra camera would go on drawing in later frames and would be there
    // when progress is captured.
    scene.Destroy(object);
    return rgba;
  }
  // Pixels showing the painted colour of TwoToysPaint: green (channel 1) or magenta (0).
  static int CountShowing(const std::vector<uint8_t>& rgba, int channel) {
    int count = 0;
    // The bound i + 3 keeps the last read inside the buffer and makes an empty view give 0.
    for (size_t i = 0; i + 3 < rgba.size(); i += 4) {
      const int r = rgba[i], g = rgba[i + 1], b = rgba[i + 2];
      // Ratios between channels are compared instead of exact values, so a shaded pixel still
      // counts. The Robot's 20, 230, 40 passes as green because 230 is over both 40 and 80; the
      // Duck's 230, 30, 200 passes as magenta because 230 and 200 are both over 60. Black passes
      // neither, as the comparisons are strict.
      if (channel == 1 ? g > 2 * r && g > 2 * b : r > 2 * g && b > 2 * g) ++count;
    }
    return count;
  }

  std::filesystem::path dir_ = FreshTestDir("toyforge_kept_");
};

TEST_F(KeptProgressTest, AGameInTheMiddleOfLevelThreeComesBackAsItWasSaved) {
  const std::filesystem::path save = dir_ / "save.json";
  const SaveRecord start{2, 1234, 4, {"Robot", "Duck"}, TwoToysPaint(), {}};
  WriteText(save, SaveRecordText(start));
  SaveRecord mid;
  std::vector<uint8_t> shelvesBefore;
  {
    // The braces end the first runner before the statics are reset and the second run starts.
    GameRunner runner(Headless(save));
    ASSERT_TRUE(runner.Start());
    for (int i = 0; i < 240; ++i)
      ASSERT_TRUE(runner.RunFrame());
    Scene& scene = runner.engine().scene();
    const GameManager* flow = scene.FindObjectOfType<GameManager>(true);
    ASSERT_NE(flow, nullptr);
    EXPECT_EQ(flow->lvlIdx, 2);
    EXPECT_NE(flow->flowState(), GameManager::FlowState::Finished);
    ExpectOnShelf(scene, "Robot");
    ExpectOnShelf(scene, "Duck");
    EXPECT_EQ(scene.Find("Rocket(Clone)"), nullptr) << "level 3's toy is not made yet";
    const ToyShop* shop = scene.FindObjectOfType<ToyShop>(true);
    // Money may have grown by the income during the 240 frames, so only a lower bound is certain;
    // the income itself must be unchanged.
    EXPECT_GE(shop->totalMoney, 1234);
    EXPECT_EQ(shop->totalIncome, 4);
    // No level ended: the save is as it was.
    EXPECT_EQ(ReadText(save), SaveRecordText(start));
    shelvesBefore = ShelfView(runner);
    // The painted halves show: the Robot's green, the Duck's magenta.
    EXPECT_GT(CountShowing(shelvesBefore, 1), 40) << "green pixels of the Robot's body";
    EXPECT_GT(CountShowing(shelvesBefore, 0), 40) << "magenta pixels of the Duck's body";
    // Saved now (as the window's close does) and read back by the next run.
    ASSERT_TRUE(runner.WriteSave());
    // No frame runs between the write and this capture, so mid is what the file should hold,
    // including any money earned since the start.
    const auto captured = CaptureProgress(scene);
    ASSERT_TRUE(captured.has_value());
    mid = *captured;
    EXPECT_EQ(mid.level, 2);
    EXPECT_EQ(mid.shelves, (std::vector<std::string>{"Robot", "Duck"}));
    EXPECT_TRUE(mid.paint == start.paint) << "the toys keep the paint they came back with";
  }
  // Without this the second run would find the first one's statics and could seem to restore what
  // it had never read from the save.
  ResetGameStatics();
  {
    GameRunner runner(Headless(save));
    ASSERT_TRUE(runner.Start());
    ASSERT_TRUE(runner.RunFrame());
    Scene& scene = runner.engine().scene();
    // Compared after a single frame, so the money must not have moved yet. An empty optional is
    // unequal to a record and fails here as well.
    EXPECT_EQ(CaptureProgress(scene), mid);
    ExpectOnShelf(scene, "Robot");
    ExpectOnShelf(scene, "Duck");
    // The shelves look as they did, at the same moment of the level.
    for (int i = 1; i < 240; ++i)
      ASSERT_TRUE(runner.RunFrame());
    const std::vector<uint8_t> shelvesAfter = ShelfView(runner);
    // An ASSERT, because the loop below indexes both views by the size of the first.
    ASSERT_EQ(shelvesAfter.size(), shelvesBefore.size());
    int worst = 0;
    // With the frame run above and the 239 of the loop, this run also had 240 frames before its
    // view was drawn. The largest difference in any channel may be 1 of 255.
    for (size_t i = 0; i < shelvesBefore.size(); ++i)
      worst = std::max(worst, std::abs(static_cast<int>(shelvesBefore[i]) - shelvesAfter[i]));
    EXPECT_LE(worst, 1) << "the shelves show what they showed before the save";
  }
}

TEST_F(KeptProgressTest, TheSavesFactsAreTheGamesToysAndTheirParts) {
  GameRunner runner(Headless({}));
  ASSERT_TRUE(runner.Start());
  // Reads the facts from the running scene, which is what a real save is judged against, and holds
  // the hand-written table to them.
  const SaveGameFacts facts = SaveGameFacts::Of(runner.engine().scene());
  const SaveGameFacts want = GameFacts();
  EXPECT_EQ(facts.levelCount, want.levelCount);
  EXPECT_EQ(facts.toys, want.toys);
  EXPECT_EQ(facts.parts, want.parts);
  EXPECT_EQ(facts.paintWidth, want.paintWidth);
  EXPECT_EQ(facts.paintHeight, want.paintHeight);
}

TEST_F(KeptProgressTest, TheSettingsPanelsSwitchesAreKeptAndASaveWithoutThemHasEveryOneOn) {
  const std::filesystem::path save = dir_ / "save.json";
  struct Case {
    const char* what;
    // Pasted in straight after the shelves, so a text that is not empty must begin with its own
    // comma.
    const char* settings;  // the save's "settings" member, if any
    SaveRecord::Settings want;
  };
  const Case cases[] = {
      {"a save from before the settings", "", {true, true, true}},
      {"music and haptics off",
       R"(, "settings": {"sound": true, "music": false, "haptics": false})",
       {true, false, false}},
      {"only sound named", R"(, "settings": {"sound": false})", {false, true, true}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // The fixture resets the statics only around the whole test, while this loop starts a new game
    // for each case.
    ResetGameStatics();
    WriteText(save, std::string(R"({"version": 1, "level": 1, "money": 5, "income": 0, )") +
                        R"("shelves": ["Robot"])" + c.settings + "}");
    GameRunner runner(Headless(save));
    ASSERT_TRUE(runner.Start());
    ASSERT_TRUE(runner.RunFrame());
    // A switch the save does not name is on: with only sound given as false, music and haptics are
    // expected to be true.
    EXPECT_EQ(runner.audio().soundOn(), c.want.sound);
    EXPECT_EQ(runner.audio().musicOn(), c.want.music);
    EXPECT_EQ(runner.haptics().on(), c.want.haptics);
    EXPECT_FALSE(runner.audio().muted()) << "the settings are not the mute key";
    // Switched again and saved: the next run reads what the panel shows now.
    runner.audio().SetSoundOn(!c.want.sound);
    // Music is left alone on purpose of the comparison below: from sound on, music off and haptics
    // off, the save must read sound off, music off and haptics on. A writer that stored the old
    // values would fail.
    runner.haptics().SetOn(!c.want.haptics);
    ASSERT_TRUE(runner.WriteSave());
    SaveRecord read;
    std::string reason;
    ASSERT_TRUE(ParseSaveRecord(ReadText(save), GameFacts(), read, reason)) << reason;
    EXPECT_EQ(read.settings, (SaveRecord::Settings{!c.want.sound, c.want.music, !c.want.haptics}));
    EXPECT_EQ(read.level, 1);
  }
}

TEST_F(KeptProgressTest, FreshStartsOverAndTheSceneSwitchKeepsNoProgress) {
  const std::filesystem::path save = dir_ / "save.json";
  // Level 3 and money 500 differ from a fresh start's zeros, so a run that read this save by
  // mistake would show it.
  const std::string kept = SaveRecordText(SaveRecord{3, 500, 2, {"Robot"}, {}, {}});
  {
    WriteText(save, kept);
    GameOptions options = Headless(save);
    options.fresh = true;
    GameRunner runner(options);
    ASSERT_TRUE(runner.Start());
    ASSERT_TRUE(runner.RunFrame());
    EXPECT_EQ(runner.engine().scene().FindObjectOfType<GameManager>(true)->lvlIdx, 0);
    // The file already holds a default record after one frame, without WriteSave being called.
    EXPECT_EQ(ReadText(save), SaveRecordText(SaveRecord{})) << "the old progress is replaced";
  }
  ResetGameStatics();
  {
    // The game's assets with the scene's switch turned off: the run is the game without kept
    // progress, with --save or not.
    const std::filesystem::path assets = dir_ / "assets";
    // The whole asset folder is copied so that the edited scene lies in the test's own folder and
    // the game's real one stays untouched.
    std::filesystem::copy(DefaultAssetsRoot(), assets, std::filesystem::copy_options::recursive);
    std::string scene = ReadText(DefaultAssetsRoot() / "scenes" / "game.json");
    const std::string on = "\"keepProgress\": true";
    // Replacing at npos would throw. If the switch is renamed or spaced differently in the scene,
    // the test stops here with a plain failure.
    ASSERT_NE(scene.find(on), std::string::npos);
    scene.replace(scene.find(on), on.size(), "\"keepProgress\": false");
    WriteText(assets / "scenes" / "game.json", scene);
    WriteText(save, kept);
    GameOptions options = Headless(save);
    options.assets = assets.string();
    GameRunner runner(options);
    ASSERT_TRUE(runner.Start());
    // No store is made although a save path was given, so the scene's switch outranks the option.
    EXPECT_EQ(runner.saveStore(), nullptr);
    ASSERT_TRUE(runner.RunFrame());
    EXPECT_EQ(runner.engine().scene().FindObjectOfType<GameManager>(true)->lvlIdx, 0);
    EXPECT_EQ(runner.engine().scene().FindObjectOfType<ToyShop>(true)->totalMoney, 0);
    EXPECT_EQ(ReadText(save), kept) << "the save is neither read nor written";
    EXPECT_EQ(KeptPaint::Find(runner.engine().scene()), nullptr)
        << "shelved paint lives on the device only";
  }
  ResetGameStatics();
  {
    // Without --save a headless run reads no save, even the window's own.
    const std::filesystem::path home = dir_ / "data";
    const std::string windowSave = (home / "toyforge" / "save.json").string();
    std::filesystem::create_directories(home / "toyforge");
    // A usable save is put exactly where DefaultSavePath would look with this data folder, so
    // level 0 below shows that it was passed over and not merely absent.
    WriteText(windowSave, kept);
    ::setenv("XDG_DATA_HOME", home.c_str(), 1);
    GameOptions options = Headless({});
    options.save.clear();
    GameRunner runner(options);
    ASSERT_TRUE(runner.Start());
    EXPECT_EQ(runner.saveStore(), nullptr);
    ASSERT_TRUE(runner.RunFrame());
    EXPECT_EQ(runner.engine().scene().FindObjectOfType<GameManager>(true)->lvlIdx, 0);
    EXPECT_EQ(ReadText(windowSave), kept);
    ::unsetenv("XDG_DATA_HOME");
  }
}

TEST_F(KeptProgressTest, ABadSaveStartsTheGameFresh) {
  const std::filesystem::path save = dir_ / "save.json";
  // Well-formed JSON whose only fault is the level, past the last one. The money of 5 is valid on
  // its own, yet it must not reach the shop: one bad member drops the whole record.
  WriteText(save, R"({"version": 1, "level": 99, "money": 5, "income": 0, "shelves": []})");
  LogCapture log;
  GameRunner runner(Headless(save));
  ASSERT_TRUE(runner.Start());
  ASSERT_TRUE(runner.RunFrame());
  EXPECT_EQ(runner.engine().scene().FindObjectOfType<GameManager>(true)->lvlIdx, 0);
  EXPECT_EQ(runner.engine().scene().FindObjectOfType<ToyShop>(true)->totalMoney, 0);
  EXPECT_EQ(log.Count("cannot be read"), 1u);
  EXPECT_TRUE(std::filesystem::exists(dir_ / "save.json.bad"));
}

// Two runs of the game with the bot and one save: the second starts at the level, with the
// money and the toy, the first one reached.
TEST(KeptProgressRuns, ASecondAutoplayRunStartsWhereTheFirstLeftOff) {
  const std::filesystem::path dir = FreshTestDir("toyforge_kept_runs_");
  const std::string save = (dir / "save.json").string();
  const std::string trace = (dir / "trace.jsonl").string();
  // The bot finishes the first level near frame 4450.
  const ChildResult first = RunChild(
      TF_GAME_BINARY,
      {"--headless", "--autoplay", "--size", "320x180", "--frames", "4600", "--save", save});
  // The exit status means something only if the child exited by itself, so both are checked; what
  // it wrote to its error stream is shown on failure.
  ASSERT_TRUE(first.exited && first.status == 0) << first.err;
  SaveRecord record;
  std::string reason;
  ASSERT_TRUE(ParseSaveRecord(ReadText(save), GameFacts(), record, reason)) << reason;
  // The 4600 frames leave about 150 after the level ends near 4450. A slower bot would show up
  // here as level 0, and the frame count would need raising.
  EXPECT_EQ(record.level, 1);
  EXPECT_EQ(record.shelves, (std::vector<std::string>{"Robot"}));
  EXPECT_GT(record.money, 0);
  // The bot painted the Robot: its paint is in the save, each painted part at full size.
  ASSERT_EQ(record.paint.size(), 1u);
  // Checked before the lookups below, because operator[] on a map adds an empty entry for a
  // missing key.
  ASSERT_TRUE(record.paint.contains("Robot"));
  EXPECT_FALSE(record.paint["Robot"].empty());
  for (const auto& [part, image] : record.paint["Robot"]) {
    EXPECT_EQ(image.width, 256) << part;
    EXPECT_EQ(image.height, 256) << part;
  }

  // Two frames are enough, as only the first line of the trace is looked at, before play can
  // change what was restored.
  const ChildResult second =
      RunChild(TF_GAME_BINARY, {"--headless", "--autoplay", "--size", "320x180", "--frames", "2",
                                "--save", save, "--trace", trace});
  ASSERT_TRUE(second.exited && second.status == 0) << second.err;
  std::ifstream lines(trace);
  std::string line;
  ASSERT_TRUE(std::getline(lines, line));
  // The comma after the 1 is part of the search, so a level such as 10 does not match.
  EXPECT_NE(line.find("\"level\":1,"), std::string::npos) << line;
  EXPECT_NE(line.find("\"money\":" + std::to_string(record.money)), std::string::npos) << line;
}

}  // namespace
}  // namespace tf
