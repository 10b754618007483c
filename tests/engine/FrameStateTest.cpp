// What the scene manager keeps between frames instead of finding it again every call:
// lookups by type, the hierarchy's activity and pending destroys, the components still to
// start and those with frame calls. Each case changes the state in a way that a kept
// answer must follow.
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Transform.h"

namespace {

using engine::Component;
using engine::GameObject;
using engine::SceneManager;
using ::testing::ElementsAre;
using ::testing::ElementsAreArray;

using Lines = std::vector<std::string>;

// Not derived from Component: a lookup by this type has to reach sideways from a component to its
// second base. That needs a polymorphic type, which the virtual functions make it.
class Tagged {
public:
  virtual ~Tagged() = default;
  virtual std::string Label() const = 0;
};

// A component seen through an interface as well as its own type.
class Part : public Component, public Tagged {
public:
  explicit Part(std::string label) : label_(std::move(label)) {}
  std::string Label() const override { return label_; }

private:
  std::string label_;
};
// Adds only a type of its own: a lookup for Part finds it too, while a lookup for OtherPart passes
// over plain Parts.
class OtherPart : public Part {
public:
  using Part::Part;
};

// Notes its hooks; its actions run from them.
class Hooks : public Component {
public:
  Hooks(Lines& lines, std::string label) : lines_(lines), label_(std::move(label)) {}
  std::function<void()> onStart;

protected:
  // Notes the line before running the action, so whatever the action sets off lands in the journal
  // after this component's own Start.
  void Start() override {
    lines_.push_back(label_ + ".Start");
    if (onStart) onStart();
  }
  void Update() override { lines_.push_back(label_ + ".Update"); }

private:
  Lines& lines_;
  std::string label_;
};

// Frame calls of components that override only one of the two steps, one of them
// through a base that does.
class UpdateOnly : public Component {
public:
  explicit UpdateOnly(Lines& lines) : lines_(lines) {}

protected:
  void Update() override { lines_.push_back("UpdateOnly.Update"); }
  // Open to derived classes because BothThroughBase writes to the same journal from its
  // LateUpdate.
  Lines& lines_;
};
class LateOnly : public Component {
public:
  explicit LateOnly(Lines& lines) : lines_(lines) {}

protected:
  void LateUpdate() override { lines_.push_back("LateOnly.LateUpdate"); }

private:
  Lines& lines_;
};
// Takes Update from its base, so that step is noted as "UpdateOnly.Update", the same text a plain
// UpdateOnly writes; only LateUpdate tells the two apart.
class BothThroughBase : public UpdateOnly {
public:
  using UpdateOnly::UpdateOnly;

protected:
  void LateUpdate() override { lines_.push_back("Both.LateUpdate"); }
};

class FrameStateTest : public ::testing::Test {
protected:
  // Without a parent the scene gets a null transform and the object becomes a root.
  GameObject* Make(const std::string& name, GameObject* parent = nullptr) {
    return scenes.ActiveScene()->CreateGameObject(name, parent ? parent->GetTransform() : nullptr);
  }
  // Start runs before Update so that a component starting in this frame also gets its first Update
  // in it. Destroys are flushed last, after the frame calls.
  void Frame() {
    scenes.RunStart();
    scenes.RunUpdate();
    scenes.RunLateUpdate();
    scenes.FlushDestroyed();
  }

