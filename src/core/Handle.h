#pragma once
// Generational handles. Every scene object and component owns a slot in one process-wide table;
// a handle is the slot index plus the generation it was issued for. Freeing a slot bumps its
// generation, so a stale handle can never reach a newer occupant of the same slot.
#include <cstddef>
#include <cstdint>
#include <vector>

namespace tf {

struct HandleId {
  uint32_t index = 0;
  uint32_t generation = 0;  // 0 is never issued: a default handle is empty
  bool operator==(const HandleId&) const = default;
  explicit operator bool() const { return generation != 0; }
};

class HandleTable {
 public:
  static HandleTable& Get();

  // What a slot holds, so a handle can be checked before it is cast.
  enum class Kind : uint8_t { None, Object, Component };

  HandleId Allocate(void* target, Kind kind);
  void Free(HandleId id);
  void* Resolve(HandleId id) const {
    if (id.index >= slots_.size()) return nullptr;
    const Slot& s = slots_[id.index];
    return s.generation == id.generation ? s.target : nullptr;
  }
  void* Resolve(HandleId id, Kind kind) const {
    if (id.index >= slots_.size()) return nullptr;
    const Slot& s = slots_[id.index];
    return s.generation == id.generation && s.kind == kind ? s.target : nullptr;
  }
  size_t LiveCount() const { return slots_.size() - free_.size(); }

 private:
  struct Slot {
    void* target = nullptr;
    uint32_t generation = 0;
    Kind kind = Kind::None;
  };
  std::vector<Slot> slots_;
  std::vector<uint32_t> free_;
};

}  // namespace tf
