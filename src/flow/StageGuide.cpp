/*
 * Update compares the level flow's state with the last one it saw and, on a change, has EnterStage
 * take down the old hint and put up the new one. While a hint is up, later updates drive its fade
 * and ask Succeeded whether the player has managed the stage's first action, which leads to Hide.
 * Pins report success through an event, while assembling and painting are polled.
 */
#include "flow/StageGuide.h"

#include <algorithm>

#include "assembly/ToyDropZone.h"
#include "engine/data/TypeBuilder.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Transform.h"
#include "engine/time/Time.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Text.h"
#include "paint/ModelPaintManager.h"
#include "unpack/ToyPartsFrame.h"
#include "unpack/ToyPin.h"

namespace tf {

using FlowState = GameManager::FlowState;

void StageGuide::Describe(TypeBuilder<StageGuide>& b) {
  b.Field("gameManager", &StageGuide::gameManager)
      .Field("hint", &StageGuide::hint)
      .Field("label", &StageGuide::label)
      .Field("group", &StageGuide::group)
      .Field("fadeSeconds", &StageGuide::fadeSeconds)
      .Field("unpackHint", &StageGuide::unpackHint)
      .Field("assembleHint", &StageGuide::assembleHint)
      .Field("paintHint", &StageGuide::paintHint)
      .Field("shopHint", &StageGuide::shopHint);
}

void StageGuide::Start() {
  if (SceneObject* o = hint.get()) o->SetActive(false);
}

void StageGuide::Update() {
  const GameManager* gm = gameManager.get();
  if (!gm) return;
  const FlowState state = gm->flowState();
  // A hint taken down after a success stays down, because last_ still equals the state until the
  // flow moves on.
  if (state != last_) {
    last_ = state;
    EnterStage(state);
    return;
  }
  if (!showing_) return;
  shownFor_ += Time::deltaTime();
  // With fadeSeconds 0.3, a hint shown for 0.15 seconds has alpha 0.5. Zero or less shows it at
  // once and avoids the division.
  if (CanvasGroup* g = group.get())
    g->alpha = fadeSeconds > 0.0f ? std::min(1.0f, shownFor_ / fadeSeconds) : 1.0f;
  if (Succeeded()) Hide();
}

void StageGuide::EnterStage(FlowState state) {
  // Runs even when the new stage has no hint, so the old stage's hint and pin listeners never
  // outlive it.
  Hide();
  const std::string* text = nullptr;
  switch (state) {
    case FlowState::Unpack:
      text = &unpackHint;
      break;
    case FlowState::Assemble:
      text = &assembleHint;
      break;
    case FlowState::Paint:
      text = &paintHint;
      break;
    case FlowState::Shop:
      text = &shopHint;
      break;
    default:
      break;
  }
  if (!text || text->empty()) return;
  stage_ = state;
  showing_ = true;
  succeeded_ = false;
  // -1 marks the count as not taken yet; Succeeded takes it on its first check.
  standBaseline_ = -1;
  shownFor_ = 0.0f;
  if (state == FlowState::Unpack) {
    // Every pin of the frame in play: the first one tapped is the success.
    if (const ToyPartsFrame* frame = gameManager ? gameManager->frame.get() : nullptr) {
      for (const Ref<ToyPin>& pin : frame->pins)
        if (ToyPin* p = pin.get())
          pinConnections_.push_back(p->onDetach.Connect([this] { succeeded_ = true; }));
    }
  }
  if (Text* l = label.get()) l->text = *text;
  if (CanvasGroup* g = group.get()) g->alpha = fadeSeconds > 0.0f ? 0.0f : 1.0f;
  if (SceneObject* o = hint.get()) o->SetActive(true);
}

bool StageGuide::Succeeded() {
  switch (stage_) {
    case FlowState::Unpack:
      return succeeded_;
    case FlowState::Assemble: {
      const ToyDropZone* zone = ToyDropZone::self.get();
      if (!zone) return false;
      const int onStand = static_cast<int>(zone->transform().childCount());
      // Objects already on the stand do not count: if the first check finds 2, the hint stays
      // until there are 3.
      if (standBaseline_ < 0) standBaseline_ = onStand;
      return onStand > standBaseline_;
    }
    case FlowState::Paint: {
      const ModelPaintManager* m = ModelPaintManager::self.get();
      // Part id 0 is a valid choice; a negative id means none is chosen.
      return m && m->currentPartId >= 0;
    }
    default:
      return false;  // the shop's hint goes when the level moves on
  }
}

void StageGuide::Hide() {
  // The pin listeners only set succeeded_, so on a tap these connections are dropped from a later
  // Update and not while the pin is still raising its event.
  pinConnections_.clear();
  if (showing_) {
    if (SceneObject* o = hint.get()) o->SetActive(false);
  }
  showing_ = false;
  stage_ = FlowState::Idle;
}

}  // namespace tf
