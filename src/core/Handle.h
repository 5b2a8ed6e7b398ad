#pragma once
// Generational handles. Every scene object and component owns a slot in one process-wide table;
// a handle is the slot index plus the generation it was issued for. Freeing a slot bumps its
// generation, so a stale handle can never reach a newer occupant of the same slot. A handle also
// names the scene it was issued in (as a physics engine's body id names its world), so a scene
// can refuse a handle of another scene (Scene::Owns).
#include <cstddef>
#include <cstdint>
#include <vector>

#include "core/Assert.h"

namespace tf {

struct HandleId {
  uint32_t index = 0;
  uint32_t generation = 0;  // 0 is never issued: a default handle is empty
  uint32_t scene = 0;       // the issuing scene's handle tag (Scene::handleTag()); 0 for none
  bool operator==(const HandleId&) const = default;
  explicit operator bool() const { return generation != 0; }
};

class HandleTable {
 public:
  static HandleTable& Get();

  // What a slot holds, so a handle can be checked before it is cast.
  enum class Kind : uint8_t { None, Object, Component };

  // A handle for target, tagged with the scene it belongs to.
  HandleId Allocate(void* target, Kind kind, uint32_t scene = 0);
  void Free(HandleId id);
  void* Resolve(HandleId id) const {
    const Slot* s = Live(id);
    return s ? s->target : nullptr;
  }
  void* Resolve(HandleId id, Kind kind) const {
    const Slot* s = Live(id);
    return s && s->kind == kind ? s->target : nullptr;
  }
  size_t LiveCount() const { return slots_.size() - free_.size(); }

 private:
  struct Slot {
    void* target = nullptr;
    uint32_t generation = 0;
    Kind kind = Kind::None;
  };
  // The slot id names, or null when the handle is empty or stale.
  const Slot* Live(HandleId id) const {
    if (id.index >= slots_.size()) return nullptr;
    const Slot& s = slots_[id.index];
    if (s.generation != id.generation) return nullptr;
    // Freeing bumps the generation, so a matching one always names an occupied slot.
    TF_ASSERT(s.target && s.kind != Kind::None, "live handle names a freed slot");
    return &s;
  }
  std::vector<Slot> slots_;
  std::vector<uint32_t> free_;
};

}  // namespace tf
