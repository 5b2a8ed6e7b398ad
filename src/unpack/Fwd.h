#pragma once
// Forward declarations of the unpacking stage's types.

namespace tf {

class ToyPartsFrame;
class ToyPack;

}  // namespace tf
