#pragma once
// Makes the object behaviours nameable in scene data by their class names.
namespace tf {

void RegisterBehavioursComponents();

}  // namespace tf
