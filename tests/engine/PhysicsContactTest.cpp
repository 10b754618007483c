/*
 * Checks which collision and trigger callbacks are sent, to whom, in what order and with what
 * data. Recorder components turn each callback into a line of text in one journal shared by the
 * fixture, so a test can compare a whole frame's traffic, both sides included, with a list of
 * strings. The usual path is to build objects with Make or Slider, run frames through Frames,
 * which empties the journal first and returns what was heard, and narrow the lines to one receiver
 * with Only. Recorders also keep the last contact for checks on its fields.
 */
#include <functional>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "engine/core/Component.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Transform.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/physics/CircleCollider2D.h"
#include "engine/physics/Physics2D.h"
#include "engine/physics/PhysicsTypes2D.h"
#include "engine/physics/Rigidbody2D.h"

namespace {

using engine::BoxCollider2D;
using engine::CircleCollider2D;
using engine::Component;
using engine::Contact2D;
using engine::Engine;
using engine::GameObject;
using engine::IPhysicsCallbacks2D;
using engine::LogCapture;
using engine::LogLevel;
using engine::Physics2D;
using engine::Ref;
using engine::Rigidbody2D;
using engine::RigidbodyType2D;
using engine::Vec2;
using engine::Vec3;
using ::testing::Contains;
using ::testing::ElementsAre;
using ::testing::IsEmpty;
using ::testing::Not;

using Lines = std::vector<std::string>;

// Writes "<label> <Callback> <other's name>" into a shared journal.
class Recorder : public Component, public IPhysicsCallbacks2D {
public:
  // The journal is held by reference, so the lines of different recorders interleave in the order
  // the callbacks were sent.
  Recorder(Lines& journal, std::string label) : journal_(journal), label_(std::move(label)) {}

  // Optional hook run on both collision and trigger enters. Tests use it to act from inside a
  // callback, for example by destroying objects or throwing.
  std::function<void(const Contact2D&)> onEnter;
  Contact2D last;

  void OnCollisionEnter2D(const Contact2D& c) override { Note("CollisionEnter", c, onEnter); }
  void OnCollisionStay2D(const Contact2D& c) override { Note("CollisionStay", c); }
  void OnCollisionExit2D(const Contact2D& c) override { Note("CollisionExit", c); }
  void OnTriggerEnter2D(const Contact2D& c) override { Note("TriggerEnter", c, onEnter); }
  void OnTriggerStay2D(const Contact2D& c) override { Note("TriggerStay", c); }
  void OnTriggerExit2D(const Contact2D& c) override { Note("TriggerExit", c); }

private:
  // The line is written and the contact stored before the hook runs, so an enter is on record even
  // if the hook throws. The name comes from the contact itself, not from the other object, which
  // may already be gone on an exit.
  void Note(const char* what, const Contact2D& c, const std::function<void(const Contact2D&)>& then = {}) {
    journal_.push_back(label_ + " " + what + " " + c.otherName);
    last = c;
    if (then) then(c);
  }
  Lines& journal_;
  std::string label_;
};

class PhysicsContactTest : public ::testing::Test {
protected:
  // The recorder's label is fixed to the name given here. Renaming the object later changes what
  // others report about it, but not the start of its own lines. Pass `record` as false for an
  // object that should leave no lines of its own.
  GameObject* Make(const std::string& name, Vec3 at, bool record = true) {
    GameObject* object = engine.Scenes().ActiveScene()->CreateGameObject(name);
    object->GetTransform()->SetPosition(at);
    if (record) object->AddComponent<Recorder>(journal, name);
    return object;
  }
  // A kinematic box sliding along x at `speed` units per second.
  GameObject* Slider(const std::string& name, Vec3 at, float speed) {
    // A speed of 0 gives a body that stays put and still takes part in trigger contacts, which
    // keeps a contact alive for as long as a test wants.
    GameObject* object = Make(name, at);
    object->AddComponent<BoxCollider2D>();
    auto* rb = object->AddComponent<Rigidbody2D>();
    rb->SetBodyType(RigidbodyType2D::Kinematic);
    rb->SetVelocity({speed, 0});
    return object;
  }
  Lines Frames(int count) {
    // Drops anything noted since the last call, so the result holds just the lines from these
    // frames. The exchange then hands them over and leaves the journal empty.
    journal.clear();
    engine.RunFrames(count);
    return std::exchange(journal, {});
  }
  static Lines Only(const Lines& lines, const std::string& prefix) {
    Lines out;
    for (const auto& line : lines) {
      // Searching backwards from position 0 can match at the start alone, so this is a starts-with
      // test. "Ground CollisionEnter Ball" is therefore not a line of "Ball".
      if (line.rfind(prefix, 0) == 0) out.push_back(line);
    }
    return out;
  }

