#include "ui/UiRegistration.h"

#include "engine/data/TypeBuilder.h"
#include "engine/scene/ComponentType.h"
#include "ui/GUIManager.h"
#include "ui/PanelMoney.h"
#include "ui/PanelWin.h"

namespace tf {

void RegisterUiComponents() {
  ComponentRegistry& registry = ComponentRegistry::Get();
  registry.Register<GUIManager>("GUIManager");
  registry.Register<PanelMoney>("PanelMoney");
  registry.Register<PanelWin>("PanelWin");
}

}  // namespace tf
