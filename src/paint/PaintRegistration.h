#pragma once
// Makes the painting stage's components and records nameable in scene data.
namespace tf {

void RegisterPaintComponents();

}  // namespace tf
