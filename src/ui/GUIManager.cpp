/*
 * Routes panel requests from static calls to the one live switchboard: each operation fetches it
 * through Switchboard, gives up with a warning when there is none, then changes the active flag or
 * mode of a panel it refers to. Awake publishes the instance and OnDestroy withdraws it, so the
 * calls work only between the two. The two fades run as routines on the instance, driven by frame
 * time.
 */
#include "ui/GUIManager.h"

#include "core/Log.h"
#include "engine/data/TypeBuilder.h"
#include "engine/scene/SceneObject.h"
#include "engine/time/Time.h"
#include "engine/ui/CanvasGroup.h"
#include "ui/PanelMoney.h"
#include "ui/PanelWin.h"

namespace tf {

Ref<GUIManager> GUIManager::self;

namespace {

// The switchboard in use, or null (with a warning naming the operation) when there is none.
GUIManager* Switchboard(const char* operation) {
  GUIManager* gui = GUIManager::self.get();
  if (!gui) Log::Warning("GUIManager not created ({0})", operation);
  return gui;
}

void SetActive(const Ref<SceneObject>& object, bool active) {
  if (SceneObject* o = object.get()) o->SetActive(active);
}

void SetAlpha(const Ref<CanvasGroup>& group, float alpha) {
  if (CanvasGroup* g = group.get()) g->alpha = alpha;
}

}  // namespace

void GUIManager::Describe(TypeBuilder<GUIManager>& b) {
  b.Field("panelPainting", &GUIManager::panelPainting)
      .Field("panelWin", &GUIManager::panelWin)
      .Field("panelMoney", &GUIManager::panelMoney)
      .Field("panelTutorial", &GUIManager::panelTutorial)
      .Field("CanvasGroupTutorial", &GUIManager::CanvasGroupTutorial)
      .Field("PaneNoLevels", &GUIManager::PaneNoLevels)
      .Field("CanvasGroupTPaneNoLevels", &GUIManager::CanvasGroupTPaneNoLevels);
}

void GUIManager::Awake() {
  self = this;
  inUse = this;
}

void GUIManager::Start() {
  // Both panes start hidden whatever the scene data says; ShowTutorial brings the hint back later.
  SetActive(PaneNoLevels, false);
  SetActive(panelTutorial, false);
  StartRoutine(ShowTutorial());
}

void GUIManager::OnDestroy() {
  // The comparison matters when a second switchboard has woken before this one is destroyed: the
  // references then name the newer one and must stay.
  if (self.get() == this) self.Reset();
  if (inUse.get() == this) inUse.Reset();
}

Routine GUIManager::ShowTutorial() {
  co_await WaitSeconds(2.0);
  // Alpha goes to zero before the object becomes active, so the hint cannot flash at full
  // strength.
  SetAlpha(CanvasGroupTutorial, 0.0f);
  SetActive(panelTutorial, true);
  // Fade in: the alpha follows the faded time, frame by frame, until a second has passed.
  float t = 0.0f;
  do {
    t += Time::deltaTime();
    SetAlpha(CanvasGroupTutorial, t);
    co_await WaitNextFrame();
  } while (t < 1.0f);
  // The last step can overshoot: from 0.98, a 0.03 second frame gives 1.01 and ends the loop, so
  // the alpha is set to exactly 1 here.
  SetAlpha(CanvasGroupTutorial, 1.0f);
}

Routine GUIManager::FadeInPaneNoLevels() {
  SetAlpha(CanvasGroupTPaneNoLevels, 0.0f);
  co_await WaitSeconds(2.0);
  // ShowPaneNoLevels activates the pane as well; repeating it here covers a pane switched off
  // during the wait, as Start does.
  SetActive(PaneNoLevels, true);
  // The same fade as the tutorial hint's.
  float t = 0.0f;
  do {
    t += Time::deltaTime();
    SetAlpha(CanvasGroupTPaneNoLevels, t);
    co_await WaitNextFrame();
  } while (t < 1.0f);
  SetAlpha(CanvasGroupTPaneNoLevels, 1.0f);
}

PanelPainting* GUIManager::EnablePainting(bool enabled) {
  GUIManager* gui = Switchboard("EnablePainting");
  if (!gui) return nullptr;
  PanelPainting* panel = gui->panelPainting.get();
  if (panel) panel->object().SetActive(enabled);
  return panel;
}

void GUIManager::SetPaintingDoneMode(PanelPainting::DoneMode doneMode) {
  GUIManager* gui = Switchboard("SetPaintingDoneMode");
  if (!gui) return;
  if (PanelPainting* panel = gui->panelPainting.get()) panel->ModeDone(doneMode);
}

PanelWin* GUIManager::EnableWin(bool enabled) {
  GUIManager* gui = Switchboard("EnableWin");
  if (!gui) return nullptr;
  PanelWin* panel = gui->panelWin.get();
  if (panel) panel->object().SetActive(enabled);
  // The money panel follows even when the win panel's reference is empty, and its own result is
  // dropped: callers get the win panel or null.
  EnableMoney(enabled);
  return panel;
}

PanelMoney* GUIManager::EnableMoney(bool enabled) {
  GUIManager* gui = Switchboard("EnableMoney");
  if (!gui) return nullptr;
  PanelMoney* panel = gui->panelMoney.get();
  if (panel) panel->object().SetActive(enabled);
  return panel;
}

void GUIManager::ShowPaneNoLevels() {
  GUIManager* gui = Switchboard("ShowPaneNoLevels");
  if (!gui) return;
  gui->StartRoutine(gui->FadeInPaneNoLevels());
  SetActive(gui->PaneNoLevels, true);
}

}  // namespace tf
