/*
 * Feeds queued finger events through an engine frame and checks which Selectable they select or
 * release. Events go from the queue to Fingers, and SelectionSystem picks a target by its 2D
 * collider when a finger goes down. The fixture subscribes to the targets' events and journals
 * them as text, so a test compares whole sequences and an empty journal proves that nothing fired.
 * Lower z lies in front.
 */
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
#include "engine/input/Finger.h"
#include "engine/input/Fingers.h"
#include "engine/input/QueuedInputSource.h"
#include "engine/input/Selectable.h"
#include "engine/input/SelectionSystem.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/physics/CircleCollider2D.h"
#include "engine/physics/Physics2D.h"
#include "engine/physics/PhysicsComponents.h"
#include "engine/templates/ComponentRegistry.h"
#include "engine/templates/Template.h"
#include "engine/templates/Templates.h"

namespace {

using engine::BoxCollider2D;
using engine::CircleCollider2D;
using engine::Engine;
using engine::Finger;
using engine::FingerEvent;
using engine::FingerPhase;
using engine::Fingers;
using engine::GameObject;
using engine::Physics2D;
using engine::QueuedInputSource;
using engine::Ref;
using engine::Selectable;
using engine::SelectionSystem;
using engine::Subscription;
using engine::Vec2;
using engine::Vec3;
using ::testing::ElementsAre;
using ::testing::IsEmpty;

using Lines = std::vector<std::string>;

class SelectionTest : public ::testing::Test {
protected:
  SelectionTest() {
    auto source = std::make_unique<QueuedInputSource>();
    // The raw pointer is taken before the move, because fingers owns the source afterwards and the
    // tests still need to push events into it.
    queue = source.get();
    fingers.SetSource(std::move(source));
  }

  // A 1 × 1 touch target centred at `at`, journaling its selection.
  Selectable* Target(const std::string& name, Vec3 at, bool deselectOnUp = true) {
    GameObject* object = engine.Scenes().ActiveScene()->CreateGameObject(name);
    object->GetTransform()->SetPosition(at);
    object->AddComponent<BoxCollider2D>()->SetIsTrigger(true);
    return Watch(object->AddComponent<Selectable>(), name, deselectOnUp);
  }
  // Sets the release behaviour and journals both events under the given name. The name is captured
  // by value because the callbacks run long after this call returns, and the subscription handles
  // are kept in the fixture.
  Selectable* Watch(Selectable* selectable, const std::string& name, bool deselectOnUp = true) {
    selectable->SetDeselectOnUp(deselectOnUp);
    subscriptions.push_back(selectable->OnSelected.Subscribe(
        [this, name](Finger& f) { journal.push_back(name + " selected by " + std::to_string(f.index)); }));
    subscriptions.push_back(
        selectable->OnDeselected.Subscribe([this, name] { journal.push_back(name + " deselected"); }));
    return selectable;
  }
  void Push(FingerPhase phase, Vec2 at, int finger = 0) { queue->Push(FingerEvent{finger, phase, at}); }
  // Hands over the journal and leaves it empty, so the result holds what was journaled since the
  // previous call, including events raised directly between two frames.
  Lines Frame() {
    engine.Step(1.0f / 60.0f);
    return std::exchange(journal, {});
  }
  // Down and up go into separate frames, and their lines are joined in that order.
  Lines Tap(Vec2 at, int finger = 0) {
    Push(FingerPhase::Down, at, finger);
    Lines down = Frame();
    Push(FingerPhase::Up, at, finger);
    Lines up = Frame();
    down.insert(down.end(), up.begin(), up.end());
    return down;
  }

