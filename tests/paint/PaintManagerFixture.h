#pragma once
// A painting stage built the way the game's scene builds it, small: a main camera at (0, 0, -4)
// looking along +z, the layer "Painting", the feedback generator, the switchboard with the
// painting panel (its done button labelled), a palette, and the painting manager with its
// shaders, colours and thresholds. The level's paintable model is a template of two 1x1 quads
// facing the camera, each with a mesh collider, a paintable part and a close-up camera under
// the toy's root:
//
//   Part A at (0, 0, 0), brush (1.5, 1.5)   inside the drag sphere the manager adds to the toy
//                                           (radius 1.7 round (0, 1, 0)), so it takes a long press
//   Part B at (2.5, 0, 0), brush (1, 1)     clear of the sphere: a press reaches it at once
//
//   PaintManagerStage stage(engine);   // after the engine's services are attached
//   EXPECT_EQ(stage.error, "");
//   stage.manager->Initialize(stage.level);
//
// It uses no test framework, so benchmarks build the same stage.
#include <memory>
#include <string>

#include "app/Registration.h"
#include "behaviours/DragRotate.h"
#include "engine/cameras/Camera.h"
#include "engine/cameras/VirtualCamera.h"
#include "engine/data/AssetStore.h"
#include "engine/data/FieldKinds.h"
#include "engine/data/TypeBuilder.h"
#include "engine/input/PointerEvents.h"
#include "engine/loop/Engine.h"
#include "engine/physics/MeshCollider.h"
#include "engine/physics/Physics.h"
#include "engine/render/Material.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Primitives.h"
#include "engine/render/Shader.h"
#include "engine/scene/Layers.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneObject.h"
#include "engine/types/Json.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "levels/LevelData.h"
#include "paint/ColorsManager.h"
#include "paint/ModelPaintManager.h"
#include "paint/PaintablePart.h"
#include "paint/PanelPainting.h"
#include "paint/SDFBuffersManager.h"
#include "paint/Settings.h"
#include "support/GameStatics.h"
#include "ui/GUIManager.h"

namespace tf::test {

inline constexpr int kPaintingLayer = 8;
inline constexpr int kFeedbackLayer = 20;
inline const Color kBaseColour{0.2f, 0.4f, 0.9f, 1.0f};
inline const Color kFirstColour{0.95f, 0.1f, 0.1f, 1.0f};

class ManagerDataContext : public LoadContext {
 public:
  explicit ManagerDataContext(const AssetStore& store) : LoadContext("test"), store_(store) {}
  const AssetStore* assets() const override { return &store_; }

 private:
  const AssetStore& store_;
};

struct PaintManagerStage {
  Engine& engine;
  Scene& scene;
  AssetStore store{TF_TEST_DATA_DIR};
  RecordRef<Settings> settings;
  SceneObject* mainCam = nullptr;
  ModelPaintManager* manager = nullptr;
  SDFBuffersManager* buffers = nullptr;
  ColorsManager* palette = nullptr;
  PanelPainting* panel = nullptr;
  Text* doneLabel = nullptr;
  SceneObject* toy = nullptr;  // the template
  LevelData level;
  std::string error;  // why the settings record did not load; empty when it did
  static constexpr int kPartCameraPriority = 3;

