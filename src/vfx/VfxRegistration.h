#pragma once
// Registers the visual effects' components and records with the scene-data registries.

namespace tf {

void RegisterVfxComponents();

}  // namespace tf