  Engine engine;
  // The order of these members matters: physics and fingers are built on engine, and selection on
  // fingers.
  Physics2D physics{engine};
  Fingers fingers{engine};
  SelectionSystem selection{fingers};
  QueuedInputSource* queue = nullptr;
  std::vector<Subscription> subscriptions;
  Lines journal;
};

TEST_F(SelectionTest, AFingerDownOnTheColliderSelectsAndItsReleaseDeselects) {
  Selectable* target = Target("Cat", {2, 2, 0});
  bool selectedInDownHandler = false;
  // This handler is subscribed to the public event to find out whether the selection has already
  // been made by the time it runs.
  auto down = fingers.OnFingerDown.Subscribe([&](Finger&) { selectedInDownHandler = target->IsSelected(); });

  // The box spans 1.5 to 2.5 on both axes, so this point is off centre but inside.
  Push(FingerPhase::Down, {2.3f, 1.8f});
  EXPECT_THAT(Frame(), ElementsAre("Cat selected by 0"));
  EXPECT_TRUE(selectedInDownHandler) << "the public finger events already see the selection";
  EXPECT_TRUE(target->IsSelected());
  EXPECT_TRUE(target->IsSelectedBy(0));
  Push(FingerPhase::Move, {9, 9});
  EXPECT_THAT(Frame(), IsEmpty()) << "moving away keeps the selection";
  Push(FingerPhase::Up, {9, 9});
  EXPECT_THAT(Frame(), ElementsAre("Cat deselected"));
  EXPECT_FALSE(target->IsSelected());
  EXPECT_THAT(target->SelectingFingers(), IsEmpty());
}

TEST_F(SelectionTest, SwitchedOffItSelectsNothingButAHeldFingerStillLetsGo) {
  Target("Cat", {0, 0, 0});
  Push(FingerPhase::Down, {0, 0});
  EXPECT_THAT(Frame(), ElementsAre("Cat selected by 0"));
  // Switched off in the middle of a hold: the release must still deselect, or the target would
  // stay selected for good.
  selection.SetEnabled(false);
  Push(FingerPhase::Up, {0, 0});
  EXPECT_THAT(Frame(), ElementsAre("Cat deselected"));
  EXPECT_THAT(Tap({0, 0}), IsEmpty());
  selection.SetEnabled(true);
  EXPECT_THAT(Tap({0, 0}), ElementsAre("Cat selected by 0", "Cat deselected"));
}

TEST_F(SelectionTest, TouchesElsewhereOrOnPlainCollidersSelectNothing) {
  Target("Cat", {0, 0, 0});
  // The wall has a collider but no Selectable, so a touch on it finds nothing to select.
  GameObject* wall = engine.Scenes().ActiveScene()->CreateGameObject("Wall");
  wall->GetTransform()->SetPosition({5, 5, 0});
  wall->AddComponent<BoxCollider2D>();
  EXPECT_THAT(Tap({3, 0}), IsEmpty());
  EXPECT_THAT(Tap({5, 5}), IsEmpty());

  // A collider that cannot be selected does not hide the one behind it.
  wall->GetTransform()->SetPosition({0, 0, -5});
  // The wall now covers the cat with a lower z, and the pick has to pass through it.
  EXPECT_THAT(Tap({0, 0}), ElementsAre("Cat selected by 0", "Cat deselected"));
}

TEST_F(SelectionTest, TheSelectableMayCarryTheCollidersOfItsChildren) {
  GameObject* actor = engine.Scenes().ActiveScene()->CreateGameObject("Actor");
  Watch(actor->AddComponent<Selectable>(), "Actor");
  // The collider sits on the child alone, four units from the actor, so selecting at (4, 0) means
  // finding the Selectable on the parent.
  GameObject* part = engine.Scenes().ActiveScene()->CreateGameObject("Part", actor->GetTransform());
  part->GetTransform()->SetLocalPosition({4, 0, 0});
  part->AddComponent<CircleCollider2D>();
  EXPECT_THAT(Tap({4, 0}), ElementsAre("Actor selected by 0", "Actor deselected"));
}

TEST_F(SelectionTest, WithoutDeselectOnReleaseTheSelectionLastsUntilDeselect) {
  Selectable* target = Target("Card", {0, 0, 0}, false);
  EXPECT_THAT(Tap({0, 0}), ElementsAre("Card selected by 0"));
  EXPECT_TRUE(target->IsSelected());
  EXPECT_THAT(target->SelectingFingers(), IsEmpty()) << "the finger is gone";
  EXPECT_THAT(Tap({0, 0}), IsEmpty()) << "already selected";
  target->Deselect();
  // Deselect raises its event at once, so the journal is read directly without running a frame.
  EXPECT_THAT(journal, ElementsAre("Card deselected"));
}

TEST_F(SelectionTest, TheTopmostSelectableWins) {
  // On x the boxes cover -0.5..0.5 (Back), -0.2..0.8 (Front) and -0.8..0.2 (Middle). All three
  // contain 0, where the lowest z wins; -0.6 lies in Middle alone.
  Target("Back", {0, 0, 1});
  Target("Front", {0.3f, 0, -1});
  Target("Middle", {-0.3f, 0, 0});
  EXPECT_THAT(Tap({0, 0}), ElementsAre("Front selected by 0", "Front deselected"));
  EXPECT_THAT(Tap({-0.6f, 0}), ElementsAre("Middle selected by 0", "Middle deselected"));
}

TEST_F(SelectionTest, AFingerThatWentDownOverTheGuiSelectsNothingUnlessAllowed) {
  Target("Cat", {0, 0, 0});
  // Plays the part of the interface by marking the finger on its way down. The hook stays in place
  // for both taps, so the second differs only in the setting.
  Subscription gui = fingers.AddHook(Fingers::kUiHookPriority, [](FingerPhase phase, Finger& f) {
    if (phase == FingerPhase::Down) f.startedOverGui = f.isOverGui = true;
  });
  EXPECT_THAT(Tap({0, 0}), IsEmpty());
  selection.SetIgnoreStartedOverGui(false);
  EXPECT_THAT(Tap({0, 0}), ElementsAre("Cat selected by 0", "Cat deselected"));
}

TEST_F(SelectionTest, TwoFingersShareOneSelectionUntilTheLastLifts) {
  Selectable* target = Target("Ball", {0, 0, 0});
  Push(FingerPhase::Down, {0, 0}, 0);
  // The second finger joins an existing selection, so it is recorded as selecting but raises no
  // event of its own.
  Push(FingerPhase::Down, {0.2f, 0}, 1);
  EXPECT_THAT(Frame(), ElementsAre("Ball selected by 0"));
  EXPECT_THAT(target->SelectingFingers(), ElementsAre(0, 1));
  Push(FingerPhase::Up, {0, 0}, 0);
  EXPECT_THAT(Frame(), IsEmpty());
  EXPECT_TRUE(target->IsSelectedBy(1));
  EXPECT_FALSE(target->IsSelectedBy(0));
  Push(FingerPhase::Up, {0, 0}, 1);
  EXPECT_THAT(Frame(), ElementsAre("Ball deselected"));
}

TEST_F(SelectionTest, SwitchedOffAndOnInOneFrameItIsAFreshWorkingTarget) {
  Selectable* old = Target("Cat", {0, 0, 0});
  // The owner is fetched first, since it is needed after the old component has been destroyed.
  GameObject* cat = old->Owner();
  // What turning an actor's touch input off and on again in one step does.
  engine::Destroy(old);
  // No frame runs between these destructions and the lookups below, so both components must count
  // as gone immediately and must not get in the way of their replacements.
  engine::Destroy(cat->GetComponent<BoxCollider2D>());
  EXPECT_EQ(cat->GetComponent<Selectable>(), nullptr) << "a dying selectable counts as gone";
  EXPECT_EQ(cat->GetComponent<BoxCollider2D>(), nullptr);
  EXPECT_EQ(selection.PickAtWorld({0, 0}), nullptr);
  cat->AddComponent<BoxCollider2D>()->SetIsTrigger(true);
  // Watched under another name, so the journal shows which of the two components was selected.
  Selectable* fresh = Watch(cat->AddComponent<Selectable>(), "Fresh");
  EXPECT_EQ(selection.PickAtWorld({0, 0}), fresh);
  EXPECT_THAT(Tap({0, 0}), ElementsAre("Fresh selected by 0", "Fresh deselected"));
}

TEST_F(SelectionTest, ATargetThatGoesAwayWhileHeldIsLetGoQuietly) {
  Selectable* target = Target("Cat", {0, 0, 0});
  Push(FingerPhase::Down, {0, 0});
  EXPECT_THAT(Frame(), ElementsAre("Cat selected by 0"));
  // Disabling drops the selection without raising OnDeselected. The next Frame would return such a
  // line, as the journal is not emptied in between.
  target->SetEnabled(false);
  EXPECT_FALSE(target->IsSelected());
  Push(FingerPhase::Up, {0, 0});
  EXPECT_THAT(Frame(), IsEmpty());
  EXPECT_THAT(Tap({0, 0}), IsEmpty()) << "a disabled selectable cannot be selected";

  target->SetEnabled(true);
  Push(FingerPhase::Down, {0, 0});
  EXPECT_THAT(Frame(), ElementsAre("Cat selected by 0"));
  // The target disappears while finger 0 is still down, so the release that follows has nobody to
  // notify. The pointer is not used again after this.
  engine::DestroyImmediate(target->Owner());
  Push(FingerPhase::Up, {0, 0});
  EXPECT_THAT(Frame(), IsEmpty());
}

TEST_F(SelectionTest, AColliderSwitchedOffCanNoLongerBeSelected) {
  Selectable* dot = Target("Dot", {0, 0, 0});
  // Only the collider is off; the Selectable stays enabled, yet without its shape there is nothing
  // to hit.
  dot->Owner()->GetComponent<BoxCollider2D>()->SetEnabled(false);
  EXPECT_THAT(Tap({0, 0}), IsEmpty());
}

TEST_F(SelectionTest, ScreenPointsGoThroughTheWorldConversion) {
  // Screen (460, 740) maps to (4.6 - 3.6, 7.4 - 6.4) = (1, 1), the cat's centre, while (100, 100)
  // maps to (-2.6, -5.4), where nothing stands.
  fingers.SetScreenToWorld([](Vec3 screen) { return Vec3(screen.x / 100.0f - 3.6f, screen.y / 100.0f - 6.4f, 0); });
  Target("Cat", {1, 1, 0});
  EXPECT_THAT(Tap({460, 740}), ElementsAre("Cat selected by 0", "Cat deselected"));
  EXPECT_EQ(selection.PickAtScreen({460, 740})->Owner()->Name(), "Cat");
  EXPECT_EQ(selection.PickAtScreen({100, 100}), nullptr);
}

TEST_F(SelectionTest, TemplatesAuthorTouchTargets) {
  engine::RegisterPhysicsComponents();
  engine::RegisterSelectionComponents();
  const auto templ = engine::Template::Parse(nlohmann::json::parse(R"({
    "name": "Button", "transform": {"position": [3, 0]},
    "components": [{"type": "CircleCollider2D", "radius": 0.4, "isTrigger": true},
                   {"type": "Selectable", "deselectOnUp": true}]})"),
                                             "test/Button");
  GameObject* button = engine::Templates::Instantiate(*templ);
  ASSERT_NE(button, nullptr);
  // Watch sets the release flag itself, so the value read from the template is passed back in;
  // otherwise Watch's default would hide what was authored.
  Watch(button->GetComponent<Selectable>(), "Button", button->GetComponent<Selectable>()->DeselectOnUp());
  // The centre is at x 3 with radius 0.4: 3.3 is 0.3 away and hits, 3.5 is 0.5 away and misses.
  EXPECT_THAT(Tap({3.3f, 0}), ElementsAre("Button selected by 0", "Button deselected"));
  EXPECT_THAT(Tap({3.5f, 0}), IsEmpty()) << "outside the authored radius";
  // The registry is global, so the names registered above are removed again to keep this test from
  // affecting others.
  for (const char* name :
       {"Rigidbody2D", "BoxCollider2D", "CircleCollider2D", "PolygonCollider2D", "EdgeCollider2D", "Selectable"})
    engine::ComponentRegistry::Global().Unregister(name);
}

} // namespace
