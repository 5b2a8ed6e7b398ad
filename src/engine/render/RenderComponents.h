#pragma once
// Names the rendering components for scene data.
namespace tf {
class ComponentRegistry;
// MeshFilter, MeshRenderer, Light and ParticleSystem, under those names.
void RegisterRenderComponents(ComponentRegistry& registry);
}  // namespace tf
