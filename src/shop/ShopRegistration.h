#pragma once
// Makes the toy shop's components ("ToyShop", "TapCallback", "IncomeDisplay") and its nested
// records ("ToyShop.ShelfData", "ToyShop.IncomeRef") nameable in scene data.
namespace tf {

void RegisterShopComponents();

}  // namespace tf
