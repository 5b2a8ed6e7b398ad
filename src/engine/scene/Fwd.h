#pragma once
// Forward declarations of the scene layer.
namespace tf {
class Scene;
class SceneObject;
class Component;
class Transform;
struct ComponentType;
class ComponentRegistry;
template <typename T>
class Ref;
enum class Space;
}  // namespace tf