  // Declared before the scene manager and so destroyed after it: the components hold this journal
  // by reference.
  Lines lines;
  SceneManager scenes;
};

// Keeps the order GetComponents returns, so the callers check the order of the components as well
// as which ones are found. T must offer Label().
template <class T> Lines LabelsOf(const GameObject& object) {
  Lines out;
  for (T* found : object.GetComponents<T>())
    out.push_back(found->Label());
  return out;
}

// The steps work on one object and build on each other, so a row expects the result of all changes
// up to and including its own; a row moved elsewhere needs new expectations.
TEST_F(FrameStateTest, LookupsFollowEveryChangeOfTheComponentList) {
  GameObject* object = Make("o");
  struct Step {
    const char* what;
    std::function<void()> change;
    Lines parts;  // GetComponents<Part>
    Lines tagged; // GetComponents<Tagged>, across the interface
    bool derived; // GetComponent<OtherPart> finds one
  };
  // The steps capture these by reference because they are filled only when a step runs. After the
  // flush the old value of first is stale until "a fresh one" assigns it again.
  Part* first = nullptr;
  Part* second = nullptr;
  const std::vector<Step> steps = {
      {"nothing yet", [] {}, {}, {}, false},
      {"a part", [&] { first = object->AddComponent<Part>("a"); }, {"a"}, {"a"}, false},
      {"a derived part", [&] { second = object->AddComponent<OtherPart>("b"); }, {"a", "b"}, {"a", "b"}, true},
      {"the first waits for destroy", [&] { scenes.Destroy(first); }, {"b"}, {"b"}, true},
      {"the flush", [&] { scenes.FlushDestroyed(); }, {"b"}, {"b"}, true},
      {"a fresh one", [&] { first = object->AddComponent<Part>("c"); }, {"b", "c"}, {"b", "c"}, true},
      {"destroyed at once", [&] { scenes.DestroyImmediate(second); }, {"c"}, {"c"}, false},
  };
  for (const Step& step : steps) {
    SCOPED_TRACE(step.what);
    // Asked before and after the change, so an answer kept from before would show.
    (void)object->GetComponent<Part>();
    step.change();
    EXPECT_THAT(LabelsOf<Part>(*object), ElementsAreArray(step.parts));
    EXPECT_THAT(LabelsOf<Tagged>(*object), ElementsAreArray(step.tagged));
    // With several matches the single lookup must give the first in list order. After "a derived
    // part" the list is a, b and the answer is "a"; once a waits for its destroy the answer is
    // "b", an OtherPart found as a Part.
    const Part* top = object->GetComponent<Part>();
    EXPECT_EQ(top ? top->Label() : "none", step.parts.empty() ? "none" : step.parts.front());
    EXPECT_EQ(object->GetComponent<OtherPart>() != nullptr, step.derived);
  }
}

TEST_F(FrameStateTest, VisitsSeePendingComponentsOnlyWhenAsked) {
  GameObject* object = Make("o");
  object->AddComponent<Part>("a");
  Part* doomed = object->AddComponent<Part>("b");
  scenes.Destroy(doomed);
  auto visit = [&](bool withPending) {
    Lines seen;
    object->VisitComponents<Tagged>(withPending, [&](Component& component, Tagged& tagged) {
      // Both arguments must be the same object seen two ways, so casting the component across must
      // give exactly the interface pointer handed over.
      EXPECT_EQ(dynamic_cast<Tagged*>(&component), &tagged);
      seen.push_back(tagged.Label());
      // False lets the visit go on. With true it would end at "a", and the call that includes
      // pending components could never show "b".
      return false;
    });
    return seen;
  };
  EXPECT_THAT(visit(false), ElementsAre("a"));
  EXPECT_THAT(visit(true), ElementsAre("a", "b"));
  // Stopping early reports it.
  EXPECT_TRUE(object->VisitComponents<Part>(false, [](Component&, Part&) { return true; }));
  // The object has no Hooks component, so the visitor never runs and nothing can report a stop,
  // even though it would return true.
  EXPECT_FALSE(object->VisitComponents<Hooks>(false, [](Component&, Hooks&) { return true; }));
}

// Again each row starts from the state the row before left. No flush runs in this test, so leaf
// and part can still be read after their ancestors have been marked for destroy.
TEST_F(FrameStateTest, HierarchyStateFollowsActivityParentsAndDestroys) {
  GameObject* root = Make("root");
  GameObject* middle = Make("middle", root);
  GameObject* leaf = Make("leaf", middle);
  GameObject* elsewhere = Make("elsewhere");
  // A component keeps its object's answer too.
  const Component* part = leaf->AddComponent<Part>("part");
  struct Step {
    const char* what;
    std::function<void()> change;
    bool active;
    bool pending;
  };
  // Activity and pending destroy are separate answers: when elsewhere is marked, leaf stays active
  // but becomes pending, and moving middle to the root clears the pending answer at once although
  // elsewhere is still marked. The last row gives the opposite pair for activity, since middle was
  // switched off before it was marked.
  const std::vector<Step> steps = {
      {"as made", [] {}, true, false},
      {"the root off", [&] { root->SetActive(false); }, false, false},
      {"moved out from under it", [&] { middle->GetTransform()->SetParent(elsewhere->GetTransform()); }, true, false},
      {"its new parent off", [&] { elsewhere->SetActive(false); }, false, false},
      {"back on", [&] { elsewhere->SetActive(true); }, true, false},
      {"the new parent waits for destroy", [&] { scenes.Destroy(elsewhere); }, true, true},
      {"moved away before the flush", [&] { middle->GetTransform()->SetParent(nullptr); }, true, false},
      {"itself off", [&] { middle->SetActive(false); }, false, false},
      {"itself waits for destroy", [&] { scenes.Destroy(middle); }, false, true},
  };
  for (const Step& step : steps) {
    SCOPED_TRACE(step.what);
    (void)leaf->ActiveInHierarchy();
    (void)leaf->IsPendingDestroyInHierarchy();
    (void)part->IsActiveAndEnabled();
    step.change();
    // The part is never disabled itself, so its answer must equal the activity of the object it
    // sits on.
    EXPECT_EQ(part->IsActiveAndEnabled(), step.active);
    EXPECT_EQ(leaf->ActiveInHierarchy(), step.active);
    EXPECT_EQ(leaf->IsPendingDestroyInHierarchy(), step.pending);
  }
}

TEST_F(FrameStateTest, ComponentsEnabledByAStartStartInRegistrationOrder) {
  GameObject* object = Make("o");
  auto* a = object->AddComponent<Hooks>(lines, "a");
  auto* b = object->AddComponent<Hooks>(lines, "b");
  auto* c = object->AddComponent<Hooks>(lines, "c");
  auto* d = object->AddComponent<Hooks>(lines, "d");
  // With b and d off before the first frame, only a and c are due to start; the other two depend
  // on the actions below.
  b->SetEnabled(false);
  d->SetEnabled(false);
  // d comes after a, so it starts in the same pass; b comes before c, so it waits.
  a->onStart = [d] { d->SetEnabled(true); };
  c->onStart = [b] { b->SetEnabled(true); };

  Frame();
  // The start of a enables d, which lies ahead in the pass and is reached after c. The start of c
  // enables b, whose place has already gone by, so b gets neither Start nor Update in this frame.
  EXPECT_THAT(lines, ElementsAre("a.Start", "c.Start", "d.Start", "a.Update", "c.Update", "d.Update"));
  lines.clear();
  Frame();
  // Once started, b is updated second, at its place in registration order, and not at the end for
  // having started last.
  EXPECT_THAT(lines, ElementsAre("b.Start", "a.Update", "b.Update", "c.Update", "d.Update"));
}

TEST_F(FrameStateTest, AComponentHeldBackByADyingParentStartsOnceMovedAway) {
  GameObject* parent = Make("parent");
  GameObject* child = Make("child", parent);
  child->AddComponent<Hooks>(lines, "c");
  scenes.Destroy(parent);

  // The frame is run in pieces here so that the child can move between the start pass and the
  // flush.
  scenes.RunStart();
  EXPECT_TRUE(lines.empty());
  // Moving before the flush takes the child out of the hierarchy being destroyed, so the flush
  // removes the parent but leaves the child and its component.
  child->GetTransform()->SetParent(nullptr);
  scenes.RunUpdate();
  scenes.RunLateUpdate();
  scenes.FlushDestroyed();
  // Although the child is free by now, its component has missed the start pass, and a component
  // that has not started gets no Update.
  EXPECT_TRUE(lines.empty());

  Frame();
  EXPECT_THAT(lines, ElementsAre("c.Start", "c.Update"));
}

TEST_F(FrameStateTest, EachStepReachesTheComponentsThatOverrideIt) {
  GameObject* object = Make("o");
  object->AddComponent<LateOnly>(lines);
  object->AddComponent<UpdateOnly>(lines);
  object->AddComponent<BothThroughBase>(lines);
  object->AddComponent<Part>("idle");
  // All Updates come before all LateUpdates, each group in registration order. That puts LateOnly
  // third although it was added first; Part overrides neither step and adds no line.
  const Lines frame = {"UpdateOnly.Update", "UpdateOnly.Update", "LateOnly.LateUpdate", "Both.LateUpdate"};
  // Several frames in a row must give the same calls, so a kept list that loses or doubles an
  // entry after its first use would show.
  for (int i = 0; i < 3; ++i) {
    SCOPED_TRACE(i);
    Frame();
    EXPECT_THAT(lines, ElementsAreArray(frame));
    lines.clear();
  }
  // A component added later still gets its calls.
  object->AddComponent<LateOnly>(lines);
  Frame();
  EXPECT_THAT(lines, ElementsAre("UpdateOnly.Update", "UpdateOnly.Update", "LateOnly.LateUpdate", "Both.LateUpdate",
                                 "LateOnly.LateUpdate"));
}

} // namespace
