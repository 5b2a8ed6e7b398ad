#pragma once
// Makes the unpacking stage's components nameable in scene data.
namespace tf {

void RegisterUnpackComponents();

}  // namespace tf
