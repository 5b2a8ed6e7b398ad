#pragma once
// PanelMoney: the screen panel with the money counter. Any component sets the counter through
// the static SetMoney, which works on the panel in use (`self`), visible or not.
#include <string>

#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"
#include "engine/types/TypeDesc.h"
#include "engine/ui/Fwd.h"

namespace tf {

class PanelMoney : public Component {
 public:
  Ref<Text> moneyText;

  // The money panel in use, set when it is created; empty once it is destroyed.
  static Ref<PanelMoney> self;

  static void Describe(TypeBuilder<PanelMoney>& b);

  // Shows "$ <value>.0"; does nothing before a money panel has been created.
  static void SetMoney(int value);
  // The counter's text for a total, e.g. "$ 120.0" or "$ -5.0".
  static std::string MoneyText(int value);

  void Awake() override;
};

}  // namespace tf
