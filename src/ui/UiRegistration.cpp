/*
 * Fills the component registry with the interface component types, pairing each C++ class with the
 * text name that scene data uses for it.
 */
#include "ui/UiRegistration.h"

#include "engine/data/TypeBuilder.h"
#include "engine/scene/ComponentType.h"
#include "ui/GUIManager.h"
#include "ui/HideWhileCameraMoves.h"
#include "ui/ObjectSwitch.h"
#include "ui/PaintInputShield.h"
#include "ui/PanelMoney.h"
#include "ui/PanelRestore.h"
#include "ui/PanelWin.h"
#include "ui/SettingsPanel.h"
#include "ui/StarControl.h"
#include "ui/StarsManager.h"

namespace tf {

void RegisterUiComponents() {
  ComponentRegistry& registry = ComponentRegistry::Get();
  // The name is a separate string, not derived from the class, so renaming a class leaves its
  // scene name intact, while changing the string cuts off scene data that still uses the old one.
  registry.Register<GUIManager>("GUIManager");
  registry.Register<PanelMoney>("PanelMoney");
  registry.Register<PanelWin>("PanelWin");
  registry.Register<StarControl>("StarControl");
  registry.Register<StarsManager>("StarsManager");
  registry.Register<PanelRestore>("PanelRestore");
  registry.Register<PaintInputShield>("PaintInputShield");
  registry.Register<ObjectSwitch>("ObjectSwitch");
  registry.Register<HideWhileCameraMoves>("HideWhileCameraMoves");
  registry.Register<SettingsPanel>("SettingsPanel");
}

}  // namespace tf
