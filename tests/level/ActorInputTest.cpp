// Touch input of level actors, driven through the engine's fingers, physics and selection.
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Transform.h"
#include "engine/input/Fingers.h"
#include "engine/input/QueuedInputSource.h"
#include "engine/input/Selectable.h"
#include "engine/input/SelectionSystem.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/physics/Physics2D.h"
#include "framework/Callback.h"
#include "level/runtime/actors/NullParts.h"
#include "level/runtime/actors/inputs/TouchInput.h"
#include "level/runtime/actors/inputs/UIInput.h"

namespace level {
namespace {

using engine::BoxCollider2D;
using engine::FingerEvent;
using engine::FingerPhase;
using engine::GameObject;
using engine::Selectable;
using engine::Vec2;
using ::testing::ElementsAre;
using ::testing::IsEmpty;

using Lines = std::vector<std::string>;

// The fixture stands in for a player's finger: tests push finger events, step the engine and read
// back what the input's handlers wrote to the journal. Nothing pushed to the queue takes effect
// until Frame() steps the engine, so an expectation about a touch has to follow a frame.
class ActorInputTest : public ::testing::Test {
protected:
  // The raw pointer is taken before the move, since `source` is empty afterwards. It lets the
  // tests go on pushing events into a source that `fingers` now owns.
  ActorInputTest() {
    auto source = std::make_unique<engine::QueuedInputSource>();
    queue = source.get();
    fingers.SetSource(std::move(source));
    // Without a camera a screen point is the world point.
    graphic = engine.Scenes().ActiveScene()->CreateGameObject("Graphic");
    graphic->GetTransform()->SetPosition({2, 2, 0});
  }

  // The callback captures this fixture, so it must not stay subscribed to anything that outlives
  // the test.
  framework::Callback<> Note(const std::string& text) {
    return framework::Callback<>([this, text] { journal.push_back(text); });
  }
  void Watch(IInput& input) {
    input.AddOnSelected(Note("selected"));
    input.AddOnDeselected(Note("deselected"));
  }
  // Steps one sixtieth of a second and hands over the journal, leaving it empty. Each result
  // therefore holds what was noted since the previous Frame(), including notes made between the
  // two steps.
  Lines Frame() {
    engine.Step(1.0f / 60.0f);
    return std::exchange(journal, {});
  }
  // Down and Up go into separate frames, so a full tap takes two steps. The lines of both are
  // joined in order: a working input gives "selected" from the first and "deselected" from the
  // second.
  Lines Tap(Vec2 at) {
    queue->Push(FingerEvent{0, FingerPhase::Down, at});
    Lines lines = Frame();
    queue->Push(FingerEvent{0, FingerPhase::Up, at});
    Lines up = Frame();
    lines.insert(lines.end(), up.begin(), up.end());
    return lines;
  }
  template <class T> std::size_t Count() const { return graphic->GetComponents<T>().size(); }

