#pragma once
// Forward declarations of the assembly stage's types.

namespace tf {

struct ToyPartsSet;
struct ToyPartsAssembly;
class AssemblyManager;
class AssemblyVFX;
class ToyDropZone;
class ToyPart;

}  // namespace tf
