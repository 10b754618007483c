/*
 * Drives the object model through a SceneManager and checks which hooks run, in what order, and
 * which handles still resolve afterwards. Probe components append "label.Hook" lines to a journal,
 * and a test calls Take() after its setup so that the next expectation covers just the steps since
 * then. A frame is played by hand in four phases: start, update, late update, and the flush where
 * deferred destroys take effect. The fixture gives each test one journal and one manager, while
 * the SceneManagerTest cases build their own to control nesting and teardown. Parameterised suites
 * carry their expected results as data, so adding a situation means adding a row.
 */
#include <functional>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Transform.h"

namespace {

using engine::Component;
using engine::GameObject;
using engine::LogCapture;
using engine::LogLevel;
using engine::Ref;
using engine::Scene;
using engine::SceneManager;
using engine::Transform;
using ::testing::ElementsAre;
using ::testing::IsEmpty;

using Lines = std::vector<std::string>;

struct Journal {
  Lines lines;
  // std::exchange returns the collected lines and leaves an empty vector behind. Expecting an
  // empty Take() therefore proves that no probe hook ran since the previous one.
  Lines Take() { return std::exchange(lines, {}); }
};

// Writes "label.Hook" for every hook it gets; tests hang behaviour on the hooks.
class Probe : public Component {
public:
  using Action = std::function<void(Probe&)>;

  // The Awake action has to come in here, because adding to an active object runs Awake before the
  // caller gets a pointer to assign anything to.
  Probe(Journal& journal, std::string label, Action onAwake = {})
      : journal_(journal), label_(std::move(label)), onAwake_(std::move(onAwake)) {}

  const std::string& Label() const { return label_; }

  // Tests assign these after the add, and an empty one is skipped. On an active object the first
  // OnEnable has already run by then, so onEnable reacts from the second one onwards.
  Action onStart, onUpdate, onLateUpdate, onEnable, onDisable, onDestroy;

protected:
  void Awake() override { Note("Awake", onAwake_); }
  void Start() override { Note("Start", onStart); }
  void OnEnable() override { Note("OnEnable", onEnable); }
  void OnDisable() override { Note("OnDisable", onDisable); }
  void Update() override { Note("Update", onUpdate); }
  void LateUpdate() override { Note("LateUpdate", onLateUpdate); }
  void OnDestroy() override { Note("OnDestroy", onDestroy); }

private:
  // The line is written before the action runs. Hooks triggered by the action thus appear after
  // the hook that caused them, and an action that throws still leaves its own line.
  void Note(const char* hook, const Action& action) {
    journal_.lines.push_back(label_ + "." + hook);
    if (action) action(*this);
  }

  // Held by reference, so the journal must outlive the probe, including the hooks that run while a
  // manager is torn down.
  Journal& journal_;
  std::string label_;
  Action onAwake_;
};

// Shares the hooks and constructor of Probe but has its own dynamic type. A search for Probe finds
// it too, while a search for OtherProbe skips a plain Probe.
class OtherProbe : public Probe {
public:
  using Probe::Probe;
};

// Never attached to an object, so a lookup for it has to miss.
class Unrelated : public Component {};

// The phase order matters: a component added during RunUpdate has missed this frame's RunStart and
// waits for the next one, and an object destroyed with Destroy() stays allocated until the flush
// at the end.
void RunFrame(SceneManager& scenes) {
  scenes.RunStart();
  scenes.RunUpdate();
  scenes.RunLateUpdate();
  scenes.FlushDestroyed();
}

class ObjectModelTest : public ::testing::Test {
protected:
  // Without a parent the object becomes a root of the active scene; with one it joins the parent's
  // scene instead. There must be an active scene, because the pointer is dereferenced unchecked.
  GameObject* Make(const std::string& name, GameObject* parent = nullptr) {
    return scenes.ActiveScene()->CreateGameObject(name, parent ? parent->GetTransform() : nullptr);
  }
  // If the object is active, the Awake and OnEnable lines are already in the journal when this
  // returns, which is why most setups end with a Take().
  Probe* AddProbe(GameObject* object, const std::string& label, Probe::Action onAwake = {}) {
    return object->AddComponent<Probe>(journal, label, std::move(onAwake));
  }