  Engine engine;
  Physics2D physics{engine};
  Lines journal;
};

TEST_F(PhysicsContactTest, ALandingBodyGetsEnterThenStayThenExitWithTheOthersName) {
  GameObject* ground = Make("Ground", {0, -0.5f, 0});
  ground->AddComponent<BoxCollider2D>()->SetSize({20, 1});
  GameObject* ball = Make("Ball", {0, 0.6f, 0});
  ball->AddComponent<CircleCollider2D>();
  ball->AddComponent<Rigidbody2D>();

  Lines seen;
  // The ball has 0.1 to fall, about 8 or 9 frames. `seen` is replaced on each pass, so the loop
  // stops holding just the frame of first contact, and the limit of 20 ends it if contact never
  // comes.
  for (int i = 0; i < 20 && Only(seen, "Ball").empty(); ++i)
    seen = Frames(1);
  // Both sides hear of the contact in the same frame, and the order is part of the check.
  EXPECT_THAT(seen, ElementsAre("Ground CollisionEnter Ball", "Ball CollisionEnter Ground"));
  auto* recorder = ball->GetComponent<Recorder>();
  ASSERT_FALSE(recorder->last.contacts.empty());
  EXPECT_NEAR(recorder->last.contacts[0].normal.y, 1.0f, 1e-3f) << "the normal points at the receiver";
  EXPECT_FALSE(recorder->last.isTrigger);

  EXPECT_THAT(Frames(2), ElementsAre("Ground CollisionStay Ball", "Ball CollisionStay Ground",
                                     "Ground CollisionStay Ball", "Ball CollisionStay Ground"));
  ball->GetTransform()->SetPosition({0, 10, 0});
  // Teleporting apart ends the contact at the next step with one exit per side, and the frame
  // after that is silent.
  EXPECT_THAT(Frames(1), ElementsAre("Ground CollisionExit Ball", "Ball CollisionExit Ground"));
  EXPECT_THAT(Frames(1), IsEmpty());
}

TEST_F(PhysicsContactTest, AKinematicBodyPassingAStaticTriggerGetsEnterStayExitAndNoPush) {
  GameObject* area = Make("Area", {2, 0, 0});
  auto* box = area->AddComponent<BoxCollider2D>();
  box->SetIsTrigger(true);
  GameObject* mover = Slider("Mover", {0, 0, 0}, 6);

  // The mover covers 6 units in 60 frames. Two boxes 1 wide touch while their centres are within 1
  // of each other, so contact lasts from about x = 1 to x = 3, or some 20 frames.
  Lines all = Frames(60);
  const Lines mine = Only(all, "Mover");
  ASSERT_GE(mine.size(), 3u);
  EXPECT_EQ(mine.front(), "Mover TriggerEnter Area");
  EXPECT_EQ(mine.back(), "Mover TriggerExit Area");
  // Skips the first and last lines, checked above, so a repeated enter or an early exit in the
  // middle would show up here.
  for (std::size_t i = 1; i + 1 < mine.size(); ++i)
    EXPECT_EQ(mine[i], "Mover TriggerStay Area");
  EXPECT_EQ(Only(all, "Area").size(), mine.size()) << "the area hears the same story";
  EXPECT_EQ(Only(all, "Area").front(), "Area TriggerEnter Mover");
  EXPECT_NEAR(mover->GetTransform()->Position().x, 6.0f, 1e-3f) << "a trigger never pushes";
  EXPECT_TRUE(mover->GetComponent<Recorder>()->last.isTrigger);
  EXPECT_TRUE(mover->GetComponent<Recorder>()->last.contacts.empty());
}

TEST_F(PhysicsContactTest, WhichPairsReportContacts) {
  struct Case {
    const char* name;
    // A pointer lets a row say "no body at all", which differs from a body of static type.
    // Non-null entries point at the three locals below.
    RigidbodyType2D* first; // null: no rigid body
    bool firstTrigger;
    RigidbodyType2D* second;
    bool secondTrigger;
    const char* expected; // first line the first object should hear, or "" for nothing
  };
  RigidbodyType2D dynamic = RigidbodyType2D::Dynamic;
  RigidbodyType2D kinematic = RigidbodyType2D::Kinematic;
  RigidbodyType2D fixedBody = RigidbodyType2D::Static;
  // The rows spell out the rule. A trigger pair reports when at least one side has a kinematic or
  // dynamic body, while a solid pair needs a dynamic one. A body of static type counts like no
  // body.
  const Case cases[] = {
      {"static and static trigger", nullptr, false, nullptr, true, ""},
      {"static trigger and kinematic", nullptr, true, &kinematic, false, "A TriggerEnter B"},
      {"kinematic trigger and static", &kinematic, true, nullptr, false, "A TriggerEnter B"},
      {"kinematic and kinematic trigger", &kinematic, false, &kinematic, true, "A TriggerEnter B"},
      {"trigger and trigger", &kinematic, true, nullptr, true, "A TriggerEnter B"},
      {"static-type body and static trigger", &fixedBody, false, nullptr, true, ""},
      {"kinematic and static solid", &kinematic, false, nullptr, false, ""},
      {"kinematic and kinematic solid", &kinematic, false, &kinematic, false, ""},
      {"dynamic and kinematic solid", &dynamic, false, &kinematic, false, "A CollisionEnter B"},
  };
  int row = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Each row gets its own height, 10 apart, so nothing from one row can reach the next.
    const float y = 10.0f * static_cast<float>(row++);
    GameObject* a = Make("A", {0, y, 0});
    a->AddComponent<BoxCollider2D>()->SetIsTrigger(c.firstTrigger);
    if (c.first) {
      auto* rb = a->AddComponent<Rigidbody2D>();
      rb->SetBodyType(*c.first);
      // Without this a dynamic body would start to fall during the frame being checked.
      rb->SetGravityScale(0);
    }
    // Half a unit apart, the two 1-wide boxes overlap from the start, so one frame is enough to
    // report the pair.
    GameObject* b = Make("B", {0.5f, y, 0});
    b->AddComponent<BoxCollider2D>()->SetIsTrigger(c.secondTrigger);
    if (c.second) {
      auto* rb = b->AddComponent<Rigidbody2D>();
      rb->SetBodyType(*c.second);
      rb->SetGravityScale(0);
    }
    const Lines heard = Only(Frames(1), "A");
    if (std::string(c.expected).empty()) {
      EXPECT_THAT(heard, IsEmpty());
    } else {
      EXPECT_THAT(heard, ElementsAre(c.expected));
    }
    engine::DestroyImmediate(a);
    engine::DestroyImmediate(b);
    // Lets the contacts of the destroyed pair finish before the next row is set up.
    engine.RunFrames(1);
  }
}

