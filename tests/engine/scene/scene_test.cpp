// Scene objects, components and their hooks as game code observes them.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "core/Log.h"
#include "engine/data/TypeBuilder.h"
#include "engine/loop/Engine.h"

namespace tf {
namespace {

// Takes scene objects through creation, activation, frames and destruction, and compares the exact
// order in which their components' hooks arrive. HookProbe appends to this shared list and the
// fixture's Take hands it over and empties it, so a check sees just the hooks since the previous
// Take. The list outlives each test, which is why SetUp clears it. Activation changes send their
// hooks inside the call, Start waits for the next frame, and destruction waits for the end of the
// frame. The remaining tests cover handles, instancing, searches and parenting.
std::vector<std::string> gHooks;

// Writes each hook it receives as "<object>.<hook>".
struct HookProbe : Component {
  void Awake() override { gHooks.push_back(name() + ".Awake"); }
  void OnEnable() override { gHooks.push_back(name() + ".OnEnable"); }
  void Start() override { gHooks.push_back(name() + ".Start"); }
  void Update() override { gHooks.push_back(name() + ".Update"); }
  void FixedUpdate() override { gHooks.push_back(name() + ".FixedUpdate"); }
  void OnDisable() override { gHooks.push_back(name() + ".OnDisable"); }
  void OnDestroy() override { gHooks.push_back(name() + ".OnDestroy"); }
};

// Holds one reference to an object and one to a component, so that the instancing test can check
// the remapping of both kinds.
struct Linker : Component {
  Ref<SceneObject> target;
  Ref<Linker> peer;
  int value = 0;
  static void Describe(TypeBuilder<Linker>& b) {
    b.Field("target", &Linker::target).Field("peer", &Linker::peer).Field("value", &Linker::value);
  }
};

class SceneTest : public ::testing::Test {
 protected:
  void SetUp() override { gHooks.clear(); }
  std::vector<std::string> Take() { return std::exchange(gHooks, {}); }
  using V = std::vector<std::string>;
  // A frame as long as the fixed step gives exactly one FixedUpdate per frame. At the default rate
  // six frames hold only five steps, so some frame would lack one and the expected lists would not
  // repeat.
  static EngineConfig OneFixedStepPerFrame() {
    EngineConfig c;
    c.fixedFrameDelta = 0.02;
    return c;
  }
  Engine engine{OneFixedStepPerFrame()};
  Scene& scene = engine.scene();
};

TEST_F(SceneTest, HooksRunInOrderAndFirstFrameComesBeforeAnyUpdate) {
  SceneObject* a = scene.CreateObject("A");
  a->AddComponent<HookProbe>();
  EXPECT_EQ(Take(), (V{"A.Awake", "A.OnEnable"}));
  engine.Step();
  EXPECT_EQ(Take(), (V{"A.Start", "A.FixedUpdate", "A.Update"}));
  engine.Step();
  EXPECT_EQ(Take(), (V{"A.FixedUpdate", "A.Update"}));
  a->SetActive(false);
  EXPECT_EQ(Take(), (V{"A.OnDisable"}));
  engine.Step();
  EXPECT_TRUE(Take().empty());
  a->SetActive(true);
  EXPECT_EQ(Take(), (V{"A.OnEnable"}));  // created and started only once
  scene.Destroy(a);
  EXPECT_TRUE(Take().empty()) << "destruction waits for the end of the frame";
  engine.Step();
  // The object still gets its full frame of updates after the request; the closing hooks follow at
  // the end of that frame.
  EXPECT_EQ(Take(), (V{"A.FixedUpdate", "A.Update", "A.OnDisable", "A.OnDestroy"}));
}

TEST_F(SceneTest, CreatedHookIsDeferredUntilTheObjectIsFirstActive) {
  SceneObject* parent = scene.CreateObject("P");
  parent->SetActive(false);
  // The child's own active flag is on; it is inactive only through its parent, and that is enough
  // to hold back Awake.
  SceneObject* child = scene.CreateObject("C", &parent->transform());
  child->AddComponent<HookProbe>();
  engine.Run(3);
  EXPECT_TRUE(Take().empty());
  scene.Destroy(parent);  // never active: never created, so never destroyed either
  engine.Step();
  EXPECT_TRUE(Take().empty());

  SceneObject* late = scene.CreateObject("L");
  late->SetActive(false);
  late->AddComponent<HookProbe>();
  // The component was added while the object was inactive, so both hooks arrive inside this call.
  late->SetActive(true);
  EXPECT_EQ(Take(), (V{"L.Awake", "L.OnEnable"}));
}

// While it wakes: throws away a component of its own object not yet woken, adds one, and wakes
// another tree from inside the walk of its own.
struct WakeMeddler : Component {
  Ref<Component> doomed;
  Ref<SceneObject> other;
  void Awake() override {
    gHooks.push_back(name() + ".MeddlerAwake");
    // Awake is sent once in a component's life, so the later second wake neither destroys nor adds
    // anything again.
    scene().Destroy(doomed.get());
    object().AddComponent<HookProbe>();
  }
  void OnEnable() override {
    gHooks.push_back(name() + ".MeddlerEnable");
    // This starts a second walk while the first is under way, so the walk must not rely on state
    // that a nested one would overwrite. On the second wake the other tree is already active and
    // sends no hooks.
    if (other) other->SetActive(true);
  }
};

TEST_F(SceneTest, WakingATreeSurvivesHooksThatChangeItAndWakeAnotherTree) {
  SceneObject* other = scene.CreateObject("O");
  other->SetActive(false);
  for (const char* name : {"O1", "O2"})
    scene.CreateObject(name, &other->transform())->AddComponent<HookProbe>();
  SceneObject* root = scene.CreateObject("R");
  root->SetActive(false);
  auto* meddler = root->AddComponent<WakeMeddler>();
  // Added after the meddler, so its turn to wake has not come when the meddler's Awake destroys
  // it.
  meddler->doomed = root->AddComponent<HookProbe>();
  meddler->other = other;
  for (const char* name : {"C1", "C2", "C3"})
    scene.CreateObject(name, &root->transform())->AddComponent<HookProbe>();
  Take();

  root->SetActive(true);
  // The probe added inside Awake wakes within the AddComponent call, which puts R.Awake and
  // R.OnEnable ahead of R.MeddlerEnable.
  EXPECT_EQ(Take(), (V{"R.MeddlerAwake", "R.Awake", "R.OnEnable", "R.MeddlerEnable", "O1.Awake",
                       "O1.OnEnable", "O2.Awake", "O2.OnEnable", "C1.Awake", "C1.OnEnable",
                       "C2.Awake", "C2.OnEnable", "C3.Awake", "C3.OnEnable"}))
      << "the component thrown away before it woke never wakes, the one added wakes once, and "
         "the walk goes on over every child after the nested one";
  engine.Step();
  V hooks = Take();
  // The frame's FixedUpdate and Update hooks follow the six Starts and are cut off here. The min
  // keeps resize from padding a shorter list with empty strings.
  hooks.resize(std::min<size_t>(hooks.size(), 6));
  // R is a root and comes first. The other five are all one level down, so wake order decides, and
  // the nested walk woke O1 and O2 before C1.
  EXPECT_EQ(hooks, (V{"R.Start", "O1.Start", "O2.Start", "C1.Start", "C2.Start", "C3.Start"}))
      << "ancestors first, then in the order they woke";

  // Sleeping walks the same way, and the next wake finds every child again.
  root->SetActive(false);
  // O1 and O2 are absent because their tree is not under R and stays awake.
  EXPECT_EQ(Take(), (V{"R.OnDisable", "C1.OnDisable", "C2.OnDisable", "C3.OnDisable"}));
  root->SetActive(true);
  // Now both components of R exist from the start, so they are enabled in the order they were
  // added: the meddler first, then the probe.
  EXPECT_EQ(Take(),
            (V{"R.MeddlerEnable", "R.OnEnable", "C1.OnEnable", "C2.OnEnable", "C3.OnEnable"}));
}

TEST_F(SceneTest, FirstFrameHooksRunAncestorsFirst) {
  SceneObject* root = scene.CreateObject("Root");
  root->SetActive(false);
  SceneObject* mid = scene.CreateObject("Mid", &root->transform());
  SceneObject* leaf = scene.CreateObject("Leaf", &mid->transform());
  // With the probes added in reverse order of depth, a Start order that followed adding would put
  // Leaf first and fail the check.
  leaf->AddComponent<HookProbe>();  // added first, deepest
  mid->AddComponent<HookProbe>();
  root->AddComponent<HookProbe>();
  root->SetActive(true);
  Take();
  engine.Step();
  V hooks = Take();
  // All three Starts come before any probe's FixedUpdate, so the first three entries are enough.
  V starts(hooks.begin(), hooks.begin() + 3);
  EXPECT_EQ(starts, (V{"Root.Start", "Mid.Start", "Leaf.Start"}));
}

TEST_F(SceneTest, DisabledComponentGetsNoUpdateButIsCreated) {
  SceneObject* a = scene.CreateObject("A");
  a->SetActive(false);
  auto* probe = a->AddComponent<HookProbe>();
  probe->SetEnabled(false);
  a->SetActive(true);
  // Awake depends on the object being active, while OnEnable and Start also need the component to
  // be enabled.
  EXPECT_EQ(Take(), (V{"A.Awake"}));
  engine.Step();
  EXPECT_TRUE(Take().empty());
  // OnEnable is sent here, inside the call, and Start follows in the next frame; the single Take
  // below collects both.
  probe->SetEnabled(true);
  engine.Step();
  EXPECT_EQ(Take(), (V{"A.OnEnable", "A.Start", "A.FixedUpdate", "A.Update"}));
}

TEST_F(SceneTest, DestructionHappensAtTheEndOfTheFrameAndEmptiesHandles) {
  SceneObject* parent = scene.CreateObject("Parent");
  SceneObject* child = scene.CreateObject("Child", &parent->transform());
  auto* probe = child->AddComponent<HookProbe>();
  Ref<SceneObject> parentRef = parent, childRef = child;
  Ref<HookProbe> probeRef = probe;

  bool seenAfterRequest = false;
  struct Watcher : Component {
    Ref<SceneObject> watched;
    bool* seen = nullptr;
    // The flag is overwritten in every Update, so its value after the second step comes from the
    // frame that followed the destroy request, not from the first frame.
    void Update() override { *seen = static_cast<bool>(watched); }
  };
  auto* watcher = scene.CreateObject("Watcher")->AddComponent<Watcher>();
  watcher->watched = child;
  watcher->seen = &seenAfterRequest;
  engine.Step();

  scene.Destroy(parent);
  EXPECT_TRUE(parentRef && childRef && probeRef);
  EXPECT_TRUE(parent->destroyRequested());
  engine.Step();
  EXPECT_TRUE(seenAfterRequest) << "code later in the frame still sees the object";
  EXPECT_FALSE(parentRef);
  EXPECT_FALSE(childRef) << "children go with their parent";
  EXPECT_FALSE(probeRef);
  EXPECT_EQ(scene.Find("Child"), nullptr);
  // Only the watcher's object is left at the top level.
  EXPECT_EQ(scene.roots().size(), 1u);
}

TEST_F(SceneTest, StaleHandleNeverReachesANewObjectInTheSameSlot) {
  Ref<SceneObject> old = scene.CreateObject("Old");
  scene.Destroy(old.get());
  engine.Step();
  SceneObject* fresh = scene.CreateObject("Fresh");
  // The freed slot is used again, so the index alone cannot tell the two objects apart; the old
  // handle must stay empty all the same.
  EXPECT_EQ(old.id().index, Ref<SceneObject>(fresh).id().index);
  EXPECT_FALSE(old);
}

TEST_F(SceneTest, DestroyingAComponentKeepsTheObject) {
  SceneObject* a = scene.CreateObject("A");
  auto* probe = a->AddComponent<HookProbe>();
  Ref<HookProbe> ref = probe;
  engine.Step();
  Take();
  scene.Destroy(probe);
  engine.Step();
  // A component destroyed on its own follows the same timing as a whole object: one last frame of
  // updates, then the closing hooks.
  EXPECT_EQ(Take(), (V{"A.FixedUpdate", "A.Update", "A.OnDisable", "A.OnDestroy"}));
  EXPECT_FALSE(ref);
  EXPECT_EQ(a->GetComponent<HookProbe>(), nullptr);
  EXPECT_EQ(scene.Find("A"), a);
}

TEST_F(SceneTest, ObjectsDestroyedDuringDestructionHooksGoInTheSameFrame) {
  struct Chain : Component {
    Ref<SceneObject> next;
    void OnDestroy() override {
      // This request arrives while the end-of-frame destruction is already running, so that work
      // has to pick up new requests until none are left; otherwise B would survive the single Step
      // below.
      if (next) scene().Destroy(next.get());
    }
  };
  SceneObject* a = scene.CreateObject("A");
  SceneObject* b = scene.CreateObject("B");
  a->AddComponent<Chain>()->next = b;
  Ref<SceneObject> bRef = b;
  scene.Destroy(a);
  engine.Step();
  EXPECT_FALSE(bRef);
}

TEST_F(SceneTest, InstancingCopiesTheTreeAndRemapsInternalReferences) {
  SceneObject* outside = scene.CreateObject("Outside");
  SceneObject* root = scene.CreateObject("Toy");
  SceneObject* wheel = scene.CreateObject("Wheel", &root->transform());
  wheel->transform().SetLocalPosition({1, 2, 3});
  wheel->SetLayer(8);
  auto* rootLink = root->AddComponent<Linker>();
  auto* wheelLink = wheel->AddComponent<Linker>();
  rootLink->target = wheel;
  rootLink->peer = wheelLink;
  rootLink->value = 7;
  // The one reference that leaves the copied tree; the other three point inside it and must be
  // redirected to the copies.
  wheelLink->target = outside;
  wheelLink->peer = rootLink;

  SceneObject* copy = scene.Instantiate(*root);
  ASSERT_NE(copy, nullptr);
  // Only the root of the copy gets the suffix; the wheel below keeps its plain name.
  EXPECT_EQ(copy->name(), "Toy(Clone)");
  ASSERT_EQ(copy->transform().childCount(), 1);
  SceneObject* copyWheel = &copy->transform().GetChild(0)->object();
  EXPECT_EQ(copyWheel->name(), "Wheel");
  EXPECT_EQ(copyWheel->layer(), 8);
  EXPECT_EQ(copyWheel->transform().localPosition(), Vec3(1, 2, 3));

  auto* copyLink = copy->GetComponent<Linker>();
  auto* copyWheelLink = copyWheel->GetComponent<Linker>();
  EXPECT_EQ(copyLink->value, 7);
  EXPECT_EQ(copyLink->target.get(), copyWheel);
  EXPECT_EQ(copyLink->peer.get(), copyWheelLink);
  EXPECT_EQ(copyWheelLink->peer.get(), copyLink);
  EXPECT_EQ(copyWheelLink->target.get(), outside) << "references outside the tree are kept";
  EXPECT_EQ(rootLink->target.get(), wheel) << "the original is untouched";
}

TEST_F(SceneTest, InstancingAnInactiveTemplateWakesOnlyTheActiveCopy) {
  SceneObject* holder = scene.CreateObject("Holder");
  holder->SetActive(false);
  SceneObject* tmpl = scene.CreateObject("Pin", &holder->transform());
  tmpl->AddComponent<HookProbe>();
  EXPECT_TRUE(Take().empty());
  // The template is inactive only because of its holder. The copy does not go under that holder,
  // so it is active and wakes inside this call, while the template stays asleep.
  SceneObject* copy = scene.Instantiate(*tmpl);
  EXPECT_EQ(Take(), (V{"Pin(Clone).Awake", "Pin(Clone).OnEnable"}));
  EXPECT_TRUE(copy->activeInHierarchy());
}

TEST_F(SceneTest, FindingComponents) {
  SceneObject* root = scene.CreateObject("Root");
  SceneObject* a = scene.CreateObject("A", &root->transform());
  SceneObject* a1 = scene.CreateObject("A1", &a->transform());
  SceneObject* b = scene.CreateObject("B", &root->transform());
  auto* onA1 = a1->AddComponent<Linker>();
  auto* onB = b->AddComponent<Linker>();
  // Under Root, A comes before B, and A's subtree is searched before moving on, so the component
  // on A1 is found first.
  EXPECT_EQ(root->GetComponentInChildren<Linker>(), onA1) << "depth first";
  // A1 keeps its own active flag but becomes inactive through A, which drops its component from
  // the searches that skip inactive objects.
  a->SetActive(false);
  EXPECT_EQ(root->GetComponentInChildren<Linker>(), onB) << "inactive objects are skipped";
  EXPECT_EQ(root->GetComponentInChildren<Linker>(true), onA1);
  EXPECT_EQ(root->GetComponentsInChildren<Linker>().size(), 1u);
  EXPECT_EQ(root->GetComponentsInChildren<Linker>(true).size(), 2u);
  EXPECT_EQ(scene.FindObjectOfType<Linker>(), onB);
  // The upward search begins with the object itself, so A1 finds its own transform and not that of
  // A.
  EXPECT_EQ(a1->GetComponentInParent<Transform>(), &a1->transform());
  EXPECT_EQ(scene.Find("Root/B"), b);
  EXPECT_EQ(scene.Find("A1"), nullptr);
  // This path is relative to the transform it is called on, and it reaches A1 even though A is
  // inactive.
  EXPECT_EQ(&onA1->transform(), root->transform().Find("A/A1"));
}

TEST_F(SceneTest, ComponentsAddedDuringUpdateStartNextFrame) {
  struct Spawner : Component {
    bool done = false;
    void Update() override {
      // Without this guard the second frame would spawn another object, whose hooks would end up
      // in the second list.
      if (done) return;
      done = true;
      scene().CreateObject("Spawned")->AddComponent<HookProbe>();
    }
  };
  scene.CreateObject("S")->AddComponent<Spawner>();
  engine.Step();
  // The new object wakes at once, in the middle of the frame, but gets no Start or updates until
  // the next one.
  EXPECT_EQ(Take(), (V{"Spawned.Awake", "Spawned.OnEnable"}));
  engine.Step();
  EXPECT_EQ(Take(), (V{"Spawned.Start", "Spawned.FixedUpdate", "Spawned.Update"}));
}

TEST_F(SceneTest, ReparentingUnderAnInactiveParentDeactivates) {
  SceneObject* off = scene.CreateObject("Off");
  off->SetActive(false);
  SceneObject* a = scene.CreateObject("A");
  a->AddComponent<HookProbe>();
  Take();
  a->transform().SetParent(&off->transform());
  EXPECT_EQ(Take(), (V{"A.OnDisable"}));
  a->transform().SetParent(nullptr);
  // Reparenting never touched A's own active flag, so leaving the inactive parent enables it
  // again, without a second Awake.
  EXPECT_EQ(Take(), (V{"A.OnEnable"}));
}

TEST_F(SceneTest, ParentingUnderOwnDescendantIsRefused) {
  LogCapture log;
  SceneObject* a = scene.CreateObject("A");
  SceneObject* b = scene.CreateObject("B", &a->transform());
  a->transform().SetParent(&b->transform());
  // Accepting the call would make A and B each other's ancestor, a loop with no root. The refusal
  // leaves A at the top level and logs one error.
  EXPECT_EQ(a->transform().parent(), nullptr);
  EXPECT_EQ(log.Texts(LogLevel::Error).size(), 1u);
}

}  // namespace
}  // namespace tf
