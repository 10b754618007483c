// Input handlers: the active switch, control listeners per code, and the multi handler's
// forwarding to its current control and fan-out to its list.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "actors/core/Actor.h"
#include "actors/core/TeamModel.h"
#include "actors/input/BaseInputHandler.h"
#include "actors/input/MultiInputHandler.h"
#include "actors/null/NullEngines.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"

namespace {

using actors::ControlCode;
using actors::MultiInputHandler;
using Journal = std::vector<std::string>;

// Writes its activations into a journal shared by the handlers of a test, so their order across
// handlers can be checked. The hooks use the pointer unchecked, so it must be set before the
// handler is switched.
class NotingHandler : public actors::BaseInputHandler {
public:
  Journal* journal = nullptr;
  std::string name;

protected:
  void OnActivate() override { journal->push_back(name + " on"); }
  void OnDeactivate() override { journal->push_back(name + " off"); }
};

class InputHandlerTest : public ::testing::Test {
protected:
  void SetUp() override {
    object = engine.Scenes().ActiveScene()->CreateGameObject("Hero");
    // Kept off so that a test decides when the object wakes; only the actor test switches it on.
    object->SetActive(false);
    actor = object->AddComponent<actors::Actor>();
  }
  NotingHandler* Handler(const std::string& name) {
    auto* handler = object->AddComponent<NotingHandler>();
    handler->journal = &journal;
    handler->name = name;
    handler->Initialize(*actor);
    return handler;
  }

