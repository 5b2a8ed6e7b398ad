#pragma once
// Forward declarations of the interface panels' types.

namespace tf {

class GUIManager;
class PanelMoney;
class PanelWin;
class StarControl;
class StarsManager;

}  // namespace tf
