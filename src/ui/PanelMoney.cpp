/*
 * Writes a money total to the counter of the PanelMoney that last registered itself in Awake, and
 * skips the write when there is no panel or no text.
 */
#include "ui/PanelMoney.h"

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
  if (Text* text = panel->moneyText.get()) text->text = MoneyText(value);
}

}  // namespace tf
