#pragma once
// SceneServices: the state that services layered above the scene keep for one scene (its physics
// world, its camera list, its screen size, its random numbers), owned by the scene so that
// nothing of one run leaks into the next and nothing outlives the scene it was about.
//
// A service is any default-constructible type, made on first use. The scene destroys its services
// after its objects, so components that unregister themselves when destroyed still find them.
// Looking a service up is a short walk over the few made so far: it allocates nothing.
#include <memory>
#include <vector>

namespace tf {

class SceneServices {
 public:
  SceneServices() = default;
  SceneServices(const SceneServices&) = delete;
  SceneServices& operator=(const SceneServices&) = delete;
  // Services go in the reverse order they were made.
  ~SceneServices() {
    while (!entries_.empty())
      entries_.pop_back();
  }

  template <typename T>
  T& Get() {
    const void* key = &kKey<T>;
    for (const Entry& e : entries_)
      if (e.key == key) return *static_cast<T*>(e.service.get());
    auto made = std::make_unique<T>();
    T& service = *made;
    entries_.push_back(Entry{key, Holder(made.release(), &Delete<T>)});
    return service;
  }

 private:
  using Holder = std::unique_ptr<void, void (*)(void*)>;
  struct Entry {
    const void* key;
    Holder service;
  };
  // One address per service type, the same in every translation unit.
  template <typename T>
  static inline char kKey = 0;  // writable, so no build ever merges two of them
  template <typename T>
  static void Delete(void* p) {
    delete static_cast<T*>(p);
  }

  std::vector<Entry> entries_;
};

}  // namespace tf
