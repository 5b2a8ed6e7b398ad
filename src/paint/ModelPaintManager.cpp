#include "paint/ModelPaintManager.h"

#include "core/Log.h"
#include "engine/cameras/Camera.h"
#include "engine/data/TypeBuilder.h"
#include "engine/scene/Scene.h"
#include "engine/time/Time.h"
#include "flow/LevelData.h"
#include "ui/GUIManager.h"

namespace tf {

Ref<ModelPaintManager> ModelPaintManager::self;

void ModelPaintManager::Describe(TypeBuilder<ModelPaintManager>& b) {
  b.Field("modelPos", &ModelPaintManager::modelPos)
      .Field("modelPosDone", &ModelPaintManager::modelPosDone)
      .Field("modelRot", &ModelPaintManager::modelRot)
      .Field("onComplete", &ModelPaintManager::onComplete);
}

void ModelPaintManager::Awake() {
  self = this;
}

void ModelPaintManager::Initialize(const LevelData& level) {
  if (!level.paintable) {
    Log::Error("ModelPaintManager: the level has no paintable model (Initialize)");
    return;
  }
  SceneObject* model = scene().Instantiate(*level.paintable.get());
  modelGo = model;
  // The paintable parts' materials and the drag rotation are set up here with the painting
  // stage; the model then waits hidden for the intro flight.
  model->transform().SetPositionAndRotation(modelPos, modelRot);
  modelPosDone = level.paintingDonePos;
  SetEnabled(true);
  currentPartId = -1;
  model->SetActive(false);
  StartRoutine(AnimateBegining());
}

Routine ModelPaintManager::AnimateBegining() {
  float time = 0.0f;
  const Camera* cam = Camera::main();
  Ref<Transform> modelOld;
  if (cam && cam->transform().childCount() > 0) modelOld = cam->transform().GetChild(0);
  if (modelOld) {
    const Vec3 currentPos = modelOld->position();
    const Quat currentRot = modelOld->rotation();
    while (true) {
      time += Time::deltaTime();
      if (time >= 1.0f) break;
      if (!modelOld) break;  // taken away meanwhile: nothing left to fly
      modelOld->SetPositionAndRotation(currentPos + (modelPos - currentPos) * time,
                                       Lerp(currentRot, modelRot, time));
      co_await WaitNextFrame();
    }
    if (modelOld) scene().Destroy(&modelOld->object());
  }
  if (modelGo) modelGo->SetActive(true);
  co_await WaitSeconds(0.1);
  GUIManager::EnablePainting(true);
}

void ModelPaintManager::Done() {
  ModelPaintManager* manager = self.get();
  if (!manager) {
    Log::Error("ModelPaintManager: no painting manager in the scene (Done)");
    return;
  }
  manager->isComplete = true;
  manager->onComplete.Invoke();
}

void ModelPaintManager::ResetPainting() {}

void ModelPaintManager::Return() {}

void ModelPaintManager::Restart() {}

void ModelPaintManager::Complete() {
  if (!self) {
    Log::Error("ModelPaintManager: no painting manager in the scene (Complete)");
    return;
  }
  Done();
}

}  // namespace tf