  explicit PaintManagerStage(Engine& e,
                             const std::string& settingsPath = "paint/settings_rgba8.json")
      : engine(e), scene(e.scene()) {
    RegisterAllComponents();
    ResetGameStatics();
    Layers::SetUserLayerName(kPaintingLayer, "Painting");
    Layers::SetUserLayerName(kFeedbackLayer, "PaintFeedback");
    ManagerDataContext ctx(store);
    const Json field = Json::object({{"record", settingsPath}});
    if (!FieldKind<RecordRef<Settings>>::Load(field, settings, ctx, "/settings"))
      error = ctx.error();

    mainCam = scene.CreateObject("Main Camera");
    Camera* cam = mainCam->AddComponent<Camera>();
    cam->isMain = true;
    cam->fieldOfView = 60;
    cam->cullingMask = ~Layers::Mask(kFeedbackLayer);
    mainCam->transform().SetPosition(Vec3{0, 0, -4});

    SceneObject* feedback = scene.CreateObject("Paint Buffers");
    feedback->SetLayer(kFeedbackLayer);
    feedback->transform().SetPosition(Vec3{0, -50, 0});
    Camera* feedbackCam = feedback->AddComponent<Camera>();
    feedbackCam->fieldOfView = 90;
    feedbackCam->clearFlags = CameraClearFlags::Nothing;
    feedbackCam->cullingMask = Layers::Mask(kFeedbackLayer);
    SceneObject* quad = scene.CreateObject("Feedback Quad", &feedback->transform());
    quad->SetLayer(kFeedbackLayer);
    quad->transform().SetLocalPosition(Vec3{0, 0, 1});
    quad->transform().SetLocalScale(Vec3{4, 4, 1});
    quad->AddComponent<MeshFilter>()->mesh = Primitives::Quad();
    buffers = feedback->AddComponent<SDFBuffersManager>();
    buffers->feedbackMR = quad->AddComponent<MeshRenderer>();

    BuildPanel();

    SceneObject* paletteObject = scene.CreateObject("Palette");
    paletteObject->AddComponent<RectTransform>();
    palette = paletteObject->AddComponent<ColorsManager>();

    // Templates sit under an inactive holder, so their own parts are never created.
    SceneObject* templates = scene.CreateObject("Templates");
    templates->SetActive(false);
    toy = scene.CreateObject("Toy", &templates->transform());
    AddPart("Part A", Vec3{0, 0, 0}, Vec2{1.5f, 1.5f});
    AddPart("Part B", Vec3{2.5f, 0, 0}, Vec2{1.0f, 1.0f});
    level.paintable.root = toy;
    level.paintingDonePos = Vec3{0, 0.5f, 1};

    SceneObject* paintCam = scene.CreateObject("Paint VC");
    paintCam->transform().SetPosition(Vec3{0, 0, -4});
    SceneObject* effect = scene.CreateObject("Paint FX");
    effect->transform().SetParent(&templates->transform());
    effect->AddComponent<ParticleSystem>()->loop = true;

    manager = scene.CreateObject("Painting Manager")->AddComponent<ModelPaintManager>();
    manager->paintSDFGenShader = Shader::Load("shaders/paint_sdf_gen.json");
    manager->texPaintShader = Shader::Load("shaders/paint_output.json");
    manager->sDFBuffersManager = buffers;
    manager->paintCamera = paintCam->AddComponent<VirtualCamera>();
    manager->colorIndicator = Material::Create(Shader::Load("shaders/paint_indicator.json"));
    manager->defaultColor = kBaseColour;
    manager->paintColor = kFirstColour;
    manager->colorsManager = palette;
    manager->paintEffect.root = effect;
    manager->paintCameraDonePosOffset = Vec3{0, 1, -5};
    manager->paintCameraDoneRotOffset = Euler(10, 0, 0);
    manager->lengthTreshold = 0.05f;
    manager->tapTimeTreshold = 0.1f;
    manager->modelPos = Vec3{0, 0, 0};
    manager->modelRot = kQuatIdentity;
    engine.Step();
  }
  ~PaintManagerStage() {
    Layers::ResetUserLayers();
    ResetGameStatics();
  }

  void BuildPanel() {
    Canvas* canvas = CreateCanvas(scene, "Canvas");
    SceneObject* panelObject = CreateUiObject(scene, "Panel Painting", &canvas->transform());
    SceneObject* doneObject = CreateUiObject(scene, "Done Button", &panelObject->transform());
    doneObject->GetComponent<RectTransform>()->SetAnchoredPosition(Vec2{300, 300});
    Button* done = doneObject->AddComponent<Button>();
    doneLabel = CreateUiObject(scene, "Done Label", &doneObject->transform())->AddComponent<Text>();
    doneLabel->text = "Done";
    doneLabel->raycastTarget = false;
    SceneObject* resetObject = CreateUiObject(scene, "Reset Button", &panelObject->transform());
    resetObject->GetComponent<RectTransform>()->SetAnchoredPosition(Vec2{-300, 300});
    resetObject->AddComponent<Image>();
    Button* reset = resetObject->AddComponent<Button>();
    panelObject->SetActive(false);
    panel = panelObject->AddComponent<PanelPainting>();
    panel->reset = {reset, Vec2{-300, 300}};
    panel->done = {done, Vec2{300, 300}};
    GUIManager* gui = scene.CreateObject("GUI")->AddComponent<GUIManager>();
    gui->panelPainting = panel;
  }

  void AddPart(const std::string& name, Vec3 position, Vec2 brush) {
    SceneObject* part = scene.CreateObject(name, &toy->transform());
    part->transform().SetLocalPosition(position);
    part->AddComponent<MeshFilter>()->mesh = Primitives::Quad();
    MeshRenderer* renderer = part->AddComponent<MeshRenderer>();
    renderer->SetMaterial(Material::Create(Shader::Load("shaders/lit.json")));
    part->AddComponent<MeshCollider>();
    PaintablePart* paintable = part->AddComponent<PaintablePart>();
    paintable->brushScale = brush;
    SceneObject* vc = scene.CreateObject(name + " VC", &toy->transform());
    vc->transform().SetLocalPosition(position + Vec3{0, 0, -1.5f});
    VirtualCamera* camera = vc->AddComponent<VirtualCamera>();
    camera->Priority = kPartCameraPriority;
    paintable->virtualCamera = camera;
  }

  // The model's parts, in the manager's order.
  PaintablePart* Part(size_t i) const {
    return i < manager->partRefs.size() ? manager->partRefs[i].part.get() : nullptr;
  }
  DragRotate* Drag() const {
    return manager->modelGo ? manager->modelGo->GetComponent<DragRotate>() : nullptr;
  }
  // The screen point showing texture coordinate uv of a part (the quad's (0, 0) is its
  // bottom-left corner as the camera sees it).
  Vec2 ScreenOf(const PaintablePart& part, Vec2 uv) const {
    const Vec3 world = part.transform().TransformPoint(Vec3{uv.x - 0.5f, uv.y - 0.5f, 0});
    const Vec3 p = Camera::main()->WorldToScreenPoint(world);
    return Vec2{p.x, p.y};
  }
};

}  // namespace tf::test