// The collider sits on the child and the body on the parent. One touch must reach both, the
// collider's own object first.
TEST_F(PhysicsContactTest, ContactsOfChildCollidersReachTheBodysObjectToo) {
  GameObject* actor = Make("Actor", {0, 0, 0});
  auto* rb = actor->AddComponent<Rigidbody2D>();
  rb->SetBodyType(RigidbodyType2D::Kinematic);
  GameObject* bone = engine.Scenes().ActiveScene()->CreateGameObject("Bone", actor->GetTransform());
  bone->AddComponent<Recorder>(journal, "Bone");
  bone->AddComponent<BoxCollider2D>()->SetIsTrigger(true);
  GameObject* coin = Make("Coin", {0.3f, 0, 0}, false);
  coin->AddComponent<CircleCollider2D>();

  EXPECT_THAT(Frames(1), ElementsAre("Bone TriggerEnter Coin", "Actor TriggerEnter Coin"));
}

TEST_F(PhysicsContactTest, AnObjectDestroyedInContactLeavesAnExitWithItsNameAndNoDanglingCallbacks) {
  GameObject* area = Make("Area", {0, 0, 0});
  area->AddComponent<BoxCollider2D>()->SetIsTrigger(true);
  GameObject* mover = Slider("Mover", {0, 0, 0}, 0);
  Frames(2);

  // Queues the destruction, and the flush below carries it out. The mover's recorder goes with it,
  // so the area is the only side left to hear the exit.
  engine::Destroy(mover);
  engine.Scenes().FlushDestroyed(); // as at the end of the frame that asked for it
  const Lines during = Frames(1);
  EXPECT_THAT(during, ElementsAre("Area TriggerExit Mover"));
  const Contact2D& exit = area->GetComponent<Recorder>()->last;
  // The pointers must be null rather than dangling, while the name survives as text, so a handler
  // can still tell who left.
  EXPECT_EQ(exit.gameObject, nullptr);
  EXPECT_EQ(exit.otherCollider, nullptr);
  EXPECT_EQ(exit.otherName, "Mover");
  EXPECT_THAT(Frames(3), IsEmpty());
  EXPECT_EQ(physics.RigidbodyCount(), 0u);
  EXPECT_EQ(physics.ColliderCount(), 1u);
}