  // Declaration order matters from here on: physics and fingers are built on the engine, and
  // selection on the fingers. Destruction runs the other way round, so each goes before what it
  // refers to.
  engine::Engine engine;
  engine::Physics2D physics{engine};
  engine::Fingers fingers{engine};
  engine::SelectionSystem selection{fingers};
  // Not owned; it points into the source held by `fingers`.
  engine::QueuedInputSource* queue = nullptr;
  GameObject* graphic = nullptr;
  Lines journal;
};

TEST_F(ActorInputTest, StartsInactiveWithNothingOnItsObject) {
  TouchInput input(graphic);
  Watch(input);
  EXPECT_FALSE(input.IsActive());
  EXPECT_FALSE(input.IsSelected());
  EXPECT_EQ(Count<BoxCollider2D>(), 0u);
  EXPECT_EQ(Count<Selectable>(), 0u);
  // The handlers are already subscribed here, so the empty result shows that subscribing alone
  // does not make the object touchable.
  EXPECT_THAT(Tap({2, 2}), IsEmpty());
}

TEST_F(ActorInputTest, ActivatingAddsATriggerAndASelectableOnce) {
  TouchInput input(graphic);
  input.SetActive(true);
  // The repeated call must change nothing. A second collider or selectable would show up in the
  // counts below.
  input.SetActive(true);
  EXPECT_TRUE(input.IsActive());
  ASSERT_EQ(Count<BoxCollider2D>(), 1u);
  // These are assertions rather than expectations because the lines below dereference both
  // components.
  ASSERT_EQ(Count<Selectable>(), 1u);
  EXPECT_TRUE(graphic->GetComponent<BoxCollider2D>()->IsTrigger());
  EXPECT_TRUE(graphic->GetComponent<Selectable>()->DeselectOnUp());
  EXPECT_EQ(input.Selectable(), graphic->GetComponent<Selectable>());
}

TEST_F(ActorInputTest, AFingerDownAndUpRaisesSelectedThenDeselectedOnce) {
  TouchInput input(graphic);
  Watch(input);
  input.SetActive(true);
  // The touch is 0.2 and 0.1 away from the graphic's centre at (2, 2), which shows that the whole
  // box reacts and not just its middle.
  queue->Push(FingerEvent{0, FingerPhase::Down, {2.2f, 1.9f}});
  EXPECT_THAT(Frame(), ElementsAre("selected"));
  EXPECT_TRUE(input.IsSelected());
  // Dragging the finger far outside the box does not end the selection. It lasts until the finger
  // goes up, wherever that happens.
  queue->Push(FingerEvent{0, FingerPhase::Move, {8, 8}});
  EXPECT_THAT(Frame(), IsEmpty());
  queue->Push(FingerEvent{0, FingerPhase::Up, {8, 8}});
  EXPECT_THAT(Frame(), ElementsAre("deselected"));
  EXPECT_FALSE(input.IsSelected());
  EXPECT_THAT(Tap({5, 5}), IsEmpty()) << "a touch beside it selects nothing";
}

TEST_F(ActorInputTest, AnExistingBoxColliderIsKeptAsItIs) {
  auto* solid = graphic->AddComponent<BoxCollider2D>();
  // A 3 by 3 box around (2, 2) reaches from 0.5 to 3.5 on both axes. The tap at (3.3, 3.3) below
  // is 1.3 from the centre, so it lands inside as long as activation keeps this size.
  solid->SetSize({3, 3});
  TouchInput input(graphic);
  Watch(input);
  input.SetActive(true);
  EXPECT_EQ(Count<BoxCollider2D>(), 1u);
  EXPECT_EQ(graphic->GetComponent<BoxCollider2D>(), solid);
  EXPECT_FALSE(solid->IsTrigger()) << "its trigger flag is left alone";
  EXPECT_THAT(Tap({3.3f, 3.3f}), ElementsAre("selected", "deselected"));
}

TEST_F(ActorInputTest, AnExistingSelectableIsNotSubscribed) {
  // The selectable is set up just as the input would set up its own, so the missing events come
  // from its being there first and not from its settings.
  graphic->AddComponent<Selectable>()->SetDeselectOnUp(true);
  TouchInput input(graphic);
  Watch(input);
  input.SetActive(true);
  EXPECT_EQ(Count<Selectable>(), 1u);
  EXPECT_EQ(input.Selectable(), nullptr);
  EXPECT_THAT(Tap({2, 2}), IsEmpty());
  EXPECT_FALSE(input.IsSelected());
}

TEST_F(ActorInputTest, DeactivatingDestroysBothAndStopsTheEvents) {
  TouchInput input(graphic);
  Watch(input);
  input.SetActive(true);
  input.SetActive(false);
  EXPECT_FALSE(input.IsActive());
  EXPECT_FALSE(input.IsSelected());
  // A frame passes before the components are counted, so the test does not demand that they vanish
  // in the very call that switches the input off.
  Frame();
  EXPECT_EQ(graphic->ComponentCount(), 1u) << "only the transform is left";
  EXPECT_THAT(Tap({2, 2}), IsEmpty());
}

// In the first case no frame separates off from on, so the new components are requested before a
// step has run since the old ones were given up. Both cases must end with exactly one of each.
TEST_F(ActorInputTest, OffAndOnAgainGivesAFreshSubscribedSelectable) {
  struct Case {
    const char* name;
    bool sameFrame;
  };
  for (const Case& c : {Case{"in one frame", true}, Case{"a frame apart", false}}) {
    SCOPED_TRACE(c.name);
    TouchInput input(graphic);
    Watch(input);
    input.SetActive(true);
    // The reference tests false once its selectable has been destroyed, so it can be checked later
    // without touching a dead object.
    engine::Ref<Selectable> first = input.Selectable();
    input.SetActive(false);
    if (!c.sameFrame) Frame();
    input.SetActive(true);
    Frame();
    ASSERT_NE(input.Selectable(), nullptr);
    EXPECT_FALSE(first) << "the old selectable is gone";
    EXPECT_EQ(Count<Selectable>(), 1u);
    ASSERT_EQ(Count<BoxCollider2D>(), 1u);
    EXPECT_TRUE(graphic->GetComponent<BoxCollider2D>()->IsTrigger());
    EXPECT_THAT(Tap({2, 2}), ElementsAre("selected", "deselected")) << "the handlers added before fire again";
    // Both cases share the fixture's graphic. Switching off and stepping once clears it, so the
    // second case does not find a selectable left by the first, which would stay unsubscribed.
    input.SetActive(false);
    Frame();
  }
}

// The list grows to twice, once, twice. Removing one "twice" from the end leaves twice, once;
// removing the first occurrence would have left once, twice, so the expected order tells the two
// apart.
TEST_F(ActorInputTest, HandlersRunInOrderAndRemovalTakesTheLastOccurrence) {
  TouchInput input(graphic);
  const framework::Callback<> twice = Note("twice");
  input.AddOnSelected(twice);
  input.AddOnSelected(Note("once"));
  input.AddOnSelected(twice);
  input.RemoveOnSelected(twice);
  // Removing a callback that was never added must leave the list as it is.
  input.RemoveOnSelected(Note("never added"));
  input.SetActive(true);
  queue->Push(FingerEvent{0, FingerPhase::Down, {2, 2}});
  EXPECT_THAT(Frame(), ElementsAre("twice", "once"));
  // The handler is removed while the finger is still down, and the next selection must already do
  // without it.
  input.RemoveOnSelected(twice);
  // The finger has to go up first, so that the next Down starts a new selection.
  queue->Push(FingerEvent{0, FingerPhase::Up, {2, 2}});
  Frame();
  queue->Push(FingerEvent{0, FingerPhase::Down, {2, 2}});
  EXPECT_THAT(Frame(), ElementsAre("once"));
}

TEST_F(ActorInputTest, AHandlerMaySwitchTheInputOffFromItsEvent) {
  TouchInput input(graphic);
  input.AddOnSelected(framework::Callback<>([&] {
    journal.push_back("selected");
    // This switches the input off while its own event is still being raised. The Up of the same
    // tap then finds no selectable, so "deselected" is never noted.
    input.SetActive(false);
  }));
  input.AddOnDeselected(Note("deselected"));
  input.SetActive(true);
  EXPECT_THAT(Tap({2, 2}), ElementsAre("selected")) << "a destroyed selectable does not deselect";
  EXPECT_FALSE(input.IsActive());
  EXPECT_EQ(graphic->ComponentCount(), 1u);
}

TEST_F(ActorInputTest, NullAndUIInputsKeepSubscriptionsAndNeverFire) {
  UIInput ui;
  // NullInput::Value() is reached through a static call and may be used beyond this test. The loop
  // therefore takes its handlers off again and resets the draggable flag, as the handlers capture
  // this fixture.
  for (IInput* input : std::vector<IInput*>{&NullInput::Value(), &ui}) {
    const framework::Callback<> handler = Note("never");
    input->AddOnSelected(handler);
    input->AddOnDeselected(handler);
    input->SetActive(true);
    EXPECT_FALSE(input->IsActive());
    EXPECT_FALSE(input->IsSelected());
    input->SetDraggable(true);
    EXPECT_TRUE(input->Draggable());
    input->SetDraggable(false);
    input->RemoveOnSelected(handler);
    input->RemoveOnDeselected(handler);
  }
  // The journal has not been emptied since the loop, so this also catches a handler that ran
  // during SetActive(true).
  EXPECT_THAT(Tap({2, 2}), IsEmpty());
  TouchInput touch(graphic);
  EXPECT_FALSE(touch.Draggable());
  touch.SetDraggable(true);
  EXPECT_TRUE(touch.Draggable()) << "stored and read back";
}

TEST_F(ActorInputTest, AnInputWhoseObjectIsGoneOnlyKeepsItsFlag) {
  TouchInput input(graphic);
  input.SetActive(true);
  // `graphic` dangles from here on. The two switches after it must cope with the missing object
  // and still record the flag.
  engine::DestroyImmediate(graphic);
  input.SetActive(false);
  input.SetActive(true);
  EXPECT_TRUE(input.IsActive());
  EXPECT_FALSE(input.IsSelected());
}

} // namespace
} // namespace level
