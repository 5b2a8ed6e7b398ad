#pragma once
// EnabledList: the enabled members of one kind (renderers, lights, particle systems), in the
// order they were enabled, which is the draw order within a render queue. Each member keeps
// its own index in the list (the Slot member), so leaving it costs no search.
#include <cstddef>
#include <vector>

#include "core/Assert.h"

namespace tf {

template <typename T, int T::*Slot>
class EnabledList {
 public:
  static std::vector<T*>& Items() {
    static auto* list = new std::vector<T*>();  // outlives every member
    return *list;
  }
  static void Add(T& item) {
    if (item.*Slot >= 0) {
      CheckSlot(item);
      return;
    }
    item.*Slot = static_cast<int>(Items().size());
    Items().push_back(&item);
  }
  static void Remove(T& item) {
    int& slot = item.*Slot;
    if (slot < 0) return;
    CheckSlot(item);
    auto& list = Items();
    list.erase(list.begin() + slot);
    for (size_t i = static_cast<size_t>(slot); i < list.size(); ++i)
      list[i]->*Slot = static_cast<int>(i);
    slot = -1;
  }

 private:
  // A member's slot must be in range and point back at it; otherwise Remove would erase
  // someone else's entry and leave a dangling pointer in the list.
  static void CheckSlot([[maybe_unused]] const T& item) {
    TF_ASSERT(static_cast<size_t>(item.*Slot) < Items().size(), "enabled-list slot out of range");
    TF_ASSERT(Items()[static_cast<size_t>(item.*Slot)] == &item,
              "enabled-list slot does not point back at its member");
  }
};

}  // namespace tf