TEST_F(PhysicsContactTest, AContactKeptAcrossStepsReportsWhatChangedWhileItLasts) {
  GameObject* area = Make("Area", {0, 0, 0});
  area->AddComponent<BoxCollider2D>()->SetIsTrigger(true);
  GameObject* mover = Slider("Mover", {0, 0, 0}, 0);
  Frames(2);
  // A reference to the recorder's stored contact, so the checks further down see the values of the
  // newest callback.
  const Contact2D& heard = mover->GetComponent<Recorder>()->last;
  ASSERT_EQ(heard.otherRigidbody, nullptr);

  mover->SetName("Runner");
  // The same contact goes on under the new name, so the name is refreshed on each report and not
  // frozen at the enter.
  EXPECT_THAT(Frames(1), ElementsAre("Area TriggerStay Runner", "Mover TriggerStay Area"));

  // The area's collider moves onto a body of its own and back, touching throughout.
  auto* body = area->AddComponent<Rigidbody2D>();
  body->SetBodyType(RigidbodyType2D::Kinematic);
  // Changing the owning body must look like a continued contact. An exit and a new enter here
  // would tell game code that the mover had left.
  EXPECT_THAT(Frames(1), ElementsAre("Area TriggerStay Runner", "Mover TriggerStay Area"));
  EXPECT_EQ(heard.otherRigidbody, body);
  engine::Destroy(body);
  engine.Scenes().FlushDestroyed();
  EXPECT_THAT(Frames(1), ElementsAre("Area TriggerStay Runner", "Mover TriggerStay Area"));
  EXPECT_EQ(heard.otherRigidbody, nullptr);
}

TEST_F(PhysicsContactTest, DisablingAColliderEndsItsContactsOnBothSides) {
  GameObject* area = Make("Area", {0, 0, 0});
  auto* box = area->AddComponent<BoxCollider2D>();
  box->SetIsTrigger(true);
  Slider("Mover", {0, 0, 0}, 0);
  Frames(2);
  // Nothing moves in this test, so the exit and the later enter can come from the enabled flag
  // alone.
  box->SetEnabled(false);
  EXPECT_THAT(Frames(1), ElementsAre("Area TriggerExit Mover", "Mover TriggerExit Area"));
  box->SetEnabled(true);
  EXPECT_THAT(Frames(1), ElementsAre("Area TriggerEnter Mover", "Mover TriggerEnter Area"));
}

TEST_F(PhysicsContactTest, AHandlerMayDestroyTheOtherSideAtOnce) {
  GameObject* area = Make("Area", {0, 0, 0});
  area->AddComponent<BoxCollider2D>()->SetIsTrigger(true);
  GameObject* a = Slider("A", {0, 0, 0}, 0);
  // A and B overlap as well, but two solid kinematic bodies report nothing to each other, so the
  // area's contacts are the ones in play.
  GameObject* b = Slider("B", {0.2f, 0, 0}, 0);
  Ref<GameObject> refA(a), refB(b);
  auto* recorder = area->GetComponent<Recorder>();
  recorder->onEnter = [&](const Contact2D& c) {
    // Both movers go at once, from the first enter.
    engine::DestroyImmediate(refA);
    engine::DestroyImmediate(refB);
    (void)c;
  };
  const Lines seen = Frames(1);
  EXPECT_FALSE(refA);
  EXPECT_FALSE(refB);
  // Which mover is announced first is left open, so just the start of the line is compared. Both
  // exits must still arrive within the same frame.
  EXPECT_EQ(seen.front().rfind("Area TriggerEnter", 0), 0u);
  EXPECT_THAT(seen, Contains("Area TriggerExit A"));
  EXPECT_THAT(seen, Contains("Area TriggerExit B"));
  EXPECT_THAT(Frames(2), IsEmpty());
}

