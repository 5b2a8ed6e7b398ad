#pragma once
// EnabledList: the enabled members of one kind (renderers, lights, particle systems, UI
// rectangles...), in the order they were enabled, which is the draw order within a render queue.
// Each list belongs to one scene (it is kept among the scene's services), so a member is only
// ever found with the other members of its own scene.
//
// Each member keeps its own index in the list (the Slot member), so leaving it costs no search:
// the entries after it move down one place and are renumbered, which keeps the enabling order.
// A member belongs to at most one list at a time (its slot says where in it).
#include <cstddef>
#include <vector>

#include "core/Assert.h"

namespace tf {

template <typename T, int T::*Slot>
class EnabledList {
 public:
  EnabledList() = default;
  EnabledList(const EnabledList&) = delete;
  EnabledList& operator=(const EnabledList&) = delete;
  // Members still listed (only when the list goes before them) are left unlisted, so they never
  // point into a list that is gone.
  ~EnabledList() {
    for (T* item : items_)
      item->*Slot = -1;
  }

  const std::vector<T*>& items() const { return items_; }
  bool empty() const { return items_.empty(); }
  size_t size() const { return items_.size(); }

  // A member already listed stays where it is.
  void Add(T& item) {
    if (item.*Slot >= 0) {
      CheckSlot(item);
      return;
    }
    item.*Slot = static_cast<int>(items_.size());
    items_.push_back(&item);
  }
  // A member not listed is left alone.
  void Remove(T& item) {
    int& slot = item.*Slot;
    if (slot < 0) return;
    CheckSlot(item);
    items_.erase(items_.begin() + slot);
    for (size_t i = static_cast<size_t>(slot); i < items_.size(); ++i)
      items_[i]->*Slot = static_cast<int>(i);
    slot = -1;
  }

 private:
  // A member's slot must be in range and point back at it; otherwise Remove would erase
  // someone else's entry and leave a dangling pointer in the list.
  void CheckSlot([[maybe_unused]] const T& item) const {
    TF_ASSERT(static_cast<size_t>(item.*Slot) < items_.size(), "enabled-list slot out of range");
    TF_ASSERT(items_[static_cast<size_t>(item.*Slot)] == &item,
              "enabled-list slot does not point back at its member");
  }

  std::vector<T*> items_;
};

}  // namespace tf
