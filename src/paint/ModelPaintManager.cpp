#include "paint/ModelPaintManager.h"

#include "core/Log.h"
#include "engine/data/TypeBuilder.h"
#include "engine/scene/Scene.h"
#include "flow/LevelData.h"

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

void ModelPaintManager::Complete() {
  if (!self) {
    Log::Error("ModelPaintManager: no painting manager in the scene (Complete)");
    return;
  }
  Done();
}

}  // namespace tf
