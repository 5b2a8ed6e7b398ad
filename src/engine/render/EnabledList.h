#pragma once
// EnabledList: the enabled members of one kind (renderers, lights, particle systems), in the
// order they were enabled, which is the draw order within a render queue. Each member keeps
// its own index in the list (the Slot member), so leaving it costs no search.
#include <vector>

namespace tf {

template <typename T, int T::*Slot>
class EnabledList {
 public:
  static std::vector<T*>& Items() {
    static auto* list = new std::vector<T*>();  // outlives every member
    return *list;
  }
  static void Add(T& item) {
    if (item.*Slot >= 0) return;
    item.*Slot = static_cast<int>(Items().size());
    Items().push_back(&item);
  }
  static void Remove(T& item) {
    int& slot = item.*Slot;
    if (slot < 0) return;
    auto& list = Items();
    list.erase(list.begin() + slot);
    for (size_t i = static_cast<size_t>(slot); i < list.size(); ++i)
      list[i]->*Slot = static_cast<int>(i);
    slot = -1;
  }
};

}  // namespace tf
