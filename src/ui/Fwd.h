#pragma once
// Forward declarations of the interface panels' types.

namespace tf {

class GUIManager;
class HideWhileCameraMoves;
class ObjectSwitch;
class PaintInputShield;
class PanelRestore;
class PanelMoney;
class PanelWin;
class SettingsPanel;
class StarControl;
class StarsManager;

}  // namespace tf
