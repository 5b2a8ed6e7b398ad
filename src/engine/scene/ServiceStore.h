#pragma once
// ServiceStore: the state that services layered above the scene layer keep, owned by whoever the
// state is about, so nothing of one run leaks into the next and nothing outlives its owner. One
// kind of store serves both owners:
// - the engine's (Engine::services()): this run's input system and pointer dispatch, its render
//   device binding, its assets;
// - each scene's (Scene::services()): its physics world, camera list, screen size, random
//   numbers, render lists, interface registry and event system.
//
// A service is any default-constructible type, made on first use. The scene destroys its services
// after its objects, so components that unregister themselves when destroyed still find them.
// Looking a service up is a short walk over the few made so far: it allocates nothing.
#include <memory>
#include <vector>

namespace tf {

class ServiceStore {
 public:
  ServiceStore() = default;
  ServiceStore(const ServiceStore&) = delete;
  ServiceStore& operator=(const ServiceStore&) = delete;
  // Services go in the reverse order they were made.
  ~ServiceStore() {
    while (!entries_.empty())
      entries_.pop_back();
  }

  // The store's T, made now if it has none.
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
  // The store's T, or null when none has been made (asking makes none).
  template <typename T>
  T* Find() const {
    const void* key = &kKey<T>;
    for (const Entry& e : entries_)
      if (e.key == key) return static_cast<T*>(e.service.get());
    return nullptr;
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