  engine::Engine engine;
  engine::GameObject* object = nullptr;
  actors::Actor* actor = nullptr;
  Journal journal;
};

// A handler starts inactive, so the first call is no change and leaves no entry, and neither does
// the second switch on.
TEST_F(InputHandlerTest, OnlyAChangeOfTheActiveSwitchCallsTheHooks) {
  NotingHandler* handler = Handler("a");
  handler->SetActive(false);
  handler->SetActive(true);
  handler->SetActive(true);
  handler->SetActive(false);
  EXPECT_EQ(journal, (Journal{"a on", "a off"}));
}

TEST_F(InputHandlerTest, ControlsCallTheirListenersInOrderUntilInitializeStartsOver) {
  NotingHandler* handler = Handler("a");
  handler->InvokeControl(ControlCode::Move); // nobody listens: nothing
  auto first = handler->SubscribeControl(ControlCode::Move, [&] { journal.push_back("first"); });
  auto second = handler->SubscribeControl(ControlCode::Move, [&] { journal.push_back("second"); });
  auto stop = handler->SubscribeControl(ControlCode::StopMove, [&] { journal.push_back("stop"); });
  handler->InvokeControl(ControlCode::Move);
  // Ends one listener of this code; the other one on Move stays and is the only one heard on the
  // next call.
  handler->UnsubscribeControl(ControlCode::Move, first);
  handler->InvokeControl(ControlCode::Move);
  handler->InvokeControl(ControlCode::StopMove);
  EXPECT_EQ(journal, (Journal{"first", "second", "second", "stop"}));

  journal.clear();
  // A second Initialize empties the listener table even though the handles for Move and StopMove
  // are still held.
  handler->Initialize(*actor);
  handler->InvokeControl(ControlCode::Move);
  handler->InvokeControl(ControlCode::StopMove);
  EXPECT_TRUE(journal.empty());
  // Ending a subscription of the old table is harmless.
  second.Reset();
}

// The callback throws away the table it is being called from and then goes on to write to the
// journal. The invocation must therefore keep the running callback alive until it returns; the
// second invocation finds no listener.
TEST_F(InputHandlerTest, AListenerMayStartTheTableOverWhileItRuns) {
  NotingHandler* handler = Handler("a");
  auto restart = handler->SubscribeControl(ControlCode::Move, [&] {
    handler->Initialize(*actor);
    journal.push_back("restarted");
  });
  handler->InvokeControl(ControlCode::Move);
  handler->InvokeControl(ControlCode::Move);
  EXPECT_EQ(journal, (Journal{"restarted"}));
}

TEST_F(InputHandlerTest, TheMultiHandlerSwitchesItsCurrentControlAndFansSubscriptionsOut) {
  auto* multi = object->AddComponent<MultiInputHandler>();
  multi->Initialize(*actor);
  NotingHandler* a = Handler("a");
  NotingHandler* b = Handler("b");
  multi->AddControl(a);
  multi->AddControl(b);
  // One handle stands for the listener on both controls, which are already in the list when it is
  // made.
  auto both = multi->SubscribeControl(ControlCode::Move, [&] { journal.push_back("move"); });

  multi->SetControl(a);
  // The old control is switched off before the new one is switched on, so two are not active at
  // once.
  multi->SetControl(b);
  EXPECT_EQ(journal, (Journal{"a on", "a off", "b on"}));
  journal.clear();

  // Invoking goes to the current control only; the subscription reached both.
  multi->InvokeControl(ControlCode::Move);
  // Called directly to show that a is subscribed too. Two entries in all mean that the call
  // through multi reached b alone.
  a->InvokeControl(ControlCode::Move);
  EXPECT_EQ(journal, (Journal{"move", "move"}));
  journal.clear();
  multi->UnsubscribeControl(ControlCode::Move, both);
  a->InvokeControl(ControlCode::Move);
  b->InvokeControl(ControlCode::Move);
  EXPECT_TRUE(journal.empty());

  // Joystick values live on the current control; lock and active are the multi's own.
  multi->SetJoystickDirection({0.5f, 1});
  multi->SetJoystickDirectionScalar(0.7f);
  multi->SetIsUsingJoystick(true);
  EXPECT_EQ(b->JoystickDirection(), (engine::Vec2{0.5f, 1}));
  EXPECT_FLOAT_EQ(b->JoystickDirectionScalar(), 0.7f);
  EXPECT_TRUE(b->IsUsingJoystick());
  EXPECT_EQ(a->JoystickDirection(), engine::Vec2{});
  multi->SetLock(true);
  EXPECT_FALSE(b->Lock());

  // Switching the multi off and on switches its current control.
  multi->SetActive(true);
  multi->SetActive(false);
  EXPECT_EQ(journal, (Journal{"b off"}));
}

// Being in the list is not enough: a was added but never made current. Writes through multi are
// dropped and reads give zero or false.
TEST_F(InputHandlerTest, WithoutACurrentControlNothingIsForwarded) {
  auto* multi = object->AddComponent<MultiInputHandler>();
  multi->Initialize(*actor);
  NotingHandler* a = Handler("a");
  multi->AddControl(a);
  auto sub = a->SubscribeControl(ControlCode::Move, [&] { journal.push_back("move"); });
  multi->InvokeControl(ControlCode::Move);
  multi->SetJoystickDirection({1, 1});
  EXPECT_TRUE(journal.empty());
  EXPECT_EQ(multi->JoystickDirection(), engine::Vec2{});
  EXPECT_FALSE(multi->IsUsingJoystick());
  EXPECT_EQ(multi->JoystickDirectionScalar(), 0);
  EXPECT_EQ(a->JoystickDirection(), engine::Vec2{});
}

// Three calls are refused with an error each: outer into its own list, outer as its own current
// control, and inner as outer's current control. Adding outer to inner is allowed, as it closes no
// circle yet.
TEST_F(InputHandlerTest, AMultiHandlerRefusesToHoldItself) {
  auto* outer = object->AddComponent<MultiInputHandler>();
  auto* inner = object->AddComponent<MultiInputHandler>();
  outer->Initialize(*actor);
  inner->Initialize(*actor);
  engine::LogCapture log;
  outer->AddControl(outer);
  outer->SetControl(outer);
  inner->AddControl(outer);
  outer->SetControl(inner); // inner holds outer already
  EXPECT_EQ(log.Count(engine::LogLevel::Error), 3u);
  EXPECT_EQ(outer->ControlCount(), 0u);
  EXPECT_EQ(outer->CurrentControl(), nullptr);
  // Nothing recurses for ever.
  inner->SetControl(outer);
  // With no current control in outer the call ends there, and the subscription below goes from
  // inner to outer, whose list is empty.
  outer->InvokeControl(ControlCode::Move);
  auto sub = inner->SubscribeControl(ControlCode::Move, [] {});
}

TEST_F(InputHandlerTest, TheActorLocksAnActiveHandlerWhenSwitchedOffAndItsResetUnlocks) {
  NotingHandler* handler = Handler("a");
  object->SetActive(true);
  EXPECT_EQ(&actor->InputHandler(), handler);
  actor->InitializeActor(actors::TeamModel::NullModel());
  actor->SetActive(false);
  EXPECT_FALSE(handler->Lock()); // not active: left alone
  handler->SetActive(true);
  // The actor was switched off already, yet this call locks the handler: unlike the handler's own
  // switch, it acts without a change.
  actor->SetActive(false);
  EXPECT_TRUE(handler->Lock());
  actor->Reset();
  EXPECT_FALSE(handler->Lock());
  // A destroyed handler leaves the slot to the null handler.
  engine::Destroy(handler);
  // The destroyed handler is given a frame before the slot is read again.
  engine.Step(1.0f / 60.0f);
  // Compared by address, since the null handler is one shared object.
  EXPECT_EQ(&actor->InputHandler(), &actors::NullInputHandler::Shared());
}

} // namespace
