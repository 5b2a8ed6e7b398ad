#pragma once
// GUIManager: the switchboard of the screen panels. Other subsystems show and hide the
// painting, win and money panels, set the painting panel's Done mode and show the no-levels
// pane through its static operations, which work on the switchboard in use (`self`).
// On its own it fades in the tutorial hint two seconds after the game starts.
// The painting stage, below this folder, reaches the same operations through the switchboard's
// interface (IPaintingSwitchboard).
#include "core/Routine.h"
#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"
#include "engine/types/TypeDesc.h"
#include "engine/ui/Fwd.h"
#include "paint/IPaintingSwitchboard.h"
#include "paint/PanelPainting.h"
#include "ui/Fwd.h"

namespace tf {

class GUIManager : public IPaintingSwitchboard {
 public:
  Ref<PanelPainting> panelPainting;
  Ref<PanelWin> panelWin;
  Ref<PanelMoney> panelMoney;
  Ref<SceneObject> panelTutorial;
  Ref<CanvasGroup> CanvasGroupTutorial;
  Ref<SceneObject> PaneNoLevels;
  Ref<CanvasGroup> CanvasGroupTPaneNoLevels;

  // The switchboard in use, set when it is created; empty once it is destroyed.
  static Ref<GUIManager> self;

  static void Describe(TypeBuilder<GUIManager>& b);

  // Each returns the panel it switched (null without a switchboard or a panel).
  static PanelPainting* EnablePainting(bool enabled);
  static void SetPaintingDoneMode(PanelPainting::DoneMode doneMode);
  // Switches the money panel along with the win panel.
  static PanelWin* EnableWin(bool enabled);
  static PanelMoney* EnableMoney(bool enabled);
  // Makes the no-levels pane active at once, transparent, and fades it in after 2 seconds.
  static void ShowPaneNoLevels();

  void Awake() override;
  void Start() override;
  void OnDestroy() override;

 private:
  // --- IPaintingSwitchboard: the static operations above ---
  void RequestPainting(bool enabled) override { EnablePainting(enabled); }
  void RequestPaintingDoneMode(PanelPainting::DoneMode doneMode) override {
    SetPaintingDoneMode(doneMode);
  }
  void RequestWin(bool enabled) override { EnableWin(enabled); }

  Routine ShowTutorial();
  Routine FadeInPaneNoLevels();
};

}  // namespace tf
