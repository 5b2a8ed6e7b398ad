// Render textures keep their format, get storage when asked, and take clears and draws as the
// active target; the scene renderer draws target cameras before the screen.
#include <gtest/gtest.h>

#include <functional>
#include <map>

#include "core/Log.h"
#include "engine/cameras/Camera.h"
#include "engine/data/TypeBuilder.h"
#include "engine/loop/Engine.h"
#include "engine/render/GL.h"
#include "engine/render/Light.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/NullRenderDevice.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/Primitives.h"
#include "engine/render/RenderTexture.h"
#include "engine/render/Texture2D.h"
#include "engine/scenerender/SceneRenderer.h"

namespace tf {
namespace {

using Op = NullRenderDevice::Op;
using RTF = RenderTextureCreationFlag;

// One descriptor field: its name as the type description knows it, and a setter that moves it away
// from its default.
struct FieldCase {
  const char* field;
  std::function<void(RenderTextureDescriptor&)> set;
};

// Built once and returned by reference. The round-trip test walks this table, so a descriptor
// field without an entry here is not covered by its loop. Each setter must pick a value other than
// the default, for example a width of 512 and not 256, or the test stops at its first assertion
// for that field.
const std::vector<FieldCase>& FieldCases() {
  static const std::vector<FieldCase> cases = {
      {"width", [](auto& d) { d.width = 512; }},
      {"height", [](auto& d) { d.height = 128; }},
      {"colorFormat", [](auto& d) { d.colorFormat = RenderTextureFormat::RGFloat; }},
      {"depthBufferBits", [](auto& d) { d.depthBufferBits = 24; }},
      {"stencilFormat", [](auto& d) { d.stencilFormat = StencilFormat::R8UInt; }},
      {"msaaSamples", [](auto& d) { d.msaaSamples = 4; }},
      {"volumeDepth", [](auto& d) { d.volumeDepth = 6; }},
      {"mipCount", [](auto& d) { d.mipCount = 5; }},
      {"dimension", [](auto& d) { d.dimension = TextureDimension::Tex2DArray; }},
      {"shadowSamplingMode",
       [](auto& d) { d.shadowSamplingMode = ShadowSamplingMode::CompareDepths; }},
      {"vrUsage", [](auto& d) { d.vrUsage = VRTextureUsage::TwoEyes; }},
      {"flags",
       [](auto& d) {
         // These three flags are read back through useMipMap, sRGB and enableRandomWrite at the
         // end of the round-trip test, so dropping one here fails those checks.
         d.flags = RenderTextureCreationFlags{RTF::MipMap, RTF::SRGB, RTF::EnableRandomWrite};
       }},
      {"memoryless",
       [](auto& d) {
         d.memoryless = RenderTextureMemoryless{RenderTextureMemorylessMode::Depth,
                                                RenderTextureMemorylessMode::MSAA};
       }},
  };
  return cases;
}

// Each field is tried alone first, so a failure names the field that was lost. The setters also
// pile up in one descriptor, which goes through a texture at the end to show that the fields do
// not disturb each other.
TEST(RenderTextureDescriptor, EveryFieldSurvivesTheRoundTripThroughATexture) {
  RenderTextureDescriptor all;
  for (const FieldCase& c : FieldCases()) {
    RenderTextureDescriptor d;
    c.set(d);
    // Guards the test itself: if a setter left the descriptor at its defaults, the comparisons
    // below would pass even when the field was never stored.
    ASSERT_FALSE(d == RenderTextureDescriptor()) << c.field << " case changes nothing";
    RenderTexture rt(d);
    EXPECT_EQ(rt.descriptor(), d) << c.field;
    // Scene data can name the field, so a template texture loads with it.
    TypeDesc desc;
    // Describe records the fields in desc through the builder, so FindField has nothing to find
    // until both lines have run.
    TypeBuilder<RenderTextureDescriptor> b(desc);
    RenderTextureDescriptor::Describe(b);
    ASSERT_NE(desc.FindField(c.field), nullptr) << c.field;
    RenderTextureDescriptor copied;
    // The copy function wants a context that can translate handle ids. Returning the id unchanged
    // is enough, as no objects are being duplicated here.
    struct NoRemap : CopyContext {
      HandleId Remap(HandleId id) const override { return id; }
    } ctx;
    // Copies this one field only. The destination starts at its defaults, so it equals d only if
    // the description points at the right member and copies all of it.
    desc.FindField(c.field)->copy(&d, &copied, ctx);
    EXPECT_EQ(copied, d) << c.field << " is copied by its description";
    c.set(all);
  }
  RenderTexture rt(all);
  const RenderTextureDescriptor back = rt.descriptor();
  EXPECT_EQ(back, all);
  EXPECT_EQ(rt.width(), 512);
  EXPECT_EQ(rt.height(), 128);
  EXPECT_TRUE(back.useMipMap());
  EXPECT_TRUE(back.sRGB());
  EXPECT_TRUE(back.enableRandomWrite());
}

// Shows how a template is meant to be used: only its descriptor is read, the template itself is
// never created, and each texture built from it gets a device id of its own.
TEST(RenderTextureDescriptor, TwoTexturesFromOneTemplateHaveEqualFormatsButOwnStorage) {
  NullRenderDevice device;
  // Create takes no device argument and uses the current one, so a device has to be bound before
  // the calls below.
  ScopedRenderDevice scoped(device);
  RenderTextureDescriptor d(256, 256, RenderTextureFormat::ARGBHalf, 16);
  d.msaaSamples = 2;
  RenderTexture templ(d);
  auto a = std::make_shared<RenderTexture>(templ.descriptor());
  auto b = std::make_shared<RenderTexture>(templ.descriptor());
  ASSERT_TRUE(a->Create());
  ASSERT_TRUE(b->Create());
  EXPECT_EQ(a->descriptor(), b->descriptor());
  EXPECT_NE(a->DeviceId(device), b->DeviceId(device));
}

// Storage is released on the device that made it, while that device exists: a texture that
// outlives its device releases nothing and gets new storage on the next device that uses it.
TEST(RenderDeviceLifetime, ATextureOutlivingItsDeviceReleasesNothingThere) {
  auto image = std::make_shared<Texture2D>(2, 2);
  auto target = std::make_shared<RenderTexture>(RenderTextureDescriptor(4, 4));
  auto first = std::make_unique<NullRenderDevice>();
  // Asking for the id makes the image's storage, and binding the target makes the target's. That
  // is why two textures are live on the first device.
  EXPECT_NE(image->DeviceId(*first), 0u);
  first->SetRenderTarget(target.get());
  EXPECT_EQ(first->liveTextures(), 2);
  // The device goes first while both textures are still held. They must notice that their storage
  // is gone, because releasing it later would reach into a destroyed device.
  first.reset();
  EXPECT_FALSE(image->hasDeviceStorage());
  EXPECT_FALSE(target->IsCreated());
  image->Apply();  // nothing to send it to

  NullRenderDevice second;
  EXPECT_NE(image->DeviceId(second), 0u);
  EXPECT_EQ(second.texturesCreated(), 1) << "new storage on the device that uses it now";
  EXPECT_EQ(second.liveTextures(), 1);
  // The target only ever had storage on the first device. If its destructor released an id on
  // whichever device is around, the count here would drop to 0 and take the image's storage with
  // it.
  target.reset();
  EXPECT_EQ(second.liveTextures(), 1) << "the target had no storage here to release";
  image.reset();
  EXPECT_EQ(second.liveTextures(), 0);
}

class RenderDeviceTest : public ::testing::Test {
 protected:
  // Declared before the scope that binds it, so it is built first and destroyed last, and the
  // binding never refers to a device that is gone.
  NullRenderDevice device;
  ScopedRenderDevice scoped{device};
};

TEST_F(RenderDeviceTest, CreateMakesStorageAtOnceAndReleaseFreesIt) {
  auto rt = std::make_shared<RenderTexture>(RenderTextureDescriptor(64, 32));
  EXPECT_FALSE(rt->IsCreated());
  EXPECT_EQ(device.renderTexturesCreated(), 0);
  ASSERT_TRUE(rt->Create());
  EXPECT_TRUE(rt->IsCreated());
  EXPECT_EQ(device.renderTexturesCreated(), 1) << "storage exists before any draw";
  EXPECT_EQ(device.liveTextures(), 1);
  // Create on a texture that already has storage reports success, so callers need not ask
  // IsCreated first.
  EXPECT_TRUE(rt->Create());
  EXPECT_EQ(device.renderTexturesCreated(), 1) << "creating again makes nothing new";
  rt->Release();
  EXPECT_FALSE(rt->IsCreated());
  EXPECT_EQ(device.liveTextures(), 0);
  // Storage is made again so that the reset has something to free. Without this the live count
  // would already be 0 and the last check would prove nothing.
  ASSERT_TRUE(rt->Create());
  rt.reset();
  EXPECT_EQ(device.liveTextures(), 0) << "a texture going away frees its storage";
}

TEST_F(RenderDeviceTest, CreateFailsVisiblyWithoutDeviceOrSize) {
  {
    // Replaces the context for this block only and hides the device the fixture bound. The
    // assertion after the block depends on the scope putting it back.
    const ContextScope none(Context{});  // no engine, so no device
    LogCapture log;
    RenderTexture rt(16, 16, 0);
    EXPECT_FALSE(rt.Create());
    EXPECT_FALSE(rt.IsCreated());
    EXPECT_TRUE(log.Contains(LogLevel::Error, "no render device"));
  }
  ASSERT_EQ(RenderDevice::Current(), &device) << "the scope's binding is back";
  LogCapture log;
  // A zero width is refused even with a device bound, and refused before the device is asked, so
  // the count of created render textures stays 0.
  RenderTexture empty(0, 16, 0);
  EXPECT_FALSE(empty.Create());
  EXPECT_TRUE(log.Contains(LogLevel::Error, "cannot create a 0x16 texture"));
  EXPECT_EQ(device.renderTexturesCreated(), 0);
}

// Drives the active target through the static calls and then checks both sides of the device: the
// command log for what was issued, and ReadPixels for what the target ended up holding.
TEST_F(RenderDeviceTest, ClearingTheActiveTargetIsRecordedAndReadsBack) {
  auto buffer = std::make_shared<RenderTexture>(RenderTextureDescriptor(8, 8));
  buffer->Create();
  RenderTexture::SetActive(buffer);
  EXPECT_EQ(RenderTexture::active(), buffer);
  GL::Clear(true, true, Color(0.0f, 0.0f, 0.0f, 0.0f));
  // The colour passed here must have no effect. If it were applied, the buffer would be red and
  // the pixel sum further down would not be 0.
  GL::Clear(true, false, colors::red);  // depth only: colour stays
  RenderTexture::SetActive(nullptr);
  GL::Clear(false, true, colors::blue);

  // The list is taken before the buffer is made active again below, so it holds just two target
  // changes: to the buffer and back to the screen.
  const auto targets = device.Commands(Op::SetTarget);
  ASSERT_EQ(targets.size(), 2u);
  EXPECT_EQ(targets[0].target, buffer.get());
  EXPECT_EQ(targets[1].target, nullptr);
  const auto clears = device.Commands(Op::Clear);
  ASSERT_EQ(clears.size(), 3u);
  EXPECT_EQ(clears[0].target, buffer.get());
  EXPECT_TRUE(clears[0].clearDepth);
  EXPECT_TRUE(clears[0].clearColor);
  EXPECT_EQ(clears[0].color, Color(0, 0, 0, 0));
  EXPECT_FALSE(clears[1].clearColor);
  EXPECT_EQ(clears[2].target, nullptr) << "after the active target is reset, the screen";

  // ReadPixels takes no target argument and reads from the bound one, so the buffer has to be
  // active again first.
  RenderTexture::SetActive(buffer);
  std::vector<uint8_t> px;
  ASSERT_TRUE(device.ReadPixels(0, 0, 8, 8, px));
  // The bytes are unsigned and are added as ints, so the sum is 0 only if all four channels are 0.
  EXPECT_EQ(px[0] + px[1] + px[2] + px[3], 0) << "the buffer holds the transparent clear";
  // Starting at 4 and reading 8 pixels would end at 12 on a target 8 wide. The read is refused as
  // a whole and not cut down to fit.
  EXPECT_FALSE(device.ReadPixels(4, 4, 8, 8, px)) << "outside the target";
  RenderTexture::SetActive(nullptr);
}

// Separates two moments: Apply with no device storage sends nothing, and the first DeviceId call
// makes the storage. Apply sends an update only from then on.
TEST_F(RenderDeviceTest, TexturesReachTheDeviceOnFirstUseAndApplyUploadsChanges) {
  auto tex = std::make_shared<Texture2D>(2, 2);
  EXPECT_FALSE(tex->hasDeviceStorage());
  tex->SetPixel(1, 1, colors::green);
  tex->Apply();
  EXPECT_FALSE(tex->hasDeviceStorage()) << "nothing on the device until it is used";
  const DeviceTextureId id = tex->DeviceId(device);
  EXPECT_NE(id, 0u);
  EXPECT_EQ(device.texturesCreated(), 1);
  EXPECT_EQ(tex->DeviceId(device), id);
  // Making the storage is not counted as an update, and asking for the id a second time does not
  // send the pixels again.
  EXPECT_EQ(device.textureUpdates(), 0);
  tex->SetPixel(0, 0, colors::red);
  tex->Apply();
  EXPECT_EQ(device.textureUpdates(), 1);
}

// A feedback generator: a camera renders a quad into a buffer that the quad's material samples.
class SceneRendererTest : public ::testing::Test {
 protected:
  SceneRendererTest() {
    shader = Shader::Create("Test/Gen", {{.name = "_MainTex", .type = ShaderPropertyType::Texture},
                                         {.name = "_Ready", .type = ShaderPropertyType::Float}});
  }
  // Adds an object with a quad mesh and the given material to the fixture's engine. Components are
  // enabled as they are added, so the order of the calls is the enabling order that blended draws
  // follow.
  MeshRenderer* Quad(const char* name, int layer, std::shared_ptr<Material> m) {
    SceneObject* o = engine.scene().CreateObject(name);
    // The layer decides which cameras draw the quad, through their cullingMask.
    o->SetLayer(layer);
    o->AddComponent<MeshFilter>()->mesh = Primitives::Quad();
    auto* r = o->AddComponent<MeshRenderer>();
    r->SetMaterial(std::move(m));
    return r;
  }
  // Leaves isMain alone, so a test that wants a main camera has to set it on the result.
  Camera* MakeCamera(const char* name, uint32_t mask) {
    auto* c = engine.scene().CreateObject(name)->AddComponent<Camera>();
    c->cullingMask = mask;
    return c;
  }
  // The order of these members matters: the renderer is built from the engine and the device, so
  // both must come before it, and it is destroyed before either of them.
  Engine engine;
  NullRenderDevice device;
  SceneRenderer renderer{engine, device};
  std::shared_ptr<Shader> shader;
};

TEST_F(SceneRendererTest, TargetCamerasRenderFirstThenTheScreenThenTheUI) {
  // The two masks share no layer, so each camera sees exactly one quad and the frame has exactly
  // two draws.
  constexpr int kPaintLayer = 8;
  auto buffer = std::make_shared<RenderTexture>(RenderTextureDescriptor(32, 32));
  buffer->Create();
  auto gen = Material::Create(shader);
  // The same texture is the material's input and the feedback camera's target. This is what makes
  // the device mark the first draw as feedback.
  gen->SetMainTexture(buffer);
  MeshRenderer* quad = Quad("FeedbackQuad", kPaintLayer, gen);
  MeshRenderer* toy = Quad("Toy", Layers::kDefault, Material::Create(shader));

  Camera* main = MakeCamera("Main", Layers::Mask(Layers::kDefault));
  main->isMain = true;
  main->depth = -5;  // lower than the feedback camera, still drawn after it
  Camera* feedback = MakeCamera("Feedback", Layers::Mask(kPaintLayer));
  feedback->targetTexture = buffer;
  feedback->clearFlags = CameraClearFlags::Nothing;
  std::vector<std::string> ui;
  renderer.SetUIHook(
      [&](RenderDevice& d) { ui.push_back(d.renderTarget() ? "texture" : "screen"); });

  // Drops what was recorded during the setup, so the checks below see the commands of one Step
  // only. Other tests here do the same.
  device.ClearLog();
  engine.Step();

  std::vector<NullRenderDevice::Command> draws = device.Commands(Op::DrawMesh);
  ASSERT_EQ(draws.size(), 2u);
  EXPECT_EQ(draws[0].target, buffer.get());
  EXPECT_EQ(draws[0].material, gen.get()) << "the quad is drawn with the very same material";
  EXPECT_TRUE(draws[0].feedback) << "the material samples the texture it renders into";
  EXPECT_EQ(draws[1].target, nullptr);
  EXPECT_EQ(draws[1].material, toy->sharedMaterial().get());
  EXPECT_FALSE(draws[1].feedback);
  // The single entry says two things: the hook ran once in the frame, and the screen was bound
  // when it ran.
  EXPECT_EQ(ui, std::vector<std::string>{"screen"});
  // The feedback camera keeps the buffer's content: no clear goes into the buffer.
  for (const auto& c : device.Commands(Op::Clear))
    EXPECT_EQ(c.target, nullptr);
  EXPECT_EQ(device.frames(), 1);

  // Hidden or disabled renderers are not drawn.
  quad->SetEnabled(false);
  toy->object().SetActive(false);
  device.ClearLog();
  engine.Step();
  EXPECT_TRUE(device.Commands(Op::DrawMesh).empty());
}

// Opaque surfaces go nearest first, so what they hide is rejected before it is shaded; blended
// ones keep their enabling order (each blends over what is already there).
TEST_F(SceneRendererTest, OpaqueDrawsGoNearestFirstAndBlendedOnesInEnablingOrder) {
  Camera* cam = MakeCamera("Main", Layers::kAll);
  cam->isMain = true;
  cam->transform().SetPosition({0, 0, -10});  // looking along +z
  auto glass = Shader::Create("Test/Glass", {}, Shader::kQueueTransparent);
  struct Placed {
    const char* name;
    float z;
    bool blended;
  };
  // Enabling order: far wall, near toy, middle table, then two panes far and near.
  const Placed placed[] = {{"Wall", 20, false},
                           {"Toy", 2, false},
                           {"Table", 8, false},
                           {"FarPane", 15, true},
                           {"NearPane", 1, true}};
  // The draw log gives material pointers, so each object gets its own material and the pointer
  // leads back to its name. The renderers hold the materials, so no address is reused during the
  // test.
  std::map<const Material*, std::string> names;
  for (const Placed& p : placed) {
    auto m = Material::Create(p.blended ? glass : shader);
    names[m.get()] = p.name;
    Quad(p.name, Layers::kDefault, m)->transform().SetPosition({0, 0, p.z});
  }
  device.ClearLog();
  engine.Step();
  std::vector<std::string> order;
  for (const auto& d : device.Commands(Op::DrawMesh))
    order.push_back(names[d.material]);
  // Distances from the camera at z -10 are 12 for Toy, 18 for Table and 30 for Wall. NearPane is
  // the closest object of all at 11 and still comes last, because blended draws are not sorted by
  // distance here.
  EXPECT_EQ(order, (std::vector<std::string>{"Toy", "Table", "Wall", "FarPane", "NearPane"}));

  // Turning the camera round turns the opaque order round with it.
  cam->transform().SetPosition({0, 0, 40});
  // From z 40, looking along -z, the distances are 20 for Wall, 32 for Table and 38 for Toy. The
  // panes keep their order.
  cam->transform().SetEulerAngles({0, 180, 0});
  device.ClearLog();
  engine.Step();
  order.clear();
  for (const auto& d : device.Commands(Op::DrawMesh))
    order.push_back(names[d.material]);
  EXPECT_EQ(order, (std::vector<std::string>{"Wall", "Table", "Toy", "FarPane", "NearPane"}));
}

// The main camera draws to the screen, so the frame has to bind another target than the buffer in
// between. Game code that set a target before Step must find it bound again afterwards.
TEST_F(SceneRendererTest, RenderPhaseRestoresTheGameCodesActiveTarget) {
  auto buffer = std::make_shared<RenderTexture>(RenderTextureDescriptor(4, 4));
  MakeCamera("Main", Layers::kAll)->isMain = true;
  RenderTexture::SetActive(buffer);
  engine.Step();
  EXPECT_EQ(device.renderTarget(), buffer.get());
  RenderTexture::SetActive(nullptr);
  EXPECT_EQ(device.renderTarget(), nullptr);
}

// The device and the active target belong to the engine: two engines stepped alternately each
// draw on their own device and end their frames on their own target.
TEST_F(SceneRendererTest, EachEngineHasItsOwnDeviceAndActiveTarget) {
  MakeCamera("Main", Layers::kAll)->isMain = true;
  Engine second;
  NullRenderDevice secondDevice;
  SceneRenderer secondRenderer(second, secondDevice);
  second.scene().CreateObject("Main")->AddComponent<Camera>()->isMain = true;
  // Holds the engine and device by reference, so the loops below work on the real ones and not on
  // copies.
  struct Side {
    Engine& engine;
    NullRenderDevice& device;
    std::shared_ptr<RenderTexture> target;
  } sides[] = {
      {engine, device, std::make_shared<RenderTexture>(RenderTextureDescriptor(4, 4))},
      {second, secondDevice, std::make_shared<RenderTexture>(RenderTextureDescriptor(8, 8))}};
  for (Side& side : sides) {
    // SetActive stores the target with the current engine, so each engine is made current before
    // its own target is set.
    side.engine.MakeCurrent();
    RenderTexture::SetActive(side.target);
  }
  // Nothing calls MakeCurrent in these loops: Step itself has to make its engine current. The
  // second round shows that stepping the other engine in between changed neither the device nor
  // the target.
  for (int round = 0; round < 2; ++round) {
    for (Side& side : sides) {
      SCOPED_TRACE(&side == &sides[0] ? "first engine" : "second engine");
      side.engine.Step();
      EXPECT_EQ(RenderDevice::Current(), &side.device);
      EXPECT_EQ(RenderTexture::active(), side.target);
      EXPECT_EQ(side.device.renderTarget(), side.target.get());
      EXPECT_TRUE(side.target->IsCreated());
    }
  }
  // A device bound for a while inside an engine gives way to the engine's own afterwards.
  engine.MakeCurrent();
  {
    NullRenderDevice borrowed;
    const ScopedRenderDevice scoped(borrowed);
    EXPECT_EQ(RenderDevice::Current(), &borrowed);
    // Binding another device for a while swaps only the device. The active target is kept apart
    // from it and stays as it was.
    EXPECT_EQ(RenderTexture::active(), sides[0].target) << "the engine's target stays";
  }
  EXPECT_EQ(RenderDevice::Current(), &device);
  // With no engine current there is no device and no active target, and none can be set.
  const ContextScope none(Context{});
  EXPECT_EQ(RenderDevice::Current(), nullptr);
  EXPECT_EQ(RenderTexture::active(), nullptr);
  LogCapture log;
  RenderTexture::SetActive(sides[0].target);
  EXPECT_TRUE(log.Contains(LogLevel::Error, "no engine"));
}

TEST_F(SceneRendererTest, EachEngineRendersItsOwnCamerasWhileAnotherRuns) {
  Camera* main = MakeCamera("Main", Layers::kAll);
  main->isMain = true;
  main->backgroundColor = colors::red;
  Engine later;  // the facades now forward to this one
  auto* other = later.scene().CreateObject("Other")->AddComponent<Camera>();
  other->isMain = true;
  other->backgroundColor = colors::blue;
  // A precondition of the test: the static camera lookup must already answer with the other
  // engine's camera. Otherwise a renderer that wrongly used that lookup would still pass.
  ASSERT_EQ(Camera::main(), other);

  device.ClearLog();
  engine.Step();
  const auto clears = device.Commands(Op::Clear);
  ASSERT_EQ(clears.size(), 1u) << "one camera in this engine's scene";
  // Red belongs to this engine's camera and blue to the other one's, so the colour tells whose
  // camera was rendered.
  EXPECT_EQ(clears[0].color, colors::red);
}

TEST_F(SceneRendererTest, LightsAndParticlesReachTheDevice) {
  MakeCamera("Main", Layers::kAll)->isMain = true;
  SceneObject* lamp = engine.scene().CreateObject("Lamp");
  lamp->transform().SetPosition({0, 3, 0});
  // A light shines along its forward axis, +z when not rotated. A quarter turn about x points it
  // at -y, which gives the direction.y of -1 checked below.
  lamp->transform().SetEulerAngles({90, 0, 0});  // shining down
  auto* light = lamp->AddComponent<Light>();
  light->type = LightType::Spot;
  light->intensity = 1.5f;
  light->color = colors::yellow;
  SceneObject* off = engine.scene().CreateObject("Off");
  off->AddComponent<Light>();
  // The light component itself stays enabled. Only its object is inactive, and that alone must
  // keep it out of the device's light list, which holds a single entry.
  off->SetActive(false);

  auto* sparks = engine.scene().CreateObject("Sparks")->AddComponent<ParticleSystem>();
  // One burst of 12 at time 0 and no steady rate, so the particle count is exactly 12 however long
  // the step takes.
  sparks->bursts = {{0.0f, 12}};
  sparks->rateOverTime = 0.0f;
  sparks->material =
      Material::Create(Shader::Create("Test/Particle", {}, Shader::kQueueTransparent));
  // The system is cleared and started again after its settings are in place, so that the burst at
  // time 0 falls into the Step below.
  sparks->Stop(true, ParticleStopBehavior::StopEmittingAndClear);
  sparks->Play();

  device.ClearLog();
  engine.Step();
  ASSERT_EQ(device.lights().size(), 1u);
  const LightData& l = device.lights()[0];
  EXPECT_EQ(l.type, LightType::Spot);
  EXPECT_EQ(l.intensity, 1.5f);
  EXPECT_EQ(l.color, colors::yellow);
  EXPECT_NEAR(l.direction.y, -1.0f, 1e-5f);
  EXPECT_NEAR(l.position.y, 3.0f, 1e-5f);

  const auto draws = device.Commands(Op::DrawParticles);
  ASSERT_EQ(draws.size(), 1u);
  EXPECT_EQ(draws[0].particles, sparks);
  EXPECT_EQ(draws[0].particleCount, 12);
  EXPECT_EQ(draws[0].material, sparks->material.get());
}

TEST_F(SceneRendererTest, RendererBoundsFollowTheMeshAndTheTransform) {
  MeshRenderer* r = Quad("Box", Layers::kDefault, Material::Create(shader));
  // Swaps the quad's mesh for a box after the renderer was set up, so the bounds have to come from
  // the mesh the filter holds now.
  r->object().GetComponent<MeshFilter>()->mesh = Primitives::Box();
  r->transform().SetPosition({1, 2, 3});
  r->transform().SetLocalScale({2, 4, 6});
  const Bounds local = Primitives::Box()->bounds();
  const Bounds b = r->bounds();
  // The mesh centre is scaled before the position is added: a local centre of 0 gives 1, and one
  // of 0.5 would give 2. Nothing is rotated, so each size is just the local size times the scale
  // on that axis.
  EXPECT_NEAR(b.center.x, 1.0f + local.center.x * 2, 1e-5f);
  EXPECT_NEAR(b.size().x, local.size().x * 2, 1e-5f);
  EXPECT_NEAR(b.size().y, local.size().y * 4, 1e-5f);
  EXPECT_NEAR(b.size().z, local.size().z * 6, 1e-5f);
}

TEST_F(RenderDeviceTest, ATargetGoingAwayLeavesTheScreenAsTarget) {
  auto rt = std::make_shared<RenderTexture>(RenderTextureDescriptor(4, 4));
  // Bound directly on the device through a raw pointer, which does not keep the texture alive.
  // When the texture goes, the device must drop the pointer, or it would keep a target that no
  // longer exists.
  device.SetRenderTarget(rt.get());
  rt.reset();
  EXPECT_EQ(device.renderTarget(), nullptr);
}

}  // namespace
}  // namespace tf