  // Must stay declared before scenes. Members are destroyed in reverse order, so the manager goes
  // first and its teardown hooks still have a journal to write to.
  Journal journal;
  // Starts out with an active scene called "Main". The free functions in engine:: act on this
  // manager as long as no newer one is alive.
  SceneManager scenes;
};

// ---------------------------------------------------------------- handles

using RefTest = ObjectModelTest;

TEST_F(RefTest, LiveHandlesReadTheObjectAndCastByDynamicType) {
  GameObject* object = Make("o");
  Probe* probe = AddProbe(object, "p");

  Ref<Probe> typed(probe);
  Ref<Component> base = typed;
  EXPECT_EQ(typed.Get(), probe);
  EXPECT_EQ(base.Get(), probe);
  EXPECT_TRUE(base == typed);
  EXPECT_EQ(base.Cast<Probe>().Get(), probe);
  // The probe is a plain Probe, so casting to the subclass yields a null handle rather than a
  // wrongly typed pointer.
  EXPECT_EQ(base.Cast<OtherProbe>().Get(), nullptr);
  EXPECT_EQ(typed->Label(), "p");
  EXPECT_EQ(&*typed, probe);

  Ref<Component> transform(object->GetTransform());
  EXPECT_FALSE(transform == base);
  EXPECT_TRUE(transform == object->GetTransform());

  Ref<Probe> none;
  Ref<Probe> fromNull(static_cast<Probe*>(nullptr));
  EXPECT_FALSE(none);
  EXPECT_FALSE(fromNull);
  EXPECT_TRUE(none == nullptr);
  // A default handle and one built from a null pointer compare equal, as both read as null.
  EXPECT_TRUE(none == fromNull);
}

TEST_F(RefTest, DestroyedObjectsReadAsNullThroughEveryHandle) {
  GameObject* object = Make("o");
  Probe* probe = AddProbe(object, "p");
  Ref<GameObject> objectRef(object);
  Ref<Probe> probeRef(probe);
  Ref<Component> baseRef = probeRef;
  Ref<Component> transformRef(object->GetTransform());

  // Takes effect at once, so the handles below must read as null without a flush. The raw pointers
  // dangle from here on.
  scenes.DestroyImmediate(object);

  EXPECT_FALSE(objectRef);
  EXPECT_FALSE(probeRef);
  EXPECT_FALSE(baseRef);
  EXPECT_FALSE(transformRef);
  EXPECT_TRUE(probeRef == nullptr);
  // Two dead handles compare equal even across types, since each reads as null.
  EXPECT_TRUE(baseRef == probeRef);
  // Casting or upcasting a dead handle never touches the freed object.
  EXPECT_FALSE(baseRef.Cast<Probe>());
  Ref<Component> upcastDead = probeRef;
  EXPECT_FALSE(upcastDead);
}

TEST_F(RefTest, InstanceIdsAreUniqueAndIncreaseInCreationOrder) {
  GameObject* first = Make("a");
  Probe* probe = AddProbe(first, "p");
  GameObject* second = Make("b");
  // The transform is created together with its object, so its id falls after the object's and
  // before that of any component added later.
  EXPECT_LT(first->InstanceId(), first->GetTransform()->InstanceId());
  EXPECT_LT(first->GetTransform()->InstanceId(), probe->InstanceId());
  EXPECT_LT(probe->InstanceId(), second->InstanceId());
}

// ---------------------------------------------------------------- lifecycle

using LifecycleTest = ObjectModelTest;

// One row: the state when the component is added, an optional disable, and the journal expected at
// each of the two checkpoints.
struct AddCase {
  const char* name;
  bool parentActive;
  bool objectActive;
  bool disableBeforeActivation;
  Lines atAdd;
  Lines afterActivation; // after the optional disable and setting both objects active
};

class LifecycleAddTest : public ObjectModelTest, public ::testing::WithParamInterface<AddCase> {};

TEST_P(LifecycleAddTest, AwakeAndOnEnableFollowTheObjectsState) {
  const AddCase& c = GetParam();
  GameObject* parent = Make("parent");
  GameObject* object = Make("object", parent);
  parent->SetActive(c.parentActive);
  object->SetActive(c.objectActive);

  Probe* probe = AddProbe(object, "p");
  // Taking the lines here separates what the add itself caused from what the disable and the
  // activation cause below.
  EXPECT_EQ(journal.Take(), c.atAdd);
  if (c.disableBeforeActivation) probe->SetEnabled(false);

  // In rows where an object is already active these calls change nothing and must add no lines. In
  // the InactiveParent row it is the parent's call that wakes the probe, because the object's own
  // flag was on all along.
  parent->SetActive(true);
  object->SetActive(true);
  EXPECT_EQ(journal.Take(), c.afterActivation);
}

// Waking depends on the object and OnEnable on the component as well. In DisabledBeforeActivation
// the probe still gets Awake when its object turns active, but no OnEnable. In
// DisabledOnActiveObject both ran at the add, so the later disable leaves just OnDisable.
INSTANTIATE_TEST_SUITE_P(
    Cases, LifecycleAddTest,
    ::testing::Values(AddCase{"ActiveObject", true, true, false, {"p.Awake", "p.OnEnable"}, {}},
                      AddCase{"InactiveObject", true, false, false, {}, {"p.Awake", "p.OnEnable"}},
                      AddCase{"InactiveParent", false, true, false, {}, {"p.Awake", "p.OnEnable"}},
                      AddCase{"DisabledBeforeActivation", true, false, true, {}, {"p.Awake"}},
                      AddCase{"DisabledOnActiveObject", true, true, true, {"p.Awake", "p.OnEnable"}, {"p.OnDisable"}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(LifecycleTest, StartRunsOnceBeforeTheFirstUpdate) {
  AddProbe(Make("o"), "p");
  journal.Take();

  RunFrame(scenes);
  RunFrame(scenes);
  // The second frame contributes Update and LateUpdate but no Start.
  EXPECT_THAT(journal.Take(), ElementsAre("p.Start", "p.Update", "p.LateUpdate", "p.Update", "p.LateUpdate"));
}

TEST_F(LifecycleTest, OnlyEnabledComponentsOnActiveObjectsGetFrameCalls) {
  Probe* disabled = AddProbe(Make("a"), "disabled");
  GameObject* inactive = Make("b");
  inactive->SetActive(false);
  AddProbe(inactive, "inactive");
  disabled->SetEnabled(false);
  journal.Take();

  RunFrame(scenes);
  EXPECT_THAT(journal.Take(), IsEmpty());

  disabled->SetEnabled(true);
  inactive->SetActive(true);
  RunFrame(scenes);
  // The first three lines come straight from SetEnabled and SetActive, before the frame begins.
  // The frame then finishes each phase for both probes before going on to the next, with
  // "disabled" first because it was created first.
  EXPECT_THAT(journal.Take(), ElementsAre("disabled.OnEnable", "inactive.Awake", "inactive.OnEnable", "disabled.Start",
                                          "inactive.Start", "disabled.Update", "inactive.Update", "disabled.LateUpdate",
                                          "inactive.LateUpdate"));
}

TEST_F(LifecycleTest, EnableStateHooksFireOnlyOnAnEffectiveChange) {
  GameObject* object = Make("o");
  Probe* probe = AddProbe(object, "p");
  journal.Take();

  probe->SetEnabled(false);
  // The repeated call changes nothing, so a single OnDisable is expected.
  probe->SetEnabled(false);
  EXPECT_THAT(journal.Take(), ElementsAre("p.OnDisable"));

  // Disabled while inactive: nothing to report either way.
  object->SetActive(false);
  object->SetActive(true);
  EXPECT_THAT(journal.Take(), IsEmpty());

  object->SetActive(false);
  // This only stores the flag while the object is inactive. OnEnable waits until the object is
  // active too, which is also when IsActiveAndEnabled() turns true.
  probe->SetEnabled(true);
  EXPECT_THAT(journal.Take(), IsEmpty());
  EXPECT_FALSE(probe->IsActiveAndEnabled());
  object->SetActive(true);
  EXPECT_THAT(journal.Take(), ElementsAre("p.OnEnable"));
  EXPECT_TRUE(probe->IsActiveAndEnabled());
}

TEST_F(LifecycleTest, ComponentAddedDuringUpdateStartsInTheNextFrame) {
  GameObject* object = Make("o");
  Probe* first = AddProbe(object, "a");
  first->onUpdate = [&](Probe& self) {
    // The lookup guards against adding another OtherProbe each frame. The new component inherits
    // Probe's hooks but has no onUpdate action of its own.
    if (!self.GetComponent<OtherProbe>()) self.Owner()->AddComponent<OtherProbe>(journal, "b");
  };
  journal.Take();

  RunFrame(scenes);
  // "b" wakes inside a's Update but gets neither Update nor LateUpdate in this frame, because it
  // has not been started yet.
  EXPECT_THAT(journal.Take(), ElementsAre("a.Start", "a.Update", "b.Awake", "b.OnEnable", "a.LateUpdate"));
  RunFrame(scenes);
  EXPECT_THAT(journal.Take(), ElementsAre("b.Start", "a.Update", "b.Update", "a.LateUpdate", "b.LateUpdate"));
}

TEST_F(LifecycleTest, FrameCallsFollowCreationOrderAcrossObjects) {
  GameObject* first = Make("first");
  GameObject* second = Make("second");
  AddProbe(first, "a");
  AddProbe(second, "b");
  AddProbe(first, "c");
  // Reordering the hierarchy does not change the order of the frame calls.
  second->GetTransform()->SetAsFirstSibling();
  journal.Take();

  scenes.RunStart();
  scenes.RunUpdate();
  // The order is that of component creation, not grouped by object: "a" and "c" share an object,
  // yet "b" runs between them.
  EXPECT_THAT(journal.Take(), ElementsAre("a.Start", "b.Start", "c.Start", "a.Update", "b.Update", "c.Update"));
}

TEST_F(LifecycleTest, AThrowingHookIsLoggedAndTheFrameGoesOn) {
  Probe* thrower = AddProbe(Make("a"), "a");
  AddProbe(Make("b"), "b");
  // The probe has already recorded "a.Update" when this throws, so the line is still expected
  // below. The exception must not cost "b" its Update or "a" its LateUpdate.
  thrower->onUpdate = [](Probe&) { throw std::runtime_error("boom"); };
  journal.Take();
  LogCapture log;

  RunFrame(scenes);
  EXPECT_THAT(journal.Take(),
              ElementsAre("a.Start", "b.Start", "a.Update", "b.Update", "a.LateUpdate", "b.LateUpdate"));
  // The message carries the hook's name and the exception text; the check after it wants the
  // component's type named as well.
  EXPECT_TRUE(log.Contains(LogLevel::Error, "Update threw: boom"));
  EXPECT_TRUE(log.Contains(LogLevel::Error, "Probe"));
}

// ---------------------------------------------------------------- activation

using ActivationTest = ObjectModelTest;

TEST_F(ActivationTest, SetActiveReachesDescendantsParentFirst) {
  GameObject* parent = Make("p");
  GameObject* child = Make("c", parent);
  GameObject* grandchild = Make("g", child);
  AddProbe(parent, "p");
  AddProbe(child, "c");
  AddProbe(grandchild, "g");
  journal.Take();

  parent->SetActive(false);
  // Switching off goes parent first, just like switching on, and not in reverse.
  EXPECT_THAT(journal.Take(), ElementsAre("p.OnDisable", "c.OnDisable", "g.OnDisable"));
  // A child's own flag is untouched by its parent. ActiveInHierarchy() is the flag combined with
  // those of all ancestors.
  EXPECT_TRUE(child->ActiveSelf());
  EXPECT_FALSE(child->ActiveInHierarchy());
  EXPECT_FALSE(grandchild->ActiveInHierarchy());

  RunFrame(scenes);
  EXPECT_THAT(journal.Take(), IsEmpty());

  parent->SetActive(true);
  EXPECT_THAT(journal.Take(), ElementsAre("p.OnEnable", "c.OnEnable", "g.OnEnable"));
}

TEST_F(ActivationTest, AnInactiveChildStaysOffWhenItsParentComesBack) {
  GameObject* parent = Make("p");
  GameObject* child = Make("c", parent);
  GameObject* grandchild = Make("g", child);
  AddProbe(parent, "p");
  AddProbe(child, "c");
  AddProbe(grandchild, "g");
  child->SetActive(false);
  journal.Take();

  parent->SetActive(false);
  parent->SetActive(true);
  // "c" and "g" already got OnDisable when the child was switched off, so toggling the parent
  // changes nothing for them.
  EXPECT_THAT(journal.Take(), ElementsAre("p.OnDisable", "p.OnEnable"));

  child->SetActive(true);
  // The grandchild's own flag was on throughout, so it comes back together with the child that was
  // holding it off.
  EXPECT_THAT(journal.Take(), ElementsAre("c.OnEnable", "g.OnEnable"));
}

TEST_F(ActivationTest, ReparentingChangesTheEffectiveState) {
  GameObject* inactiveHolder = Make("holder");
  inactiveHolder->SetActive(false);
  GameObject* waiting = Make("waiting", inactiveHolder);
  AddProbe(waiting, "w");
  GameObject* running = Make("running");
  AddProbe(running, "r");
  journal.Take();

  // Moving under an inactive parent has the same effect as switching the object off, although its
  // own flag stays on.
  running->GetTransform()->SetParent(inactiveHolder->GetTransform());
  EXPECT_THAT(journal.Take(), ElementsAre("r.OnDisable"));

  // A component that never woke wakes when its object first becomes active.
  waiting->GetTransform()->SetParent(nullptr);
  EXPECT_THAT(journal.Take(), ElementsAre("w.Awake", "w.OnEnable"));
}

TEST_F(ActivationTest, HooksThatToggleTheObjectLeaveAConsistentState) {
  GameObject* object = Make("o");
  Probe* probe = AddProbe(object, "p");
  AddProbe(object, "q");
  // Switching the object off from inside its own OnEnable.
  probe->onEnable = [](Probe& self) { self.Owner()->SetActive(false); };
  // Switched off first because the OnEnable of the add has already passed; the next activation is
  // the one that runs the hook.
  object->SetActive(false);
  journal.Take();

  object->SetActive(true);
  // The hook switches the object off before "q" has its turn, so "q" gets neither OnEnable nor a
  // matching OnDisable. Activation has to look at the object's state again after each hook instead
  // of finishing its walk blindly.
  EXPECT_THAT(journal.Take(), ElementsAre("p.OnEnable", "p.OnDisable"));
  EXPECT_FALSE(object->ActiveSelf());
  RunFrame(scenes);
  EXPECT_THAT(journal.Take(), IsEmpty());
}

// ---------------------------------------------------------------- lookups

using LookupTest = ObjectModelTest;

TEST_F(LookupTest, GetComponentMatchesByDynamicTypeInAttachOrder) {
  GameObject* object = Make("o");
  Probe* plain = AddProbe(object, "plain");
  auto* other = object->AddComponent<OtherProbe>(journal, "other");

  EXPECT_EQ(object->GetComponent<Probe>(), plain);
  EXPECT_EQ(object->GetComponent<OtherProbe>(), other);
  EXPECT_EQ(object->GetComponent<Transform>(), object->GetTransform());
  EXPECT_EQ(object->GetComponent<Unrelated>(), nullptr);
  EXPECT_THAT(object->GetComponents<Probe>(), ElementsAre(plain, other));
  // Two probes plus the Transform, which counts as a component.
  EXPECT_EQ(object->GetComponents<Component>().size(), 3u);
  EXPECT_EQ(plain->GetComponent<OtherProbe>(), other);
}

// The flag is passed to each search in the test; inChildren lists the labels expected from the
// downward search, in order.
struct ChildrenCase {
  const char* name;
  bool includeInactive;
  Lines inChildren;
};

class LookupHierarchyTest : public ObjectModelTest, public ::testing::WithParamInterface<ChildrenCase> {};

// root(r) -> a(a) -> leaf(leaf); root -> off(off, inactive) -> offChild(oc)
TEST_P(LookupHierarchyTest, HierarchySearchesHonourInactiveObjects) {
  const ChildrenCase& c = GetParam();
  GameObject* root = Make("root");
  GameObject* a = Make("a", root);
  GameObject* leaf = Make("leaf", a);
  GameObject* off = Make("off", root);
  GameObject* offChild = Make("offChild", off);
  AddProbe(root, "r");
  AddProbe(a, "a");
  AddProbe(leaf, "leaf");
  AddProbe(off, "off");
  AddProbe(offChild, "oc");
  off->SetActive(false);

  auto labels = [](const std::vector<Probe*>& probes) {
    Lines out;
    for (Probe* p : probes)
      out.push_back(p->Label());
    return out;
  };
  // The search is depth first and starts with the object itself: "leaf" comes before "off", where
  // a breadth-first walk would give r, a, off, leaf, oc.
  EXPECT_EQ(labels(root->GetComponentsInChildren<Probe>(c.includeInactive)), c.inChildren);
  EXPECT_EQ(root->GetComponentInChildren<Probe>(c.includeInactive)->Label(), "r");
  // The starting object is not exempt from the filter. "off" is inactive itself, so an active-only
  // search from it finds nothing, not even its own probe.
  Probe* underOff = off->GetComponentInChildren<Probe>(c.includeInactive);
  EXPECT_EQ(underOff ? underOff->Label() : "none", c.includeInactive ? "off" : "none");

  Probe* fromOffChild = offChild->GetComponentInParent<Probe>(c.includeInactive);
  ASSERT_NE(fromOffChild, nullptr);
  // What counts is the effective state. offChild's own flag is on, but its parent is off, so an
  // active-only search skips both and climbs to root's probe "r".
  EXPECT_EQ(fromOffChild->Label(), c.includeInactive ? "oc" : "r");
  EXPECT_EQ(leaf->GetComponentInParent<Probe>(c.includeInactive)->Label(), "leaf");
  EXPECT_EQ(leaf->GetComponentInParent<OtherProbe>(c.includeInactive), nullptr);
}

INSTANTIATE_TEST_SUITE_P(Cases, LookupHierarchyTest,
                         ::testing::Values(ChildrenCase{"ActiveOnly", false, {"r", "a", "leaf"}},
                                           ChildrenCase{"IncludeInactive", true, {"r", "a", "leaf", "off", "oc"}}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(LookupTest, TagAndLayerDefaults) {
  GameObject* object = Make("o");
  EXPECT_EQ(object->Tag(), "Untagged");
  EXPECT_TRUE(object->CompareTag("Untagged"));
  EXPECT_EQ(object->Layer(), 0);
  object->SetTag("Player");
  EXPECT_TRUE(object->CompareTag("Player"));
  // Tags are compared case-sensitively.
  EXPECT_FALSE(object->CompareTag("player"));
}

// ---------------------------------------------------------------- destroy

using DestroyTest = ObjectModelTest;

TEST_F(DestroyTest, ComponentDestroyWaitsForTheEndOfTheFrame) {
  GameObject* object = Make("o");
  Probe* probe = AddProbe(object, "p");
  Ref<Probe> ref(probe);
  journal.Take();

  // Requested twice, once through the manager and once through the free function. The second
  // request must not lead to a second round of hooks.
  scenes.Destroy(probe);
  engine::Destroy(probe);
  // Until the flush the component stays allocated and readable through both the handle and the raw
  // pointer; only the pending mark shows what is coming.
  EXPECT_TRUE(ref);
  EXPECT_TRUE(probe->IsPendingDestroy());
  EXPECT_EQ(probe->Label(), "p");
  EXPECT_THAT(journal.Take(), IsEmpty());

  scenes.FlushDestroyed();
  EXPECT_THAT(journal.Take(), ElementsAre("p.OnDisable", "p.OnDestroy"));
  EXPECT_FALSE(ref);
  // The Transform is what remains.
  EXPECT_EQ(object->ComponentCount(), 1u);

  scenes.FlushDestroyed();
  EXPECT_THAT(journal.Take(), IsEmpty());
}

TEST_F(DestroyTest, PendingComponentIsAbsentForLookupsAndReAddingGivesAFreshOne) {
  GameObject* object = Make("o");
  Probe* old = AddProbe(object, "old");
  scenes.Destroy(old);
  // Lookups skip a pending component at once, even though it stays attached until the flush.
  EXPECT_EQ(object->GetComponent<Probe>(), nullptr);
  EXPECT_THAT(object->GetComponents<Probe>(), IsEmpty());

  Probe* fresh = AddProbe(object, "fresh");
  EXPECT_NE(fresh, old);
  EXPECT_EQ(object->GetComponent<Probe>(), fresh);

  // The flush at the end of this frame has to remove the old probe and leave the fresh one of the
  // same type in place.
  RunFrame(scenes);
  EXPECT_EQ(object->GetComponent<Probe>(), fresh);
  EXPECT_THAT(object->GetComponents<Probe>(), ElementsAre(fresh));
}

// The three flags shape the probe's past before the destroy; expected holds what the destroy alone
// may add.
struct DestroyHooksCase {
  const char* name;
  bool objectActiveAtAdd;
  bool disableComponent;
  bool deactivateAfterAdd;
  Lines expected;
};

class DestroyHooksTest : public ObjectModelTest, public ::testing::WithParamInterface<DestroyHooksCase> {};

TEST_P(DestroyHooksTest, OnDisableAndOnDestroyDependOnWhatRanBefore) {
  const DestroyHooksCase& c = GetParam();
  GameObject* object = Make("o");
  object->SetActive(c.objectActiveAtAdd);
  Probe* probe = AddProbe(object, "p");
  if (c.disableComponent) probe->SetEnabled(false);
  if (c.deactivateAfterAdd) object->SetActive(false);
  // Drops the lines of the setup, including an OnDisable caused by disabling or deactivating, so
  // that one from the destroy would stand out as a repeat.
  journal.Take();

  scenes.Destroy(object);
  scenes.FlushDestroyed();
  EXPECT_EQ(journal.Take(), c.expected);
}

// OnDisable is due only if the probe is still effectively enabled, and OnDestroy only if Awake
// ever ran. A probe added to an inactive object and never activated therefore goes without a
// single hook.
INSTANTIATE_TEST_SUITE_P(Cases, DestroyHooksTest,
                         ::testing::Values(DestroyHooksCase{"Live", true, false, false, {"p.OnDisable", "p.OnDestroy"}},
                                           DestroyHooksCase{"Disabled", true, true, false, {"p.OnDestroy"}},
                                           DestroyHooksCase{
                                               "DeactivatedAfterAwake", true, false, true, {"p.OnDestroy"}},
                                           DestroyHooksCase{"NeverAwoken", false, false, false, {}}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(DestroyTest, DestroyingAnObjectTakesItsHierarchy) {
  GameObject* parent = Make("p");
  GameObject* child = Make("c", parent);
  GameObject* grandchild = Make("g", child);
  GameObject* bystander = Make("s");
  AddProbe(parent, "p");
  Probe* childProbe = AddProbe(child, "c");
  AddProbe(grandchild, "g");
  AddProbe(bystander, "s");
  Ref<GameObject> childRef(child), grandchildRef(grandchild);
  Ref<Probe> childProbeRef(childProbe);
  journal.Take();

  engine::Destroy(parent);
  engine::Destroy(parent);
  EXPECT_TRUE(childRef);
  // Before the flush the hierarchy is intact: the child is still alive and attached.
  EXPECT_EQ(parent->GetTransform()->ChildCount(), 1u);

  scenes.FlushDestroyed();
  // Two passes over the hierarchy, each parent first. The whole tree gets OnDisable before the
  // first OnDestroy, so during OnDisable the other objects of the tree still exist.
  EXPECT_THAT(journal.Take(),
              ElementsAre("p.OnDisable", "c.OnDisable", "g.OnDisable", "p.OnDestroy", "c.OnDestroy", "g.OnDestroy"));
  EXPECT_FALSE(childRef);
  EXPECT_FALSE(grandchildRef);
  EXPECT_FALSE(childProbeRef);
  EXPECT_THAT(scenes.ActiveScene()->RootObjects(), ElementsAre(bystander));
}

TEST_F(DestroyTest, AChildMovedOutBeforeTheFlushSurvives) {
  GameObject* parent = Make("p");
  GameObject* child = Make("c", parent);
  AddProbe(child, "c");
  Ref<GameObject> parentRef(parent), childRef(child);
  journal.Take();

  scenes.Destroy(parent);
  // Destroy() marks just the parent, and which descendants go with it is settled at the flush.
  // Once moved out, the child counts as live again and receives its frame calls.
  child->GetTransform()->SetParent(nullptr);
  RunFrame(scenes);
  EXPECT_FALSE(parentRef);
  ASSERT_TRUE(childRef);
  EXPECT_FALSE(child->IsPendingDestroy());
  EXPECT_THAT(journal.Take(), ElementsAre("c.Start", "c.Update", "c.LateUpdate"));
}

TEST_F(DestroyTest, ComponentsWaitingForDestroyGetNoMoreFrameCalls) {
  Probe* killer = AddProbe(Make("a"), "a");
  GameObject* victimObject = Make("b");
  Probe* victim = AddProbe(victimObject, "b");
  Probe* sibling = AddProbe(Make("c"), "c");
  // Uses up the Start calls so that the next frame shows updates only.
  RunFrame(scenes);
  journal.Take();

  // One component and one whole object, both later in the frame order.
  killer->onUpdate = [&](Probe&) {
    engine::Destroy(victim);
    engine::Destroy(sibling->Owner());
  };
  RunFrame(scenes);
  EXPECT_THAT(journal.Take(),
              ElementsAre("a.Update", "a.LateUpdate", "b.OnDisable", "b.OnDestroy", "c.OnDisable", "c.OnDestroy"));
  // Only the component on "b" was destroyed; its object stays, with the Transform left.
  EXPECT_EQ(victimObject->ComponentCount(), 1u);
}

TEST_F(DestroyTest, ChildrenOfAnObjectWaitingForDestroyGetNoMoreFrameCalls) {
  Probe* killer = AddProbe(Make("a"), "a");
  GameObject* parent = Make("p");
  AddProbe(Make("c", parent), "c");
  RunFrame(scenes);
  journal.Take();

  killer->onUpdate = [&](Probe&) { engine::Destroy(parent); };
  RunFrame(scenes);
  // The pending mark is on the parent, yet the child's probe gets no Update either, so frame
  // dispatch must take pending ancestors into account.
  EXPECT_THAT(journal.Take(), ElementsAre("a.Update", "a.LateUpdate", "c.OnDisable", "c.OnDestroy"));
}

TEST_F(DestroyTest, APendingComponentDoesNotComeBackToLife) {
  GameObject* object = Make("o");
  Probe* probe = AddProbe(object, "p");
  journal.Take();

  scenes.Destroy(probe);
  object->SetActive(false);
  object->SetActive(true);
  probe->SetEnabled(false);
  probe->SetEnabled(true);
  RunFrame(scenes);
  // Exactly one OnDisable and no OnEnable. As the journal is read just once, at the end, this does
  // not pin down whether OnDisable comes from the first switch-off or from the flush.
  EXPECT_THAT(journal.Take(), ElementsAre("p.OnDisable", "p.OnDestroy"));
}

TEST_F(DestroyTest, DestroyImmediateDuringUpdateIsSafeForTheDispatch) {
  GameObject* selfDestroying = Make("self");
  Probe* self = AddProbe(selfDestroying, "self");
  GameObject* target = Make("target");
  AddProbe(target, "t");
  AddProbe(Make("after"), "after");
  RunFrame(scenes);
  journal.Take();

  // One object that is still to come in this pass and the one being updated both vanish while the
  // dispatch loop is running. After the second call neither the probe nor its object may be used.
  self->onUpdate = [&](Probe& me) {
    engine::DestroyImmediate(target);
    engine::DestroyImmediate(me.Owner());
  };
  // RunUpdate alone, without a flush, so the destroy hooks below can come only from the immediate
  // calls.
  scenes.RunUpdate();
  // The destroy hooks nest inside self's Update. The removed target gets no Update, and the loop
  // still reaches "after".
  EXPECT_THAT(journal.Take(), ElementsAre("self.Update", "t.OnDisable", "t.OnDestroy", "self.OnDisable",
                                          "self.OnDestroy", "after.Update"));
  EXPECT_THAT(scenes.ActiveScene()->RootObjects(), ::testing::SizeIs(1));
}

TEST_F(DestroyTest, DestroyImmediateDetachesFromTheParentAtOnce) {
  GameObject* parent = Make("p");
  Make("a", parent);
  GameObject* b = Make("b", parent);
  Make("c", parent);
  Ref<GameObject> ref(b);

  engine::DestroyImmediate(b);
  EXPECT_FALSE(ref);
  // No flush has run. The gap closes and the order is kept, so "c" moves from index 2 to index 1.
  ASSERT_EQ(parent->GetTransform()->ChildCount(), 2u);
  EXPECT_EQ(parent->GetTransform()->GetChild(0)->Owner()->Name(), "a");
  EXPECT_EQ(parent->GetTransform()->GetChild(1)->Owner()->Name(), "c");
}

TEST_F(DestroyTest, DestroysRequestedByOnDestroyRunInTheSameFlush) {
  GameObject* first = Make("first");
  GameObject* second = Make("second");
  Probe* probe = AddProbe(first, "first");
  AddProbe(second, "second");
  Ref<GameObject> secondRef(second);
  // This request arrives while the flush is already working. One flush has to go on until the
  // queue is empty, so new entries are handled and not left for the next frame.
  probe->onDestroy = [&](Probe&) { engine::Destroy(second); };
  journal.Take();

  scenes.Destroy(first);
  scenes.FlushDestroyed();
  EXPECT_FALSE(secondRef);
  EXPECT_EQ(scenes.PendingDestroyCount(), 0u);
  EXPECT_THAT(journal.Take(),
              ElementsAre("first.OnDisable", "first.OnDestroy", "second.OnDisable", "second.OnDestroy"));
}

TEST_F(DestroyTest, DestroyingAgainFromInsideTheHooksIsHarmless) {
  GameObject* object = Make("o");
  GameObject* child = Make("c", object);
  Probe* probe = AddProbe(object, "p");
  AddProbe(child, "c");
  // Each hook asks again for something already being torn down, both immediately and deferred. A
  // repeated request must neither restart the teardown nor run a hook twice.
  probe->onDisable = [&](Probe& self) {
    engine::DestroyImmediate(self.Owner());
    engine::Destroy(child);
  };
  probe->onDestroy = [&](Probe& self) {
    engine::DestroyImmediate(child);
    engine::Destroy(&self);
  };
  Ref<GameObject> ref(object);
  journal.Take();

  engine::DestroyImmediate(object);
  EXPECT_FALSE(ref);
  EXPECT_THAT(journal.Take(), ElementsAre("p.OnDisable", "c.OnDisable", "p.OnDestroy", "c.OnDestroy"));
  // The deferred requests made inside the hooks must not leave entries that act on the freed
  // objects later.
  scenes.FlushDestroyed();
  EXPECT_THAT(journal.Take(), IsEmpty());
}

TEST_F(DestroyTest, RemovingAComponentThatTakesItsObjectAlongNotifiesOnce) {
  GameObject* object = Make("o");
  Probe* probe = AddProbe(object, "p");
  AddProbe(object, "q");
  Ref<GameObject> ref(object);
  // The last thing the hook does: the probe itself goes with the object.
  probe->onDestroy = [](Probe& self) { engine::DestroyImmediate(self.Owner()); };
  journal.Take();

  scenes.Destroy(probe);
  scenes.FlushDestroyed();
  EXPECT_FALSE(ref);
  EXPECT_THAT(journal.Take(), ElementsAre("p.OnDisable", "p.OnDestroy", "q.OnDisable", "q.OnDestroy"));
}

TEST_F(DestroyTest, AnObjectMovedIntoADyingHierarchyByAHookGoesWithIt) {
  GameObject* parent = Make("p");
  Probe* probe = AddProbe(parent, "p");
  GameObject* outsider = Make("x");
  AddProbe(outsider, "x");
  Ref<GameObject> outsiderRef(outsider);
  // The outsider becomes a child after the teardown of its new parent has begun.
  probe->onDisable = [&](Probe& self) { outsider->GetTransform()->SetParent(self.GetTransform()); };
  journal.Take();

  scenes.DestroyImmediate(parent);
  EXPECT_FALSE(outsiderRef);
  // The latecomer missed the OnDisable pass, so its OnDisable comes after p.OnDestroy. It still
  // gets both hooks in the right order.
  EXPECT_THAT(journal.Take(), ElementsAre("p.OnDisable", "p.OnDestroy", "x.OnDisable", "x.OnDestroy"));
  EXPECT_THAT(scenes.ActiveScene()->RootObjects(), IsEmpty());
}

TEST_F(DestroyTest, ATransformGoesOnlyWithItsObject) {
  GameObject* object = Make("o");
  Transform* transform = object->GetTransform();
  LogCapture log;

  scenes.Destroy(transform);
  engine::DestroyImmediate(transform);
  scenes.FlushDestroyed();
  // One error for each refused request, the deferred and the immediate one.
  EXPECT_EQ(log.Count(LogLevel::Error), 2u);
  EXPECT_EQ(object->GetTransform(), transform);
  EXPECT_FALSE(transform->IsPendingDestroy());
  EXPECT_EQ(object->GetComponent<Transform>(), transform);
}

// ---------------------------------------------------------------- scenes

using SceneTest = ObjectModelTest;

TEST_F(SceneTest, AChildLivesInItsParentsScene) {
  Scene* level = scenes.CreateScene("Level");
  GameObject* parent = level->CreateGameObject("parent");
  // Called on the active scene but given a parent that lives in another; the parent's scene wins.
  // Creating "Level" did not make it the active scene.
  GameObject* child = scenes.ActiveScene()->CreateGameObject("child", parent->GetTransform());
  EXPECT_EQ(child->GetScene(), level);
  EXPECT_EQ(child->GetTransform()->Parent(), parent->GetTransform());
  EXPECT_THAT(scenes.ActiveScene()->RootObjects(), IsEmpty());
  EXPECT_EQ(level->FindRoot("parent"), parent);
  // FindRoot looks at roots only and does not descend to children.
  EXPECT_EQ(level->FindRoot("child"), nullptr);
  EXPECT_EQ(scenes.GetScene("Level"), level);
}

TEST_F(SceneTest, ReparentingIntoAnotherSceneMovesTheWholeHierarchy) {
  Scene* main = scenes.ActiveScene();
  Scene* level = scenes.CreateScene("Level");
  GameObject* mover = main->CreateGameObject("mover");
  GameObject* moverChild = main->CreateGameObject("moverChild", mover->GetTransform());
  GameObject* anchor = level->CreateGameObject("anchor");

  mover->GetTransform()->SetParent(anchor->GetTransform());
  EXPECT_EQ(mover->GetScene(), level);
  EXPECT_EQ(moverChild->GetScene(), level);
  EXPECT_THAT(main->RootObjects(), IsEmpty());

  // Unparenting keeps it where it now is.
  mover->GetTransform()->SetParent(nullptr);
  EXPECT_EQ(mover->GetScene(), level);
  // A newly unparented object goes to the end of the roots, after the anchor.
  EXPECT_THAT(level->RootObjects(), ElementsAre(anchor, mover));
}

TEST_F(SceneTest, DontDestroyOnLoadSurvivesUnloadingTheActiveScene) {
  Scene* level = scenes.CreateScene("Level");
  ASSERT_TRUE(scenes.SetActiveScene(level));
  GameObject* keeper = engine::CreateGameObject("keeper");
  GameObject* keeperChild = engine::CreateGameObject("keeperChild", keeper->GetTransform());
  AddProbe(keeper, "keeper");
  AddProbe(keeperChild, "keeperChild");
  GameObject* doomed = engine::CreateGameObject("doomed");
  AddProbe(doomed, "doomed");
  Ref<GameObject> keeperRef(keeper), doomedRef(doomed);
  // Called on the root of the pair, and the child moves along with it.
  engine::DontDestroyOnLoad(keeper);
  RunFrame(scenes);
  journal.Take();

  EXPECT_EQ(keeper->GetScene(), scenes.PersistentScene());
  EXPECT_EQ(keeperChild->GetScene(), scenes.PersistentScene());
  ASSERT_TRUE(scenes.UnloadScene(level));
  // Unloading runs the hooks right away, with no flush needed.
  EXPECT_THAT(journal.Take(), ElementsAre("doomed.OnDisable", "doomed.OnDestroy"));
  EXPECT_FALSE(doomedRef);
  ASSERT_TRUE(keeperRef);
  EXPECT_EQ(scenes.GetScene("Level"), nullptr);
  // With the active scene gone, the remaining ordinary scene takes over.
  EXPECT_EQ(scenes.ActiveScene(), scenes.GetScene("Main"));

  RunFrame(scenes);
  // No second Start: changing scenes does not reset a component's progress.
  EXPECT_THAT(journal.Take(),
              ElementsAre("keeper.Update", "keeperChild.Update", "keeper.LateUpdate", "keeperChild.LateUpdate"));
}

TEST_F(SceneTest, DontDestroyOnLoadDetachesAChildKeepingItsWorldPosition) {
  GameObject* parent = Make("parent");
  parent->GetTransform()->SetPosition({5, 7, 0});
  GameObject* child = Make("child", parent);
  child->GetTransform()->SetLocalPosition({1, 2, 0});

  scenes.DontDestroyOnLoad(child);
  EXPECT_EQ(child->GetTransform()->Parent(), nullptr);
  EXPECT_EQ(child->GetScene(), scenes.PersistentScene());
  // The world position from before the move is kept: parent (5, 7, 0) plus local (1, 2, 0) gives
  // (6, 9, 0). The extra parentheses stop the macro from splitting its arguments at the commas
  // inside the braces.
  EXPECT_EQ(child->GetTransform()->Position(), (engine::Vec3{6, 9, 0}));
  EXPECT_EQ(parent->GetTransform()->ChildCount(), 0u);
}

TEST_F(SceneTest, ThePersistentSceneCannotBeUnloadedOrMadeActive) {
  LogCapture log;
  GameObject* keeper = Make("keeper");
  scenes.DontDestroyOnLoad(keeper);
  Ref<GameObject> ref(keeper);

  EXPECT_FALSE(scenes.UnloadScene(scenes.PersistentScene()));
  EXPECT_FALSE(scenes.SetActiveScene(scenes.PersistentScene()));
  // One error per refused call. The capture also covers the DontDestroyOnLoad above, which must
  // not log one.
  EXPECT_EQ(log.Count(LogLevel::Error), 2u);
  EXPECT_TRUE(ref);
  EXPECT_TRUE(scenes.PersistentScene()->IsLoaded());
}

TEST_F(SceneTest, UnloadingTheLastOrdinarySceneLeavesNoActiveScene) {
  ASSERT_TRUE(scenes.UnloadScene(scenes.ActiveScene()));
  EXPECT_EQ(scenes.ActiveScene(), nullptr);
  LogCapture log;
  // Uses the free function, which reports the absence of an active scene with null and an error.
  // Make() would dereference the null scene.
  EXPECT_EQ(engine::CreateGameObject("orphan"), nullptr);
  EXPECT_EQ(log.Count(LogLevel::Error), 1u);

  Scene* next = scenes.CreateScene("Next");
  // A new scene becomes active by itself here because there was none; otherwise SetActiveScene is
  // needed.
  EXPECT_EQ(scenes.ActiveScene(), next);
}

TEST_F(SceneTest, ObjectsMadeByOnDestroyDuringUnloadGoToTheNextActiveScene) {
  Scene* level = scenes.CreateScene("Level");
  scenes.SetActiveScene(level);
  Probe* probe = AddProbe(engine::CreateGameObject("o"), "o");
  // Creates into whatever scene is active when the hook runs. The manager must have moved on to
  // "Main" before it runs the hooks, or the new object would land in the scene being unloaded.
  probe->onDestroy = [](Probe&) { engine::CreateGameObject("left behind"); };

  scenes.UnloadScene(level);
  Scene* main = scenes.GetScene("Main");
  EXPECT_EQ(scenes.ActiveScene(), main);
  ASSERT_EQ(main->RootCount(), 1u);
  EXPECT_EQ(main->RootObjects()[0]->Name(), "left behind");
}

TEST(SceneManagerTest, TheNewestLiveManagerIsCurrent) {
  SceneManager outer;
  GameObject* outerObject = engine::CreateGameObject("outer");
  ASSERT_NE(outerObject, nullptr);
  EXPECT_EQ(outerObject->Manager(), &outer);
  Ref<GameObject> outerRef(outerObject);
  {
    SceneManager inner;
    EXPECT_EQ(SceneManager::Current(), &inner);
    EXPECT_EQ(engine::CreateGameObject("inner")->Manager(), &inner);
    // Destroys go to the object's own manager, not the current one.
    engine::Destroy(outerObject);
    inner.FlushDestroyed();
    EXPECT_TRUE(outerRef);
  }
  // Destroying the inner manager makes the one before it current again.
  EXPECT_EQ(SceneManager::Current(), &outer);
  outer.FlushDestroyed();
  EXPECT_FALSE(outerRef);
}

TEST(SceneManagerTest, TeardownRunsTheHooksOfEveryScene) {
  // Declared outside the block so that it is still there when the manager's destructor runs the
  // hooks.
  Journal journal;
  {
    SceneManager scenes;
    GameObject* keeper = engine::CreateGameObject("keeper");
    keeper->AddComponent<Probe>(journal, "keeper");
    scenes.DontDestroyOnLoad(keeper);
    engine::CreateGameObject("plain")->AddComponent<Probe>(journal, "plain");
    journal.Take();
  }
  // "keeper" was created first but goes last, since the persistent scene is torn down after the
  // ordinary ones.
  EXPECT_THAT(journal.Take(),
              ElementsAre("plain.OnDisable", "plain.OnDestroy", "keeper.OnDisable", "keeper.OnDestroy"));
}

} // namespace
