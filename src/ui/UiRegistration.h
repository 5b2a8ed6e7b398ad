#pragma once
// Makes the interface panels nameable in scene data ("GUIManager", "PanelMoney", "PanelWin").
namespace tf {

void RegisterUiComponents();

}  // namespace tf
