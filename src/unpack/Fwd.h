#pragma once
// Forward declarations of the unpacking stage's types.

namespace tf {

class DroppablePart;
class ToyPin;
class ToyPartPinned;
class ToyPartsFrame;
class ToyPack;

}  // namespace tf
