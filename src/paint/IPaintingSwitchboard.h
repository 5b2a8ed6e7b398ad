#pragma once
// IPaintingSwitchboard: what the painting stage asks of the switchboard of the screen panels
// (GUIManager, in the interface folder above this one): show the painting panel, set its Done
// mode, show the win panel. The switchboard implements it and is the one in use from its
// creation until it is destroyed, so the painting stage reaches it through this interface and
// needs none of the interface folder's headers.
//
// The static operations ask the switchboard in use; without one they warn, naming the
// operation, and do nothing. The interface is a component so a Ref can hold it.
#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"
#include "paint/PanelPainting.h"

namespace tf {

class IPaintingSwitchboard : public Component {
 public:
  // The switchboard in use; empty once it is destroyed.
  static Ref<IPaintingSwitchboard> inUse;

  static void EnablePainting(bool enabled);
  static void SetPaintingDoneMode(PanelPainting::DoneMode doneMode);
  // Switches the money panel along with the win panel.
  static void EnableWin(bool enabled);

 protected:
  virtual void RequestPainting(bool enabled) = 0;
  virtual void RequestPaintingDoneMode(PanelPainting::DoneMode doneMode) = 0;
  virtual void RequestWin(bool enabled) = 0;
};

}  // namespace tf
