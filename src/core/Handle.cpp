/*
 * Hands out and takes back slots of the shared handle table, changing a slot's generation both
 * times so that ids issued earlier stop matching.
 */
#include "core/Handle.h"

namespace tf {

HandleTable& HandleTable::Get() {
  static HandleTable table;
  return table;
}

HandleId HandleTable::Allocate(void* target, Kind kind, uint32_t scene) {
  TF_ASSERT(target && kind != Kind::None, "a handle must name something of a known kind");
  uint32_t index;
  if (!free_.empty()) {
    index = free_.back();
    free_.pop_back();
  } else {
    index = static_cast<uint32_t>(slots_.size());
    slots_.push_back({});
  }
  Slot& s = slots_[index];
  s.target = target;
  s.kind = kind;
  // A new slot issues generation 1, freeing it makes that 2, and its reuse issues 3.
  if (++s.generation == 0) s.generation = 1;  // never hand out generation 0
  return {index, s.generation, scene};
}

void HandleTable::Free(HandleId id) {
  // Freeing a stale handle means two owners thought they held the slot.
  TF_ASSERT(!id || Live(id), "freeing a handle that is not live");
  if (id.index >= slots_.size()) return;
  Slot& s = slots_[id.index];
  // An empty handle also stops here, since no allocated slot has generation 0.
  if (s.generation != id.generation) return;
  s.target = nullptr;
  s.kind = Kind::None;
  if (++s.generation == 0) s.generation = 1;
  free_.push_back(id.index);
}

}  // namespace tf
