#pragma once
// Makes the assembly stage's components and records nameable in scene data.
namespace tf {

void RegisterAssemblyComponents();

}  // namespace tf
