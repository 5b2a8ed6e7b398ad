#pragma once
// Forward declarations of the physics layer.
namespace tf {
class Collider;
class BoxCollider;
class SphereCollider;
class CapsuleCollider;
class MeshCollider;
class Rigidbody;
class Physics;
class PhysicsWorld;
class TriangleBvh;
struct RaycastHit;
enum class ForceMode;
}  // namespace tf
