#pragma once
// Forward declarations of the toy shop's types.

namespace tf {

class ToyShop;
class TapCallback;
class IncomeDisplay;

}  // namespace tf
