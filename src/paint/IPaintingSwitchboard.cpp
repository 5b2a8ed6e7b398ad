#include "paint/IPaintingSwitchboard.h"

#include "core/Log.h"

namespace tf {

Ref<IPaintingSwitchboard> IPaintingSwitchboard::inUse;

namespace {

// The switchboard in use, or null (with the switchboard's own warning naming the operation)
// when there is none.
IPaintingSwitchboard* Switchboard(const char* operation) {
  IPaintingSwitchboard* switchboard = IPaintingSwitchboard::inUse.get();
  if (!switchboard) Log::Warning("GUIManager not created ({0})", operation);
  return switchboard;
}

}  // namespace

void IPaintingSwitchboard::EnablePainting(bool enabled) {
  if (IPaintingSwitchboard* switchboard = Switchboard("EnablePainting"))
    switchboard->RequestPainting(enabled);
}

void IPaintingSwitchboard::SetPaintingDoneMode(PanelPainting::DoneMode doneMode) {
  if (IPaintingSwitchboard* switchboard = Switchboard("SetPaintingDoneMode"))
    switchboard->RequestPaintingDoneMode(doneMode);
}

void IPaintingSwitchboard::EnableWin(bool enabled) {
  if (IPaintingSwitchboard* switchboard = Switchboard("EnableWin"))
    switchboard->RequestWin(enabled);
}

}  // namespace tf
