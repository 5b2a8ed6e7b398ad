/*
 * Carries scene objects from creation through cloning, waking and per-frame hooks to deferred
 * destruction. objects_ owns the objects; the hierarchy, the per-frame lists and the walks borrow
 * raw pointers, while the start and destroy queues keep handles that resolve to null once their
 * target is gone. Waking an object calls Awake and OnEnable, puts its components on the update
 * lists and queues Start, which RunStartPhase calls later; Update and FixedUpdate skip a component
 * until it has started. Hooks may re-enter nearly all of this, so state flags are set before a
 * hook is called, and the lists are compacted outside their walks.
 */
#include "engine/scene/Scene.h"

#include <algorithm>
#include <unordered_set>
#include <utility>

#include "core/Assert.h"
#include "core/Log.h"
#include "core/SceneEvent.h"
#include "engine/scene/Context.h"
#include "engine/types/DataContext.h"

namespace tf {

// Shared by all scenes and raised before each cloning, so the first epoch is 1. Clone stamps are
// left on the source objects afterwards; a new epoch makes the old ones stale without a pass to
// clear them.
uint64_t Scene::cloneEpoch_ = 0;

namespace {
// Scene data binds events to named operations of components; run them if the target exists.
void InvokeBoundOperation(const PersistentCall& call) {
  void* p = HandleTable::Get().Resolve(call.target, HandleTable::Kind::Component);
  if (!p) return;
  Component* c = static_cast<Component*>(p);
  const OpDesc* op = c->type().desc.FindOp(call.op);
  if (!op) {
    Log::Error("Operation {0} not found on {1}", call.op, c->name());
    return;
  }
  // The operation takes an untyped pointer. dynamic_cast<void*> yields the start of the most
  // derived object, which can differ from the Component address when a class has several bases.
  op->invoke(dynamic_cast<void*>(c), call.arg);
}

// Instancing maps every handle inside the source tree to its copy.
class CloneRemap final : public CopyContext {
 public:
  explicit CloneRemap(uint64_t epoch) : epoch_(epoch) {}
  HandleId Remap(HandleId id) const override {
    HandleTable& table = HandleTable::Get();
    if (void* o = table.Resolve(id, HandleTable::Kind::Object)) {
      auto* obj = static_cast<SceneObject*>(o);
      // A stamp from an earlier cloning does not count: in epoch 7, an object stamped 6 lies
      // outside the tree being copied, so its own id is kept.
      return obj->CloneEpoch() == epoch_ ? obj->CloneId() : id;
    }
    if (void* c = table.Resolve(id, HandleTable::Kind::Component)) {
      auto* comp = static_cast<Component*>(c);
      return comp->CloneEpoch() == epoch_ ? comp->CloneId() : id;
    }
    // An empty handle, or one whose target is gone, passes through unchanged.
    return id;
  }