TEST_F(PhysicsContactTest, SwitchingTheTriggerFlagTurnsACollisionIntoATrigger) {
  GameObject* ground = Make("Ground", {0, -0.5f, 0});
  auto* box = ground->AddComponent<BoxCollider2D>();
  box->SetSize({20, 1});
  GameObject* ball = Make("Ball", {0, 0.5f, 0});
  ball->AddComponent<CircleCollider2D>();
  ball->AddComponent<Rigidbody2D>();
  Frames(3);
  box->SetIsTrigger(true);
  const Lines ballSide = Only(Frames(1), "Ball");
  // The two kinds of contact are not mixed: the collision is closed before the trigger opens, both
  // in one frame.
  EXPECT_THAT(ballSide, ElementsAre("Ball CollisionExit Ground", "Ball TriggerEnter Ground"));
  EXPECT_TRUE(box->IsTouching(*ball->GetComponent<CircleCollider2D>()));
}

TEST_F(PhysicsContactTest, IgnoredLayersPassThroughEachOtherSilently) {
  physics.IgnoreLayerCollision(3, 4);
  // Asked with the layers swapped, since the setting belongs to the pair and not to an order.
  EXPECT_TRUE(physics.GetIgnoreLayerCollision(4, 3));
  GameObject* ground = Make("Ground", {0, -0.5f, 0});
  ground->SetLayer(3);
  ground->AddComponent<BoxCollider2D>()->SetSize({20, 1});
  GameObject* ball = Make("Ball", {0, 0.6f, 0});
  ball->SetLayer(4);
  ball->AddComponent<CircleCollider2D>();
  ball->AddComponent<Rigidbody2D>();
  GameObject* area = Make("Area", {0, 0, 0});
  area->SetLayer(3);
  area->AddComponent<BoxCollider2D>()->SetIsTrigger(true);

  EXPECT_THAT(Frames(60), IsEmpty());
  // A free fall of 60 frames takes the ball from 0.6 to about -4.39, well below the ground, so it
  // passed through both shapes.
  EXPECT_LT(ball->GetTransform()->Position().y, -3.0f);

  // Back on a colliding layer, the ball is caught again.
  physics.IgnoreLayerCollision(3, 4, false);
  ball->GetTransform()->SetPosition({0, 0.6f, 0});
  // Clears the speed of the long fall, so the second drop starts from rest like the first.
  ball->GetComponent<Rigidbody2D>()->SetVelocity({0, 0});
  // Looks for one line among others, because the ball now also touches the area and goes on
  // touching the ground.
  EXPECT_THAT(Frames(30), Contains("Ball CollisionEnter Ground"));
}

TEST_F(PhysicsContactTest, AThrowingHandlerIsLoggedAndTheOthersStillHear) {
  GameObject* area = Make("Area", {0, 0, 0});
  area->AddComponent<BoxCollider2D>()->SetIsTrigger(true);
  // The recorder notes its line before calling this, so the area's enter still appears in the
  // journal.
  area->GetComponent<Recorder>()->onEnter = [](const Contact2D&) { throw std::runtime_error("boom"); };
  Slider("Mover", {0, 0, 0}, 0);
  LogCapture log;
  EXPECT_THAT(Frames(1), ElementsAre("Area TriggerEnter Mover", "Mover TriggerEnter Area"));
  EXPECT_TRUE(log.Contains(LogLevel::Error, "boom"));
}

TEST_F(PhysicsContactTest, PerStepLogicRunsBeforeEachStep) {
  std::vector<float> steps;
  auto subscription = physics.BeforeStep.Subscribe([&](float dt) { steps.push_back(dt); });
  engine.RunFrames(3);
  // One step per frame, each of the full fixed length. The frame counts in the other tests depend
  // on this.
  EXPECT_THAT(steps, ElementsAre(1.0f / 60.0f, 1.0f / 60.0f, 1.0f / 60.0f));
}

} // namespace
