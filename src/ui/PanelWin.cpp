#include "ui/PanelWin.h"

#include <algorithm>

#include "core/Log.h"
#include "engine/audio/Audio.h"
#include "engine/data/TypeBuilder.h"
#include "engine/scene/SceneObject.h"
#include "engine/time/Time.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"
#include "paint/ModelPaintManager.h"
#include "ui/GUIManager.h"
#include "ui/StarsManager.h"

namespace tf {

namespace {

constexpr double kIntroDelay = 0.5;
// The buttons advance this fraction of their slide per second.
constexpr float kSlideSpeed = 3.0f;
constexpr int kStarCount = 4;
// Where the effect behind the panel is centred, in screen coordinates from 0 to 1: near the
// top, behind the stars.
constexpr Vec2 kEffectPos{0.5f, 0.9f};
constexpr float kEffectRange = 0.5f;
// The effect's progress runs from this value for one second.
constexpr float kProgressStart = -0.5f;

RectTransform* RectOf(const ButtonRef& ref) {
  Button* button = ref.button.get();
  return button ? button->GetComponent<RectTransform>() : nullptr;
}

}  // namespace

void PanelWin::Describe(TypeBuilder<PanelWin>& b) {
  b.Field("replay", &PanelWin::replay)
      .Field("done", &PanelWin::done)
      .Field("stars", &PanelWin::stars)
      .Field("bgVFX", &PanelWin::bgVFX)
      // The panel's Done waits on its stars filling.
      .CheckWhole([](const PanelWin& w, LoadContext& ctx, const std::string& p) {
        if (w.stars) return true;
        return ctx.Fail(JsonChild(p, "stars"), "the win panel's row of stars is not set");
      });
}

void PanelWin::Awake() {
  if (Button* button = replay.button.get()) {
    replayClicked_ = button->onClick.Connect([this] { OnReplay(); });
  } else {
    Log::Warning("PanelWin: \"{0}\" has no replay button", name());
  }
  if (Button* button = done.button.get()) {
    doneClicked_ = button->onClick.Connect([this] { OnDone(); });
  } else {
    Log::Warning("PanelWin: \"{0}\" has no done button", name());
  }
}

void PanelWin::OnEnable() {
  Audio::Cue("win.jingle");
  StartRoutine(PlayIntro());
}

void PanelWin::OnDone() {
  // With the toy thrown away there is nothing for the shop to place: the panel stays up, and
  // Replay paints the toy again.
  if (!ModelPaintManager::HasModel()) {
    Log::Warning("PanelWin: \"{0}\" has no painted toy to hand over (Done); the panel stays up",
                 name());
    return;
  }
  object().SetActive(false);
  VFXFullscreen::SetEnable(false);
  ModelPaintManager::Done();
}

void PanelWin::OnReplay() {
  ModelPaintManager::Restart();
  object().SetActive(false);
  VFXFullscreen::SetEnable(false);
  GUIManager::EnableMoney(false);
  ModelPaintManager::PaintAgain();
}

Routine PanelWin::PlayIntro() {
  // Where the buttons stand in the panel's layout is where the slide ends.
  float t = 0.0f;
  const Ref<RectTransform> replayRect = RectOf(replay);
  const Ref<RectTransform> doneRect = RectOf(done);
  const Vec2 replayRest = replayRect ? replayRect->anchoredPosition() : replay.startOffset;
  const Vec2 doneRest = doneRect ? doneRect->anchoredPosition() : done.startOffset;
  if (RectTransform* rt = replayRect.get()) rt->SetAnchoredPosition(replay.startOffset);
  if (RectTransform* rt = doneRect.get()) rt->SetAnchoredPosition(done.startOffset);
  co_await WaitSeconds(kIntroDelay);

  while (true) {
    t += kSlideSpeed * Time::deltaTime();
    if (t >= 1.0f) break;
    const float k = std::clamp(t, 0.0f, 1.0f);
    if (RectTransform* rt = replayRect.get())
      rt->SetAnchoredPosition(replay.startOffset + (replayRest - replay.startOffset) * k);
    if (RectTransform* rt = doneRect.get())
      rt->SetAnchoredPosition(done.startOffset + (doneRest - done.startOffset) * k);
    co_await WaitNextFrame();
  }
  if (RectTransform* rt = replayRect.get()) rt->SetAnchoredPosition(replayRest);
  if (RectTransform* rt = doneRect.get()) rt->SetAnchoredPosition(doneRest);
  t = 0.0f;

  if (StarsManager* row = stars.get()) {
    row->ShowStars(kStarCount);
  } else {
    Log::Warning("PanelWin: \"{0}\" has no stars", name());
  }

  VFXFullscreen::Initialize(bgVFX);
  VFXFullscreen::SetUVPos(kEffectPos);
  if (!bgVFX.propNames.ranges.empty()) {
    VFXFullscreen::SetRange(bgVFX.propNames.ranges.front(), kEffectRange);
  } else {
    Log::Warning("PanelWin: the effect of \"{0}\" names no range", name());
  }
  VFXFullscreen::SetEnable(true);

  // The effect's progress runs for a second and stays at its last value until Done.
  while (true) {
    t += Time::deltaTime();
    if (t >= 1.0f) break;
    VFXFullscreen::SetProgress(t + kProgressStart);
    co_await WaitNextFrame();
  }
}

}  // namespace tf