 private:
  uint64_t epoch_;
};

// Calls fn on o and every descendant, parents first, over a snapshot of each child list.
template <typename Fn>
void ForTree(SceneObject& o, const Fn& fn) {
  fn(o);
  // The copied pointers are not checked again, so fn must not delete objects. ReleaseObject keeps
  // to this by only marking them and leaving the erasure to its caller.
  std::vector<Transform*> kids = o.transform().children();
  for (Transform* t : kids)
    ForTree(t->object(), fn);
}

// Lets DestroyNow call OnDestroy on each component even if a hook adds another one, which could
// reallocate the object's own list.
std::vector<Component*> Snapshot(const SceneObject& o) {
  std::vector<Component*> out;
  out.reserve(o.components().size());
  for (const auto& c : o.components())
    out.push_back(c.get());
  return out;
}

// Empties c's entry in one per-frame list; the list is compacted outside any walk of it.
void ClearSlot(std::vector<Component*>& list, int& slot, bool& dirty,
               [[maybe_unused]] const Component& c) {
  // A negative slot means "not on this list", so clearing twice does no harm; DestroyComponentNow
  // relies on that.
  if (slot < 0) return;
  TF_ASSERT(static_cast<size_t>(slot) < list.size(), "per-frame list slot out of range");
  TF_ASSERT(list[static_cast<size_t>(slot)] == &c, "per-frame list slot names another component");
  // Blanking the entry instead of erasing it keeps every other component's slot number right and
  // lets a running update loop carry on by index.
  list[static_cast<size_t>(slot)] = nullptr;
  slot = -1;
  dirty = true;
}
}  // namespace

Scene::Scene(bool playing) : playing_(playing) {
  static uint64_t nextSerial = 0;
  serial_ = ++nextSerial;
  SetPersistentCallInvoker(&InvokeBoundOperation);
  walkComponents_.reserve(256);
  walkChildren_.reserve(256);
}

Scene::~Scene() {
  // From here on the activation callbacks return early, so nothing is woken or put to sleep while
  // the scene comes apart. The destructor itself calls neither OnDisable nor OnDestroy.
  tearingDown_ = true;
  for (const auto& o : objects_) {
    for (const auto& c : o->components_)
      routines_.StopAll(*c);
  }
  roots_.clear();
  // Children first, so no object outlives the parent its transform points at. Each depth is
  // measured once: measured in every comparison, a deep scene took seconds to close.
  std::vector<std::pair<int, std::unique_ptr<SceneObject>>> all;
  all.reserve(objects_.size());
  // Only the owning pointers move, not the objects, so the parent links that depth() depends on
  // stay valid throughout this loop.
  for (auto& o : objects_)
    all.emplace_back(o->transform_.depth(), std::move(o));
  // The entries are null after the move; a lookup made from an object's destructor must not meet
  // them.
  objects_.clear();
  std::sort(all.begin(), all.end(), [](const auto& a, const auto& b) { return a.first > b.first; });
  for (auto& [depth, o] : all)
    o->transform_.children_.clear();
  all.clear();
  EndContextOf(*this);
  // The list is taken out of the member first, so a callback that registers another one does not
  // grow the vector being walked. One added that late is not run.
  for (const auto& fn : std::exchange(teardown_, {}))
    fn();
}

bool Scene::Accepts(HandleId id, std::string_view name) const {
  if (Owns(id)) return true;
  TF_ASSERT(Owns(id), "a handle of another scene used on this one");
  Log::Error("Refused {0}: it belongs to another scene", name);
  return false;
}

// --- Creating and instancing ---

SceneObject* Scene::NewObject(std::string name) {
  // The new object is owned at once but is not linked anywhere and not yet live. The caller
  // decides whether it becomes a root or a child and when live_ is set.
  auto* raw = new SceneObject(*this, std::move(name));
  objects_.emplace_back(raw);
  return raw;
}

SceneObject* Scene::CreateObject(std::string name, Transform* parent) {
  if (parent && !Accepts(parent->handle(), parent->name())) return nullptr;
  SceneObject* o = NewObject(std::move(name));
  if (parent) {
    o->transform_.parent_ = parent;
    parent->children_.push_back(&o->transform_);
  } else {
    roots_.push_back(&o->transform_);
  }
  // Linked first, then live, then woken: Awaken returns at once for an object that is not live,
  // and whether it is active depends on its parents.
  o->live_ = true;
  if (playing_ && o->activeInHierarchy()) Awaken(*o);
  return o;
}

SceneObject* Scene::CreateObjectUnactivated(std::string name) {
  // live_ stays false, so the object must be activated before FlushDestroyed next works through a
  // queue: that pass erases every object that is not live.
  SceneObject* o = NewObject(std::move(name));
  roots_.push_back(&o->transform_);
  return o;
}

void Scene::ParentUnactivated(const std::vector<std::pair<SceneObject*, SceneObject*>>& links) {
  if (links.empty()) return;
  // All parents are set before the roots are filtered, since the filter recognises the children by
  // their parent_. The child lists are filled afterwards, in link order.
  for (const auto& [child, parent] : links)
    child->transform_.parent_ = &parent->transform_;
  // Only the children just given a parent have one among the roots.
  std::erase_if(roots_, [](const Transform* t) { return t->parent_ != nullptr; });
  for (const auto& [child, parent] : links) {
    parent->transform_.children_.push_back(&child->transform_);
    child->transform_.MarkWorldDirty();
  }
  ++hierarchyVersion_;
}

Transform& Scene::templateRoot() {
  if (!templateRoot_) {
    // Made on first use and kept out of roots_, so a walk over the roots does not reach the
    // templates.
    templateRoot_ = NewObject("Templates");
    templateRoot_->activeSelf_ = false;  // nothing under it ever wakes
    // Live although it never wakes, because FlushDestroyed would otherwise erase it.
    templateRoot_->live_ = true;
  }
  return templateRoot_->transform_;
}

SceneObject* Scene::CloneTree(const SceneObject& src, uint64_t epoch,
                              std::vector<SceneObject*>& made) {
  // First of two passes: it builds the objects and components and stamps each source with the id
  // of its copy. Fields wait for CopyTreeFields, because a reference may point to a part of the
  // tree that has no copy yet.
  SceneObject* o = NewObject(src.name_);
  made.push_back(o);
  o->layer_ = src.layer_;
  o->activeSelf_ = src.activeSelf_;
  o->templatePath = src.templatePath;
  o->transform_.localPosition_ = src.transform_.localPosition_;
  o->transform_.localRotation_ = src.transform_.localRotation_;
  o->transform_.localScale_ = src.transform_.localScale_;
  src.cloneEpoch_ = epoch;
  src.cloneId_ = o->handle_;
  src.transform_.cloneEpoch_ = epoch;
  src.transform_.cloneId_ = o->transform_.handle_;
  for (const auto& c : src.components_) {
    if (!c->type_->create) {
      Log::Error("Component {0} on {1} cannot be copied", c->type_->name, src.name_);
      // The skipped component gets no stamp for this epoch, so CopyTreeFields passes over it and
      // references to it keep naming the original.
      continue;
    }
    std::unique_ptr<Component> copy = c->type_->create();
    copy->enabled_ = c->enabled_;
    Component* raw = copy.get();
    o->Attach(std::move(copy), *c->type_);  // not live yet: no hooks
    c->cloneEpoch_ = epoch;
    c->cloneId_ = raw->handle_;
  }
  for (Transform* child : src.transform_.children_) {
    SceneObject* cc = CloneTree(child->object(), epoch, made);
    cc->transform_.parent_ = &o->transform_;
    o->transform_.children_.push_back(&cc->transform_);
  }
  return o;
}

void Scene::CopyTreeFields(const SceneObject& src, uint64_t epoch) {
  // Second pass: every stamp is in place now, so a reference to a later sibling or to an ancestor
  // within the tree is translated as well as one to a child.
  CloneRemap remap(epoch);
  for (const auto& c : src.components_) {
    if (c->cloneEpoch_ != epoch) continue;
    auto* dst = static_cast<Component*>(
        HandleTable::Get().Resolve(c->cloneId_, HandleTable::Kind::Component));
    if (!dst) continue;
    c->type_->desc.CopyFields(dynamic_cast<const void*>(c.get()), dynamic_cast<void*>(dst), remap);
  }
  for (Transform* child : src.transform_.children_)
    CopyTreeFields(child->object(), epoch);
}

SceneObject* Scene::Instantiate(const SceneObject& original, Transform* parent) {
  if (&original.scene() != this) {
    Log::Error("Cannot instance {0}: it belongs to another scene", original.name());
    return nullptr;
  }
  if (parent && !Accepts(parent->handle(), parent->name())) return nullptr;
  // Both passes finish before the copy is linked to its parent. A parent inside the original's own
  // tree therefore does not get the copy walked as part of the source.
  const uint64_t epoch = ++cloneEpoch_;
  std::vector<SceneObject*> made;
  SceneObject* root = CloneTree(original, epoch, made);
  CopyTreeFields(original, epoch);
  root->name_ = original.name_ + "(Clone)";
  if (parent) {
    root->transform_.parent_ = parent;
    parent->children_.push_back(&root->transform_);
  } else {
    roots_.push_back(&root->transform_);
    // Without a parent, local and world pose are the same, so the original's world pose is stored
    // as the local one. An original at local x 2 under an unrotated, unscaled parent at x 10 gives
    // a copy at x 12.
    root->transform_.localPosition_ = original.transform_.position();
    root->transform_.localRotation_ = original.transform_.rotation();
    root->transform_.localScale_ = original.transform_.lossyScale();
  }
  // The whole copy becomes live before any hook runs: Awaken skips objects that are not live, and
  // an Awake in the root may already reach for its children.
  for (SceneObject* o : made)
    o->live_ = true;
  if (playing_ && root->activeInHierarchy()) Awaken(*root);
  return root;
}

SceneObject* Scene::Instantiate(const SceneObject& original, Vec3 position, Quat rotation,
                                Transform* parent) {
  SceneObject* root = Instantiate(original, parent);
  // In a playing scene, Awake and OnEnable of an active copy have already run inside the call
  // above, with the pose set there. Start comes later and finds the pose given here.
  if (root) root->transform_.SetPositionAndRotation(position, rotation);
  return root;
}

void Scene::Activate(SceneObject& root) {
  ForTree(root, [](SceneObject& o) { o.live_ = true; });
  if (playing_ && root.activeInHierarchy()) Awaken(root);
}

// --- Activation ---

void Scene::HierarchyActivityChanged(SceneObject& o, bool wasActive) {
  if (!playing_ || !o.live_ || tearingDown_) return;
  // Only a change of the effective state counts. Switching on an object under an inactive parent
  // gives false before and false now, so nothing happens until the parent is switched on.
  const bool now = o.activeInHierarchy();
  if (now && !wasActive) Awaken(o);
  if (!now && wasActive) Sleep(o);
}

// Awaken and Sleep walk a snapshot of each object's components and children, so what a hook adds
// or removes takes effect after the walk. The snapshots of the whole (recursive, re-entrant) walk
// share walkComponents_ / walkChildren_: each call appends its own range, reads it by index (the
// storage may grow under it) and cuts the buffers back to where it started when it returns, so
// a walk reuses the storage of the previous ones.
struct Scene::WalkRange {
  Scene& scene;
  // Where this walk's ranges begin. If an outer walk queued 3 components from index 0, a nested
  // one begins at 3 and cuts the buffer back to 3 when it ends, leaving the outer entries
  // untouched.
  size_t components, children;
  explicit WalkRange(Scene& s)
      : scene(s), components(s.walkComponents_.size()), children(s.walkChildren_.size()) {}
  ~WalkRange() {
    scene.walkComponents_.resize(components);
    scene.walkChildren_.resize(children);
  }
  WalkRange(const WalkRange&) = delete;
  WalkRange& operator=(const WalkRange&) = delete;
  // Appends o's components (its children) to this walk's range; returns where they end.
  size_t QueueComponents(const SceneObject& o) {
    for (const auto& c : o.components())
      scene.walkComponents_.push_back(c.get());
    return scene.walkComponents_.size();
  }
  size_t QueueChildren(const SceneObject& o) {
    const auto& kids = o.transform().children();
    scene.walkChildren_.insert(scene.walkChildren_.end(), kids.begin(), kids.end());
    return scene.walkChildren_.size();
  }
};

void Scene::Awaken(SceneObject& o) {
  if (!o.activeInHierarchy() || !o.live_) return;
  ++lifecycleVersion_;
  WalkRange range(*this);
  for (size_t i = range.components, end = range.QueueComponents(o); i < end; ++i) {
    Component* c = walkComponents_[i];
    if (!o.activeInHierarchy()) return;  // a hook switched it off again
    // A component whose destruction was requested before it ever woke gets no Awake; one that has
    // woken carries on as usual until the flush.
    if (c->destroyRequested_ && !c->awoken_) continue;
    if (!c->awoken_) {
      // Set before the hook, so a re-entrant walk started from Awake does not call Awake a second
      // time.
      c->awoken_ = true;
      c->Awake();
    }
    if (c->enabled_ && o.activeInHierarchy()) EnableComponent(*c);
  }
  for (size_t i = range.children, end = range.QueueChildren(o); i < end; ++i) {
    Transform* t = walkChildren_[i];
    // A hook may have moved the child elsewhere or switched it off since the snapshot was taken,
    // so both are checked again.
    if (t->parent_ == &o.transform_ && t->object_->activeSelf_) Awaken(*t->object_);
  }
}

void Scene::Sleep(SceneObject& o) {
  ++lifecycleVersion_;
  WalkRange range(*this);
  for (size_t i = range.components, end = range.QueueComponents(o); i < end; ++i) {
    Component* c = walkComponents_[i];
    // Components that never woke or are disabled have no OnEnable to balance, but their routines
    // are still stopped below.
    if (c->awoken_ && c->enabled_) DisableComponent(*c);
    routines_.StopAll(*c);
  }
  for (size_t i = range.children, end = range.QueueChildren(o); i < end; ++i) {
    Transform* t = walkChildren_[i];
    // A child with activeSelf_ off was already inactive before this change, so its subtree is left
    // alone.
    if (t->parent_ == &o.transform_ && t->object_->activeSelf_) Sleep(*t->object_);
  }
}

void Scene::EnableComponent(Component& c) {
  if (c.type_->hasUpdate && c.updateSlot_ < 0) {
    c.updateSlot_ = static_cast<int>(updateList_.size());
    updateList_.push_back(&c);
  }
  if (c.type_->hasFixedUpdate && c.fixedSlot_ < 0) {
    c.fixedSlot_ = static_cast<int>(fixedList_.size());
    fixedList_.push_back(&c);
  }
  // Start runs once in a component's life. The queue holds the handle, not the pointer, so a
  // component destroyed while waiting simply fails to resolve.
  if (!c.started_ && !c.startQueued_) {
    c.startQueued_ = true;
    startQueue_.push_back(c.handle_);
  }
  // Called after the lists are joined, so a hook that disables its own component finds the slots
  // to clear.
  c.OnEnable();
}

void Scene::DisableComponent(Component& c) {
  Unschedule(c);
  c.OnDisable();
}

void Scene::Unschedule(Component& c) {
  ClearSlot(updateList_, c.updateSlot_, updateDirty_, c);
  ClearSlot(fixedList_, c.fixedSlot_, fixedDirty_, c);
}

void Scene::ComponentEnabledChanged(Component& c) {
  // A component that has not woken needs nothing here: Awaken reads enabled_ when its turn comes.
  if (!playing_ || tearingDown_ || !c.object_->live_ || !c.awoken_ ||
      !c.object_->activeInHierarchy())
    return;
  if (c.enabled_) {
    EnableComponent(c);
  } else {
    DisableComponent(c);
  }
}

void Scene::ComponentAdded(Component& c) {
  SceneObject& o = *c.object_;
  // On an inactive or not yet live object the component just waits; Awaken picks it up with the
  // others.
  if (!playing_ || tearingDown_ || !o.live_ || !o.activeInHierarchy()) return;
  ++lifecycleVersion_;
  c.awoken_ = true;
  c.Awake();
  if (c.enabled_ && o.activeInHierarchy()) EnableComponent(c);
}

// --- Frame phases ---

void Scene::RunStartPhase() {
  // The batch and its sorted list borrow the scene's scratch storage (a nested call, were there
  // one, would find it lent out and use its own), so a frame that starts components does not
  // allocate once the storage has grown.
  std::vector<HandleId> batch;
  std::vector<std::pair<uint64_t, Component*>> due;
  batch.swap(startBatchScratch_);
  due.swap(startDueScratch_);
  // A Start hook may create or enable more components. Those join the queue and are started by
  // another round in the same call.
  while (!startQueue_.empty()) {
    batch.clear();
    // The queue receives the emptied batch storage in exchange, so hooks can append to it while
    // this batch is being worked through.
    batch.swap(startQueue_);
    due.clear();
    due.reserve(batch.size());
    for (HandleId id : batch) {
      auto* c =
          static_cast<Component*>(HandleTable::Get().Resolve(id, HandleTable::Kind::Component));
      if (!c) continue;
      c->startQueued_ = false;
      // Sorted on depth, then place in the batch: ancestors before descendants, otherwise in
      // the order they became active (a plain sort on that key: std::stable_sort would take a
      // temporary buffer).
      const uint64_t depth = static_cast<uint64_t>(c->object_->transform_.depth());
      // Depth fills the upper 32 bits and the place in the batch the lower ones. The third entry
      // (place 2) at depth 2 gets 2 * 4294967296 + 2 = 8589934594, which sorts after everything at
      // depth 1.
      due.emplace_back(depth << 32 | static_cast<uint32_t>(due.size()), c);
    }
    std::sort(due.begin(), due.end(),
              [](const auto& a, const auto& b) { return a.first < b.first; });
    for (const auto& entry : due) {
      Component* c = entry.second;
      // A component switched off since it was queued is dropped here; with startQueued_ cleared,
      // its next enabling queues it again. The started_ check covers one that an earlier Start
      // switched off and on, which is then queued twice.
      if (c->started_ || !c->isActiveAndEnabled()) continue;
      c->started_ = true;
      c->Start();
    }
  }
  batch.clear();
  due.clear();
  startBatchScratch_.swap(batch);
  startDueScratch_.swap(due);
}

void Scene::Compact(std::vector<Component*>& list, bool fixed) {
  size_t out = 0;
  for (Component* c : list) {
    if (!c) continue;
    (fixed ? c->fixedSlot_ : c->updateSlot_) = static_cast<int>(out);
    list[out++] = c;
  }
  list.resize(out);
}

void Scene::RunUpdate() {
  if (updateDirty_) {
    Compact(updateList_, false);
    updateDirty_ = false;
  }
  // The count is fixed up front: components enabled by an Update are appended behind it and wait
  // for the next call. Access is by index because such an append may reallocate the list.
  const size_t n = updateList_.size();
  for (size_t i = 0; i < n; ++i) {
    Component* c = updateList_[i];
    // The entry is null if an earlier hook in this walk disabled the component.
    if (c && c->started_) c->Update();
  }
  if (updateDirty_) {
    Compact(updateList_, false);
    updateDirty_ = false;
  }
}

void Scene::RunFixedUpdate() {
  if (fixedDirty_) {
    Compact(fixedList_, true);
    fixedDirty_ = false;
  }
  const size_t n = fixedList_.size();
  for (size_t i = 0; i < n; ++i) {
    // Read afresh at each step, as a FixedUpdate may blank entries further on or append new ones.
    Component* c = fixedList_[i];
    if (c && c->started_) c->FixedUpdate();
  }
  if (fixedDirty_) {
    Compact(fixedList_, true);
    fixedDirty_ = false;
  }
}

// --- Destroying ---

void Scene::Destroy(SceneObject* o) {
  if (!o || !Accepts(o->handle_, o->name()) || o->destroyRequested_ || o == templateRoot_) return;
  o->destroyRequested_ = true;
  // Queued by handle, so an object that goes with its ancestor in the same flush no longer
  // resolves and is passed over.
  destroyQueue_.push_back(o->handle_);
}

void Scene::Destroy(Component* c) {
  if (!c || !Accepts(c->handle_, c->name()) || c->destroyRequested_) return;
  // The transform is a member of its object, not a separately owned component, so it cannot go
  // alone. The check precedes the mark, leaving the transform unmarked.
  if (c == &c->object_->transform_) {
    Log::Error("A Transform cannot be destroyed; destroy {0} instead", c->name());
    return;
  }
  c->destroyRequested_ = true;
  destroyQueue_.push_back(c->handle_);
}

void Scene::FlushDestroyed() {
  // Hooks run here may ask for more destruction; keep going until nothing is left.
  while (!destroyQueue_.empty()) {
    std::vector<HandleId> batch = std::move(destroyQueue_);
    // A moved-from vector has unspecified contents; clearing it gives the hooks below an empty
    // queue to add to.
    destroyQueue_.clear();
    for (HandleId id : batch) {
      HandleTable& table = HandleTable::Get();
      if (void* o = table.Resolve(id, HandleTable::Kind::Object)) {
        DestroyNow(*static_cast<SceneObject*>(o));
      } else if (void* c = table.Resolve(id, HandleTable::Kind::Component)) {
        DestroyComponentNow(*static_cast<Component*>(c));
      }
    }
    // Memory is freed only after the whole batch, so pointers held by the hook walks above stay
    // valid until then.
    std::erase_if(objects_, [](const std::unique_ptr<SceneObject>& o) { return !o->live_; });
  }
}

void Scene::DestroyNow(SceneObject& o) {
  if (!o.live_) return;
  // OnDisable reaches the active part of the tree first, then OnDestroy goes to every component
  // that ever woke, even on objects inactive by now, and only then are the handles freed.
  if (playing_ && o.activeInHierarchy()) Sleep(o);
  if (playing_) {
    ForTree(o, [](SceneObject& x) {
      for (Component* c : Snapshot(x))
        if (c->awoken_ && c != &x.transform_) c->OnDestroy();
    });
  }
  ReleaseObject(o);
}

void Scene::ReleaseObject(SceneObject& o) {
  // Off the hierarchy first, so nothing walks into the released subtree.
  o.transform_.LeaveSiblings();
  o.transform_.parent_ = nullptr;
  ForTree(o, [this](SceneObject& x) {
    for (const auto& c : x.components_) {
      routines_.StopAll(*c);
      Unschedule(*c);
      // From here every Ref to the component reads as empty, although its memory lasts until the
      // caller erases the object.
      HandleTable::Get().Free(c->handle_);
      c->handle_ = {};
    }
    HandleTable::Get().Free(x.transform_.handle_);
    x.transform_.handle_ = {};
    HandleTable::Get().Free(x.handle_);
    // The empty handle also marks the object as released, which DestroyImmediateUnchecked checks
    // when a listed object went with its ancestor.
    x.handle_ = {};
    x.live_ = false;  // erased from objects_ by the caller
  });
}

void Scene::DestroyComponentNow(Component& c) {
  SceneObject& o = *c.object_;
  ++lifecycleVersion_;
  if (playing_ && c.awoken_) {
    if (c.enabled_ && o.activeInHierarchy()) DisableComponent(c);
    c.OnDestroy();
  }
  // Repeated after the hooks, since OnDisable or OnDestroy may have started a routine or put the
  // component back on a list that would keep its pointer.
  routines_.StopAll(c);
  Unschedule(c);
  // Erasing the owning pointer deletes c, so nothing may touch it after this.
  std::erase_if(o.components_, [&](const std::unique_ptr<Component>& p) { return p.get() == &c; });
}

void Scene::DestroyImmediateUnchecked(SceneObject* o) {
  DestroyImmediateUnchecked(std::vector<SceneObject*>{o});
}

void Scene::DestroyImmediateUnchecked(const std::vector<SceneObject*>& list) {
  // Only these subtrees go: other objects the loader is still building are not live either.
  std::unordered_set<const SceneObject*> released;
  for (SceneObject* o : list) {
    if (!o || !o->handle_) continue;  // released with an ancestor listed before it
    ForTree(*o, [&](SceneObject& x) { released.insert(&x); });
    // The objects are only marked here; their memory stays until the erase below, so a descendant
    // listed later can still be examined.
    ReleaseObject(*o);
  }
  if (released.empty()) return;
  std::erase_if(objects_,
                [&](const std::unique_ptr<SceneObject>& x) { return released.count(x.get()) > 0; });
}

// --- Finding ---

SceneObject* Scene::Find(std::string_view path) const {
  // "Tank/Turret" splits into head "Tank" and rest "Turret". Without a slash the head is the whole
  // path.
  const size_t slash = path.find('/');
  const std::string_view head = path.substr(0, slash);
  // The head may match an object at any depth, not just a root. If one match has no active object
  // at the rest of the path, the search goes on to the next object of that name.
  for (const auto& o : objects_) {
    if (!o->live_ || !o->activeInHierarchy() || o->name_ != head) continue;
    if (slash == std::string_view::npos) return o.get();
    if (Transform* t = o->transform_.Find(path.substr(slash + 1))) {
      if (t->object().activeInHierarchy()) return &t->object();
    }
  }
  return nullptr;
}

std::vector<SceneObject*> Scene::AllObjects() const {
  std::vector<SceneObject*> out;
  // Inactive objects are included, and of the templates only the hidden root itself is left out.
  for (const auto& o : objects_)
    if (o->live_ && o.get() != templateRoot_) out.push_back(o.get());
  return out;
}

}  // namespace tf
