/*
 * Turns pointer presses into paint on a model's parts. Initialize builds partRefs, one record for
 * each part. Update then hands the frame to ChoosePart or PaintChosen depending on currentPartId,
 * an index into partRefs, and SendSegment passes each stroke piece to the chosen part's generator
 * material. Generator and output material hold the same paint buffer, so what the one draws the
 * other shows. The static operations reach the instance through self, and Restart has to come
 * before PaintAgain. Both routines remember the model they began with and stop once it is replaced
 * or marked for destruction.
 */
#include "paint/ModelPaintManager.h"

#include <algorithm>

#include "behaviours/DragRotate.h"
#include "core/Log.h"
#include "engine/audio/Audio.h"
#include "engine/cameras/Camera.h"
#include "engine/data/TypeBuilder.h"
#include "engine/input/Input.h"
#include "engine/input/Touch.h"
#include "engine/physics/Physics.h"
#include "engine/render/GL.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/RenderTexture.h"
#include "engine/render/ShaderRole.h"
#include "engine/scene/Layers.h"
#include "engine/scene/Scene.h"
#include "engine/time/Time.h"
#include "levels/LevelData.h"
#include "paint/ColorsManager.h"
#include "paint/IPaintingSwitchboard.h"
#include "paint/PaintablePart.h"
#include "paint/PanelPainting.h"
#include "paint/SDFBuffersManager.h"

