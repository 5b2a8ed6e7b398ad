#include "ui/PanelMoney.h"

#include <charconv>
#include <string>

#include "core/Format.h"
#include "engine/data/TypeBuilder.h"
#include "engine/ui/Text.h"

namespace tf {

Ref<PanelMoney> PanelMoney::self;

void PanelMoney::Describe(TypeBuilder<PanelMoney>& b) {
  b.Field("moneyText", &PanelMoney::moneyText);
}

void PanelMoney::Awake() {
  self = this;
}

std::string PanelMoney::MoneyText(int value) {
  return Format("$ {0}.0", value);
}

void PanelMoney::SetMoney(int value) {
  PanelMoney* panel = self.get();
  if (!panel) return;
  Text* text = panel->moneyText.get();
  if (!text) return;
  // MoneyText written into the label's own string, which keeps its storage: the shop's money
  // ticks every second, and steady play must not allocate.
  char digits[16];
  const char* end = std::to_chars(digits, digits + sizeof digits, value).ptr;
  std::string& shown = text->text;
  shown.assign("$ ");
  shown.append(digits, static_cast<size_t>(end - digits));
  shown.append(".0");
}

}  // namespace tf
