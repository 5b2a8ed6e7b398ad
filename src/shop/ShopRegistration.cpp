/*
 * Enters the shop's component and record types in the engine's registries; the nested records
 * carry their owner's name as a prefix.
 */
#include "shop/ShopRegistration.h"

#include "engine/data/RecordRef.h"
#include "engine/data/TypeBuilder.h"
#include "engine/scene/ComponentType.h"
#include "shop/IncomeDisplay.h"
#include "shop/TapCallback.h"
#include "shop/ToyShop.h"

namespace tf {

void RegisterShopComponents() {
  ComponentRegistry& registry = ComponentRegistry::Get();
  // The string is separate from the C++ name, so renaming a class need not change what scene data
  // says.
  registry.Register<ToyShop>("ToyShop");
  registry.Register<TapCallback>("TapCallback");
  registry.Register<IncomeDisplay>("IncomeDisplay");
  RecordRegistry& records = RecordRegistry::Get();
  records.Register<ToyShop::ShelfData>("ToyShop.ShelfData");
  records.Register<ToyShop::IncomeRef>("ToyShop.IncomeRef");
}

}  // namespace tf