namespace tf {

namespace {
const Vec4 kNoBrush{-1.0f, -1.0f, 1.0f, 1.0f};  // a brush position outside the texture
constexpr float kChosenRayLength = 100.0f;
// Added to a close-up camera's priority by ChoosePart and taken off again by ResetViewport. Both
// must use the same amount, or the camera's priority would drift with each choice.
constexpr int kCameraRaise = 100;

struct PaintIds {
  ShaderPropertyId sdfTex = PropertyToID("SDFTex");
  ShaderPropertyId baseColor = PropertyToID("BaseColor");
  ShaderPropertyId paintCol = PropertyToID("PaintCol");
  ShaderPropertyId brush = PropertyToID("Brush");
  ShaderPropertyId color = PropertyToID("_Color");
  ShaderPropertyId stroke = PropertyToID("_Stroke");
  ShaderPropertyId genBrush = PropertyToID("_Brush");
  ShaderPropertyId ready = PropertyToID("_Ready");
  ShaderPropertyId emission = PropertyToID("_EmissionColor");
};
// The ids are looked up on the first call rather than during static initialisation, so
// PropertyToID does not run before the rest of the program is set up.
const PaintIds& Ids() {
  static const PaintIds ids;
  return ids;
}

// What the manager sets on the materials it makes from each of its two shaders.
const ShaderRole& GeneratorRole() {
  using T = ShaderPropertyType;
  // Describe checks the assigned shader against this list. It has to stay in step with what
  // InitParts and SendSegment set: a property added there but not here would go unchecked.
  static const ShaderRole role{"paint generator",
                               {{"_MainTex", T::Texture},
                                {"_Color", T::Color},
                                {"_Stroke", T::Vector},
                                {"_Brush", T::Vector},
                                {"_Ready", T::Float}}};
  return role;
}
const ShaderRole& OutputRole() {
  using T = ShaderPropertyType;
  static const ShaderRole role{"paint output",
                               {{"SDFTex", T::Texture},
                                {"BaseColor", T::Color},
                                {"PaintCol", T::Color},
                                {"Brush", T::Vector}}};
  return role;
}

// The button down, or a finger on the screen (a touch that ended this frame is listed once more).
bool PointerHeld() {
  if (Input::GetMouseButton(0)) return true;
  for (const Touch& t : Input::touches())
    if (t.phase != TouchPhase::Ended && t.phase != TouchPhase::Canceled) return true;
  return false;
}
}  // namespace

Ref<ModelPaintManager> ModelPaintManager::self;

void ModelPaintManager::Describe(TypeBuilder<ModelPaintManager>& b) {
  b.Field("paintSDFGenShader", &ModelPaintManager::paintSDFGenShader)
      .Check([](const ModelPaintManager& m) {
        return GeneratorRole().Refusal(m.paintSDFGenShader.get());
      })
      .Field("texPaintShader", &ModelPaintManager::texPaintShader)
      .Check(
          [](const ModelPaintManager& m) { return OutputRole().Refusal(m.texPaintShader.get()); })
      .Field("sDFBuffersManager", &ModelPaintManager::sDFBuffersManager)
      .Field("paintCamera", &ModelPaintManager::paintCamera)
      .Field("colorIndicator", &ModelPaintManager::colorIndicator)
      .Field("defaultColor", &ModelPaintManager::defaultColor)
      .Field("paintColor", &ModelPaintManager::paintColor)
      .Field("colorsManager", &ModelPaintManager::colorsManager)
      .Field("paintEffect", &ModelPaintManager::paintEffect)
      .Field("paintCameraDonePosOffset", &ModelPaintManager::paintCameraDonePosOffset)
      .Field("paintCameraDoneRotOffset", &ModelPaintManager::paintCameraDoneRotOffset)
      .Field("lengthTreshold", &ModelPaintManager::lengthTreshold)
      .Field("tapTimeTreshold", &ModelPaintManager::tapTimeTreshold)
      .Field("resetChoice", &ModelPaintManager::resetChoice)
      .Field("modelPos", &ModelPaintManager::modelPos)
      .Field("modelPosDone", &ModelPaintManager::modelPosDone)
      .Field("modelRot", &ModelPaintManager::modelRot)
      .Field("onComplete", &ModelPaintManager::onComplete);
}

// --- Set-up ---

void ModelPaintManager::Awake() {
  self = this;
}

void ModelPaintManager::OnDestroy() {
  // Cleared when it still names this manager. If another one has run Awake since, self belongs to
  // that one and must survive this destruction.
  if (self.get() == this) self = {};
}

void ModelPaintManager::OnValidate() {
  // The flag works as a push button: it is cleared before acting, so the next validation does
  // nothing. ResetChoice is skipped with no part chosen, because it would lower a close-up camera
  // that is not raised.
  if (!resetChoice) return;
  resetChoice = false;
  if (currentPartId >= 0) ResetChoice();
}

void ModelPaintManager::Start() {
  if (SceneObject* original = paintEffect.get()) {
    SceneObject* inst = scene().Instantiate(*original);
    effect_ = inst->GetComponent<ParticleSystem>();
    if (!effect_) {
      Log::Error("ModelPaintManager \"{0}\": paint effect \"{1}\" has no ParticleSystem", name(),
                 original->name());
      scene().Destroy(inst);
    }
  } else {
    Log::Error("ModelPaintManager \"{0}\": no paint effect template", name());
  }
  paintLayer = Layers::NameToLayer("Painting");
  if (paintLayer < 0) Log::Error("ModelPaintManager \"{0}\": no layer named Painting", name());
  if (ColorsManager* palette = colorsManager.get()) {
    // The connection is held in a member because the handler captures this; it is a scoped
    // connection, so it ends with the manager.
    colorPicked_ = palette->onColorPicked.Connect([this](Color c) { OnColorPicked(c); });
  } else {
    Log::Error("ModelPaintManager \"{0}\": no palette (colorsManager)", name());
  }
}

void ModelPaintManager::OnColorPicked(Color c) {
  // Only the stored colour and the indicator change here. The chosen part's materials pick the
  // colour up later, the generator with its next segment and the output material on its next
  // painting frame.
  paintColor = c;
  if (colorIndicator) {
    colorIndicator->SetColor(c);
    colorIndicator->SetColor(Ids().emission, c);
  }
}

void ModelPaintManager::Initialize(const LevelData& level) {
  if (!level.paintable) {
    Log::Error("ModelPaintManager: the level has no paintable model (Initialize)");
    return;
  }
  // PaintAgain hands back the kept record itself; it is kept as it is.
  if (level_.get() != &level) level_ = std::make_shared<const LevelData>(level);
  SceneObject* model = scene().Instantiate(*level.paintable.get());
  // Replaces the previous model as the current one. A routine still running for the old model sees
  // the difference through IsCurrentModel and ends.
  modelGo = model;
  // Each part made its paint buffer while being instantiated.
  const std::vector<PaintablePart*> parts = model->GetComponentsInChildren<PaintablePart>();
  model->AddComponent<DragRotate>();
  model->transform().SetPositionAndRotation(modelPos, modelRot);
  modelPosDone = level.paintingDonePos;
  InitParts(parts);
  // Finish disables the manager when a stage is over, so a following stage has to switch it back
  // on or Update would not run.
  SetEnabled(true);
  // Restart leaves the old index in place. Without this, a replay would begin with a part already
  // chosen, its layer and close-up camera not set up for it.
  currentPartId = -1;
  model->SetActive(false);
  StartRoutine(AnimateBegining());
}

void ModelPaintManager::InitParts(const std::vector<PaintablePart*>& parts) {
  const PaintIds& ids = Ids();
  // Sized up front so that record i belongs to parts[i]; currentPartId relies on these positions
  // staying put until Deinitialize clears the list.
  partRefs.assign(parts.size(), PaintableRef{});
  if (!paintSDFGenShader || !texPaintShader) {
    Log::Error("ModelPaintManager \"{0}\": {1} is not set (InitParts)", name(),
               paintSDFGenShader ? "texPaintShader" : "paintSDFGenShader");
  }
  size_t unpaintable = 0;
  for (const PaintablePart* part : parts)
    if (!part->paintSDFBuffer()) ++unpaintable;
  if (unpaintable > 0) {
    Log::Error(
        "ModelPaintManager \"{0}\": {1} of the {2} parts have no paint buffer and cannot be "
        "painted; Done still ends the stage",
        name(), unpaintable, parts.size());
  }
  for (size_t i = 0; i < parts.size(); ++i) {
    PaintablePart* part = parts[i];
    MeshRenderer* renderer = part->GetComponent<MeshRenderer>();
    auto out = OutputMaterial(*part);
    auto gen = Material::Create(paintSDFGenShader);
    gen->name = part->name() + " (paint generator)";
    // The same buffer goes to the output material as SDFTex. This shared buffer is the whole link
    // between drawing a stroke and seeing it.
    gen->SetMainTexture(part->paintSDFBuffer());
    gen->SetColor(paintColor);
    // Every property a stroke sets, at its present value, so painting never adds one (which
    // would grow the material's storage in the middle of a stroke).
    gen->SetColor(ids.color, gen->GetColor(ids.color));
    gen->SetVector(ids.stroke, gen->GetVector(ids.stroke));
    gen->SetVector(ids.genBrush, gen->GetVector(ids.genBrush));
    gen->SetFloat(ids.ready, gen->GetFloat(ids.ready));
    partRefs[i] = PaintableRef{part, gen, out};
    // Takes the place of the material the part came with, the one PaintablePart::Awake gave the
    // buffer to as main texture.
    if (renderer) {
      renderer->SetMaterial(out);
    } else {
      Log::Error("ModelPaintManager: paintable part \"{0}\" has no MeshRenderer", part->name());
    }
  }
}

std::shared_ptr<Material> ModelPaintManager::OutputMaterial(const PaintablePart& part) const {
  const PaintIds& ids = Ids();
  auto out = Material::Create(texPaintShader);
  out->name = part.name() + " (paint)";
  out->SetTexture(ids.sdfTex, part.paintSDFBuffer());
  out->SetColor(ids.baseColor, defaultColor);
  out->SetColor(ids.paintCol, paintColor);
  out->SetVector(ids.brush, kNoBrush);
  return out;
}

void ModelPaintManager::Deinitialize() {
  // Must run while the model still exists, since the parts are found through it. The close-up
  // cameras are destroyed by reference, which works whether or not one has been taken off the
  // model. Clearing partRefs at the end stops painting at once, although the model itself lives on
  // until the end of the frame.
  if (modelGo) {
    for (PaintablePart* part : modelGo->GetComponentsInChildren<PaintablePart>()) {
      if (MeshRenderer* renderer = part->GetComponent<MeshRenderer>())
        renderer->material()->SetVector(Ids().brush, kNoBrush);
      if (VirtualCamera* vc = part->virtualCamera.get()) scene().Destroy(vc);
    }
  }
  partRefs.clear();
}

bool ModelPaintManager::IsCurrentModel(const Ref<SceneObject>& model) const {
  // Fails for an empty reference, for a model whose destruction is already requested though the
  // object still exists, and for one that Initialize has since replaced.
  return model && !model->destroyRequested() && modelGo == model;
}

DragRotate* ModelPaintManager::Drag() const {
  return modelGo ? modelGo->GetComponent<DragRotate>() : nullptr;
}

PaintablePart* ModelPaintManager::currentPart() const {
  // The upper bound matters after Restart, which empties partRefs but keeps currentPartId: with
  // index 2 and no records, 2 >= 0 gives null instead of a read past the end.
  if (currentPartId < 0 || currentPartId >= static_cast<int>(partRefs.size())) return nullptr;
  return partRefs[static_cast<size_t>(currentPartId)].part.get();
}

// --- The per-frame step ---

void ModelPaintManager::Update() {
  if (modelGo && !partRefs.empty()) {
    // Choosing and painting fall in different frames, but they need no release in between: the
    // press that chose a part can go on to paint it.
    if (currentPartId < 0) {
      ChoosePart();
    } else {
      PaintChosen();
    }
  }
  // The brushing sound lasts as long as the stroke.
  Audio::Hold("paint.stroke", currentPartId >= 0 && strokeStarted);
}

void ModelPaintManager::ChoosePart() {
  if (!PointerHeld()) return;
  const Camera* cam = Camera::main();
  if (!cam) return;
  RaycastHit hit;
  // No layer mask here, unlike in PaintChosen: whatever the ray meets first counts, so an object
  // in front of a part keeps it from being chosen.
  if (!Physics::Raycast(cam->ScreenPointToRay(Input::mousePosition()), hit)) return;
  PaintablePart* part = hit.collider->GetComponent<PaintablePart>();
  // A part without its buffer (said when the model was made) cannot be painted.
  if (!part || !part->paintSDFBuffer()) return;
  auto it = std::find_if(partRefs.begin(), partRefs.end(),
                         [part](const PaintableRef& r) { return r.part.get() == part; });
  if (it == partRefs.end()) return;  // a part of some other model
  currentPartId = static_cast<int>(it - partRefs.begin());
  // p1 may still hold a point on another part's texture. Clearing the flag makes the first paint
  // here a dot instead of a line from that point.
  strokeStarted = false;
  if (SDFBuffersManager* buffers = sDFBuffersManager.get()) {
    buffers->SetSDFGen(it->genMat);
  } else {
    Log::Error("ModelPaintManager \"{0}\": no paint buffers manager (sDFBuffersManager)", name());
  }
  viewport = part->virtualCamera;
  if (VirtualCamera* vc = viewport.get()) {
    // Taken off the model so that turning the model with the drag rotation does not carry the
    // camera along.
    vc->transform().SetParent(nullptr, true);
    vc->SetPriority(vc->Priority + kCameraRaise);
  }
  // PaintChosen casts its ray against this layer alone, so other parts and the drag sphere no
  // longer block the pointer.
  part->object().SetLayer(paintLayer);
  IPaintingSwitchboard::SetPaintingDoneMode(PanelPainting::DoneMode::Back);
  if (DragRotate* drag = Drag()) drag->canPitch = true;
}

void ModelPaintManager::PaintChosen() {
  DragRotate* drag = Drag();
  // Ends the press. With tapTime back at zero the next press has to wait out the threshold again,
  // and with strokeStarted cleared it opens with a dot.
  if (!PointerHeld()) {
    if (drag) drag->state = DragRotate::State::Free;
    if (ParticleSystem* fx = effect_.get()) fx->Stop();
    tapTime = 0.0f;
    strokeStarted = false;
    return;
  }
  const Camera* cam = Camera::main();
  if (!cam) return;
  RaycastHit hit;
  const Ray ray = cam->ScreenPointToRay(Input::mousePosition());
  // Sliding off the part leaves the press as it is: tapTime, the lock and strokeStarted all stay.
  // When the pointer comes back, still held, the stroke goes on with a segment from the last sent
  // point.
  if (!Physics::Raycast(ray, hit, kChosenRayLength, Layers::Mask(paintLayer))) return;
  tapTime += Time::deltaTime();
  p2 = hit.textureCoord;
  // With the default 0.15 s and frames of 0.04 s, tapTime reads 0.04, 0.08, 0.12 and 0.16, so the
  // fourth frame on the part is the first that can paint.
  if (tapTime <= tapTimeTreshold) return;
  // Tested after tapTime has grown, so time spent turning the model counts too and painting can
  // begin as soon as the drag is no longer Busy.
  if (drag && drag->state == DragRotate::State::Busy) return;
  if (drag) drag->state = DragRotate::State::Locked;

  const PaintableRef& ref = partRefs[static_cast<size_t>(currentPartId)];
  PaintablePart* part = ref.part.get();
  if (!part) return;
  if (!strokeStarted) {
    // A new press starts its stroke where it first paints, with a dot there, rather than from
    // the last point of an earlier stroke.
    strokeStarted = true;
    SendSegment(ref, p2, p2);
  } else if (Length(p2 - p1) > lengthTreshold) {
    // Distance is measured from the last sent point, not from the last frame, so slow movement
    // adds up. With the default 0.01, steps of 0.004 give 0.004, 0.008 and 0.012, and the third
    // sends one segment covering all of them.
    SendSegment(ref, p1, p2);
  }
  ref.outMat->SetColor(Ids().paintCol, paintColor);
  // Set on each painting frame, whether or not a segment went out. The marker sits at p1, the last
  // sent point, so it can trail the pointer by up to lengthTreshold.
  ref.outMat->SetVector(Ids().brush, Vec4{p1.x, p1.y, part->brushScale.x, part->brushScale.y});

  if (ParticleSystem* fx = effect_.get()) {
    fx->startColor = paintColor;
    if (!fx->isPlaying()) fx->Play();
    fx->transform().SetPositionAndRotation(hit.point, LookRotation(hit.normal, vec3::up));
  }
}

void ModelPaintManager::SendSegment(const PaintableRef& ref, Vec2 from, Vec2 to) {
  const PaintIds& ids = Ids();
  const Vec2 brush = ref.part->brushScale;
  // The caller must have checked that ref.part is alive, as it is used here without a test. Equal
  // from and to give a dot.
  ref.genMat->SetColor(ids.color, paintColor);
  ref.genMat->SetVector(ids.stroke, Vec4{from.x, from.y, to.x, to.y});
  ref.genMat->SetVector(ids.genBrush, Vec4{brush.x, brush.y, 0.0f, 0.0f});
  ref.genMat->SetFloat(ids.ready, 1.0f);
  // The next segment starts where this one ends, which leaves no gap in the stroke.
  p1 = to;
}

void ModelPaintManager::ResetChoice() {
  // Has to come before currentPartId is cleared, as currentPart() reads it. A part left on the
  // painting layer would still catch PaintChosen's ray, and its texture coordinates would then be
  // painted onto whichever part is chosen next.
  if (PaintablePart* part = currentPart()) part->object().SetLayer(Layers::NameToLayer("Default"));
  currentPartId = -1;
  strokeStarted = false;
  if (DragRotate* drag = Drag()) drag->canPitch = false;
  ResetViewport();
}

void ModelPaintManager::ResetViewport() {
  VirtualCamera* vc = viewport.get();
  if (!vc) return;
  // Undoes ChoosePart: a camera of priority 10 went to 110 and returns to 10, then goes back under
  // the model if there is one.
  vc->SetPriority(vc->Priority - kCameraRaise);
  if (modelGo) vc->transform().SetParent(&modelGo->transform(), true);
}

// --- The panels' operations ---

void ModelPaintManager::Return() {
  ModelPaintManager* m = self.get();
  if (!m || !m->modelGo || m->partRefs.empty() || m->currentPartId < 0) return;
  if (DragRotate* drag = m->Drag()) drag->StartRoutine(drag->RestoreHorison());
  // Has to precede ResetChoice, which sets currentPartId to -1; as an index that would wrap round
  // to a huge value.
  m->partRefs[static_cast<size_t>(m->currentPartId)].outMat->SetVector(Ids().brush, kNoBrush);
  m->ResetChoice();
}

void ModelPaintManager::Complete() {
  ModelPaintManager* m = self.get();
  if (!m || !m->modelGo || m->partRefs.empty()) return;
  m->EndPainting();
}

void ModelPaintManager::EndPainting() {
  // Where the camera stood while painting, for a replay to put it back.
  if (const VirtualCamera* cam = paintCamera.get()) {
    paintCameraPose_ = CameraPose{cam->transform().position(), cam->transform().rotation()};
  }
  if (DragRotate* drag = Drag()) drag->StartRoutine(drag->RestoreHorison());
  StartRoutine(Finish());
}

void ModelPaintManager::Done() {
  ModelPaintManager* m = self.get();
  if (!m) {
    Log::Error("ModelPaintManager: no painting manager in the scene (Done)");
    return;
  }
  // Set before the event is raised, so listeners already find the stage complete. Finish polls
  // this flag and shuts the manager down on its own, without needing a listener.
  m->isComplete = true;
  m->onComplete.Invoke();
}

void ModelPaintManager::ResetPainting() {
  ModelPaintManager* m = self.get();
  if (!m || !m->modelGo || m->partRefs.empty()) return;
  // The active render target is shared by all rendering code, so it is remembered here and put
  // back once the buffers are cleared.
  const std::shared_ptr<RenderTexture> previous = RenderTexture::active();
  for (const PaintableRef& ref : m->partRefs) {
    const PaintablePart* part = ref.part.get();
    if (!part || !part->paintSDFBuffer()) continue;
    RenderTexture::SetActive(part->paintSDFBuffer());
    // Cleared in place rather than replaced, so both materials of the part keep pointing at a
    // valid buffer.
    GL::Clear(true, true, Color{0.0f, 0.0f, 0.0f, 0.0f});
    // The generator keeps drawing its last segment while ready; it must not put it back.
    ref.genMat->SetFloat(Ids().ready, 0.0f);
  }
  RenderTexture::SetActive(previous);
}

void ModelPaintManager::Restart() {
  ModelPaintManager* m = self.get();
  if (!m || !m->modelGo) return;
  // The order counts: the close-up camera is lowered and put back while it and the model exist,
  // Deinitialize then finds the parts through the model, and the model goes last. modelGo keeps
  // its value, which is why IsCurrentModel also looks at destroyRequested.
  m->ResetViewport();
  m->Deinitialize();
  m->scene().Destroy(m->modelGo.get());
}

bool ModelPaintManager::HasModel() {
  const ModelPaintManager* m = self.get();
  return m && m->IsCurrentModel(m->modelGo);
}

void ModelPaintManager::PaintAgain() {
  ModelPaintManager* m = self.get();
  if (!m) {
    Log::Error("ModelPaintManager: no painting manager in the scene (PaintAgain)");
    return;
  }
  if (!m->level_) {
    Log::Warning("ModelPaintManager \"{0}\": nothing was painted yet to paint again", m->name());
    return;
  }
  // Restart drops the part records at once; the model itself goes at the end of the frame.
  if (!m->partRefs.empty() || HasModel()) {
    Log::Warning("ModelPaintManager \"{0}\": the toy is still being painted; Restart first",
                 m->name());
    return;
  }
  // Empty until painting has ended once; the camera then simply stays where it is.
  if (m->paintCameraPose_) {
    if (VirtualCamera* cam = m->paintCamera.get()) {
      cam->transform().SetPositionAndRotation(m->paintCameraPose_->position,
                                              m->paintCameraPose_->rotation);
    }
  }
  // Initialize keeps the record it is given when it is the kept one.
  const std::shared_ptr<const LevelData> level = m->level_;
  m->Initialize(*level);
}

// --- Routines ---

Routine ModelPaintManager::AnimateBegining() {
  float time = 0.0f;
  const Ref<SceneObject> model = modelGo;
  const Camera* cam = Camera::main();
  Ref<Transform> modelOld;
  // A weak reference rather than a plain pointer, because the toy can be destroyed between two
  // frames of the flight.
  if (cam && cam->transform().childCount() > 0) modelOld = cam->transform().GetChild(0);
  if (modelOld) {
    const Vec3 currentPos = modelOld->position();
    const Quat currentRot = modelOld->rotation();
    while (true) {
      time += Time::deltaTime();
      // With frames of 0.25 s the toy is placed at 0.25, 0.5 and 0.75 of the way. The step that
      // reaches 1.0 destroys it and shows the new model, which already stands at modelPos, so the
      // two swap within one step.
      if (time >= 1.0f) break;
      if (!modelOld) break;  // taken away meanwhile: nothing left to fly
      modelOld->SetPositionAndRotation(currentPos + (modelPos - currentPos) * time,
                                       Lerp(currentRot, modelRot, time));
      co_await WaitNextFrame();
    }
    if (modelOld) scene().Destroy(&modelOld->object());
  }
  if (!IsCurrentModel(model)) co_return;  // thrown away or replaced meanwhile
  model->SetActive(true);
  co_await WaitSeconds(0.1);
  // Asked again after the wait, since a Restart in that tenth of a second must not bring up the
  // panel for a model that is going.
  if (!IsCurrentModel(model)) co_return;
  IPaintingSwitchboard::EnablePainting(true);
}

Routine ModelPaintManager::Finish() {
  float time = 0.0f;
  const Ref<SceneObject> model = modelGo;
  Ref<Transform> modelTf = modelGo ? &modelGo->transform() : nullptr;
  Ref<Transform> camTf = paintCamera ? &paintCamera->transform() : nullptr;
  if (!modelTf) co_return;
  // A missing camera is reported but does not stop the finish; the model flies and spins without
  // it.
  if (!camTf) Log::Error("ModelPaintManager \"{0}\": no painting camera (Finish)", name());
  const Vec3 currPos = modelTf->position();
  const Vec3 camPos = camTf ? camTf->position() : Vec3{0.0f};
  const Quat camRot = camTf ? camTf->rotation() : kQuatIdentity;
  const Vec3 spin{0.0f, 0.1f, 0.0f};
  while (true) {
    // Doubling the step makes the flight last half a second: at 0.125 s a frame, time reads 0.25,
    // 0.5, 0.75 and leaves the loop at 1.0.
    time += 2.0f * Time::deltaTime();
    if (time >= 1.0f) break;
    // Thrown away by a replay (its destruction waits for the end of the frame), or replaced by
    // the model painted again: this finish is over and touches neither.
    if (!modelTf || !IsCurrentModel(model)) co_return;
    const float t = std::clamp(time, 0.0f, 1.0f);
    // Worked out from the captured start, not the present position, so the speed stays even. The
    // spin, by contrast, adds up frame by frame and does not depend on frame time.
    modelTf->SetPosition(currPos + (modelPosDone - currPos) * t);
    modelTf->Rotate(spin);
    if (camTf) {
      camTf->SetPosition(camPos + (paintCameraDonePosOffset - camPos) * t);
      camTf->SetRotation(Lerp(camRot, paintCameraDoneRotOffset, t));
    }
    co_await WaitNextFrame();
  }
  while (true) {
    if (!modelTf || !IsCurrentModel(model)) co_return;
    if (isComplete) {
      co_await WaitEndOfFrame();
      // A replay in this frame has started painting again: the manager stays on for it.
      if (!IsCurrentModel(model)) co_return;
      // Undoes the wiring before the manager goes to sleep. Disabling stops Update until the next
      // Initialize enables it again.
      if (SDFBuffersManager* buffers = sDFBuffersManager.get()) buffers->Unwire();
      SetEnabled(false);
      co_return;
    }
    modelTf->Rotate(spin);
    co_await WaitNextFrame();
  }
}

}  // namespace tf
