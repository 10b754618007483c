/*
 * Checks per-type singleton lookup, registration and auto-creation, and then the layers whose z
 * follows a height, against a real engine that is stepped by hand. The fixture gives each test a
 * new engine and clears the per-type static state before and after it, because that state outlives
 * the engine. Tests put components on new game objects, query them through the static accessors
 * and capture log lines to see what a failed lookup reports. The sorting-layer fixture builds on
 * the same base and adds one updater ahead of the layers that register with it.
 */
#include <functional>
#include <stdexcept>
#include <string>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/templates/Template.h"
#include "framework/scenes/AutoSortingLayer.h"
#include "framework/scenes/CRTPChecker.h"
#include "framework/scenes/SceneSingleton.h"
#include "framework/scenes/SingletonComponent.h"
#include "framework/scenes/SingletonMachineBehaviour.h"
#include "framework/scenes/SortingLayerUpdater.h"

namespace singletontest {

using engine::LogCapture;
using engine::LogLevel;
using engine::Vec3;
using framework::AutoSortingLayer;
using framework::SceneSingleton;
using framework::SingletonComponent;
using framework::SortingLayerUpdater;

class Manager : public SingletonComponent<Manager> {
public:
  int startups = 0;
  // Counts calls instead of setting a flag, so a repeated start-up call on one instance shows up
  // as 2.
  void OnSingletonStart() { ++startups; }
};
// Found only when asked to search for it in place of Manager.
class DerivedManager : public Manager {};
class Quiet : public SingletonComponent<Quiet> {};
// Opts out of the mechanism.
class Bystander : public SingletonComponent<Bystander> {
public:
  // Keeps the component out of both the instance count and the search, even while it is active.
  bool isSingletonObject() const override { return false; }
};
// A state machine that is also a singleton. Unlike Manager's, its Instance() logs an error when
// nothing is found.
class Brain : public framework::SingletonMachineBehaviour<Brain> {};

constexpr float kFrame = 1.0f / 60.0f;

class SingletonTest : public ::testing::Test {
protected:
  // Members are initialized before this body runs, so the engine already exists when the statics
  // are cleared.
  SingletonTest() { ResetSingletons(); }
  ~SingletonTest() override {
    // The engine's teardown destroys the instances first.
    engine_.reset();
    // Has to come last, since destroying instances still changes the counts.
    ResetSingletons();
  }
  // The state is kept per type, so a new singleton type used in these tests needs its own line
  // here, or its registration carries over into the next test. DerivedManager needs none because
  // it shares Manager's.
  static void ResetSingletons() {
    SceneSingleton<Manager>::ResetForTests();
    SceneSingleton<Quiet>::ResetForTests();
    SceneSingleton<Bystander>::ResetForTests();
    SceneSingleton<Brain>::ResetForTests();
    SceneSingleton<SortingLayerUpdater>::ResetForTests();
  }

  engine::GameObject* Make(const std::string& name, engine::GameObject* parent = nullptr) {
    return engine::CreateGameObject(name, parent ? parent->GetTransform() : nullptr);
  }
  // The object is active when the component is added, so the component wakes inside AddComponent
  // and is registered by the time this returns, with no frame needed.
  template <class T> T* MakeWith(const std::string& name) { return Make(name)->AddComponent<T>(); }
  void Frame() { engine_->Step(kFrame); }
  engine::SceneManager& Scenes() { return engine_->Scenes(); }

  // Held by pointer so that the destructor can end the engine early; a plain member would be
  // destroyed only after the destructor body.
  std::unique_ptr<engine::Engine> engine_ = std::make_unique<engine::Engine>();
};

// ---------------------------------------------------------------- lookup

TEST_F(SingletonTest, MissingInstanceIsLoggedOnlyByTheActivatingLookup) {
  struct Case {
    const char* accessor;
    std::function<Manager*()> lookup;
    bool logged;
  };
  const Case cases[] = {
      {"Instance", [] { return Manager::Instance(); }, false},
      {"DoesInstanceExist", [] { return Manager::DoesInstanceExist(); }, false},
      {"ActivateSingletonInstance", [] { return Manager::ActivateSingletonInstance(); }, true},
  };
  for (const auto& c : cases) {
    LogCapture logs;
    EXPECT_EQ(c.lookup(), nullptr) << c.accessor;
    if (c.logged) {
      // Asserted rather than expected, because the next lines index the first entry.
      ASSERT_EQ(logs.Lines().size(), 1u) << c.accessor;
      EXPECT_EQ(logs.Lines()[0].level, LogLevel::Error);
      EXPECT_EQ(logs.Lines()[0].text, "No singleton component Manager found in the scene.");
    } else {
      EXPECT_TRUE(logs.Lines().empty()) << c.accessor;
    }
  }
}

TEST_F(SingletonTest, InstanceRegistersWhenItWakesAndGetsOneStartupCall) {
  Manager* manager = MakeWith<Manager>("Manager");

  EXPECT_EQ(SceneSingleton<Manager>::GlobalInstanceCount(), 1);
  EXPECT_EQ(manager->startups, 1);
  EXPECT_EQ(Manager::Instance(), manager);
  EXPECT_EQ(Manager::DoesInstanceExist(), manager);
  EXPECT_EQ(Manager::ActivateSingletonInstance(), manager);
  // Still 1: the three lookups answer the registered instance without repeating the start-up call.
  EXPECT_EQ(manager->startups, 1);
  // A type without the hook simply gets no call.
  Quiet* quiet = MakeWith<Quiet>("Quiet");
  EXPECT_EQ(Quiet::Instance(), quiet);
}

TEST_F(SingletonTest, TheFirstOfTwoInstancesIsAnsweredUntilItIsDestroyed) {
  LogCapture logs;
  Manager* first = MakeWith<Manager>("First");
  Manager* second = MakeWith<Manager>("Second");

  EXPECT_EQ(SceneSingleton<Manager>::GlobalInstanceCount(), 2);
  // The first instance registers silently; the second is reported as a duplicate with one Info
  // line.
  EXPECT_EQ(logs.Count(LogLevel::Info), 1u);
  EXPECT_TRUE(logs.Contains(LogLevel::Info, "Manager"));
  EXPECT_EQ(Manager::Instance(), first);
  EXPECT_EQ(second->startups, 0) << "the start-up call goes to one instance per type";

  // Gone as soon as its destroy is asked for, as for every lookup by type.
  engine::Destroy(first->Owner());
  EXPECT_EQ(Manager::Instance(), second);
  Frame();
  EXPECT_EQ(SceneSingleton<Manager>::GlobalInstanceCount(), 1);
  EXPECT_EQ(Manager::Instance(), second);
  // Handing over to the second instance is not reported as another duplicate.
  EXPECT_EQ(logs.Count(LogLevel::Info), 1u);
}

TEST_F(SingletonTest, AfterTheLastInstanceIsGoneALaterOneStartsAfresh) {
  Manager* first = MakeWith<Manager>("First");
  engine::DestroyImmediate(first->Owner());
  EXPECT_EQ(SceneSingleton<Manager>::GlobalInstanceCount(), 0);
  EXPECT_EQ(Manager::Instance(), nullptr);

  LogCapture logs;
  Manager* next = MakeWith<Manager>("Next");
  // Dropping to zero instances makes the start-up call due again, whereas a second instance beside
  // a living one gets none.
  EXPECT_EQ(next->startups, 1);
  EXPECT_EQ(Manager::Instance(), next);
  EXPECT_EQ(logs.Count(LogLevel::Info), 0u) << "not a duplicate";
}

TEST_F(SingletonTest, SearchFindsActiveInstancesInEveryLoadedSceneAndNotifiesOnce) {
  // Built, then forgotten: only the search can find it now.
  Manager* manager = MakeWith<Manager>("Manager");
  // Moved out of the active scene, so a search limited to that scene would miss it.
  Scenes().DontDestroyOnLoad(manager->Owner());
  SceneSingleton<Manager>::ResetForTests();
  // Clears the call made at wake-up, so the 1 expected below can come only from the search.
  manager->startups = 0;

  EXPECT_EQ(Manager::Instance(), manager);
  EXPECT_EQ(Manager::Instance(), manager);
  EXPECT_EQ(manager->startups, 1);

  // Inactive objects are not searched.
  SceneSingleton<Manager>::ResetForTests();
  manager->Owner()->SetActive(false);
  EXPECT_EQ(Manager::Instance(), nullptr);
}

TEST_F(SingletonTest, InactiveInstanceRegistersWhenFirstActivated) {
  engine::GameObject* object = Make("Later");
  // Deactivated before the component is added, so that adding it does not wake it.
  object->SetActive(false);
  Manager* manager = object->AddComponent<Manager>();
  EXPECT_EQ(SceneSingleton<Manager>::GlobalInstanceCount(), 0);

  object->SetActive(true);
  EXPECT_EQ(SceneSingleton<Manager>::GlobalInstanceCount(), 1);
  EXPECT_EQ(Manager::Instance(), manager);
}

TEST_F(SingletonTest, ComponentsThatOptOutAreNeitherRegisteredNorFound) {
  MakeWith<Bystander>("Bystander");
  EXPECT_EQ(SceneSingleton<Bystander>::GlobalInstanceCount(), 0);
  EXPECT_EQ(Bystander::Instance(), nullptr);
}

TEST_F(SingletonTest, SearchedTypeCanBeNarrowedToADerivedType) {
  MakeWith<Manager>("Plain");
  auto* derived = MakeWith<DerivedManager>("Derived");
  // Plain registered first and would be answered; forgetting both instances forces a search for
  // the narrowed type.
  SceneSingleton<Manager>::ResetForTests();
  Manager::SetSingletonType<DerivedManager>();

  EXPECT_EQ(Manager::Instance(), derived);

  engine::DestroyImmediate(derived->Owner());
  LogCapture logs;
  EXPECT_EQ(Manager::ActivateSingletonInstance(), nullptr);
  // Plain is still alive and is a Manager, yet it is not accepted. The message names the searched
  // type, not the one the lookup was called on.
  EXPECT_TRUE(logs.Contains(LogLevel::Error, "No singleton component DerivedManager found in the scene."));
}

// ---------------------------------------------------------------- auto-create

TEST_F(SingletonTest, AutoCreateBuildsTheInstanceOnceAndAnswersIt) {
  // The builder holds this by reference, so no lookup may trigger a build after the test body has
  // ended.
  int builds = 0;
  Manager::SetSingletonAutoCreate(engine::Template::FromBuilder("PoolManager", [&builds](engine::GameObject& object) {
    ++builds;
    object.AddComponent<Manager>();
    engine::DontDestroyOnLoad(&object);
  }));

  EXPECT_EQ(Manager::DoesInstanceExist(), nullptr) << "only the activating lookups create";
  EXPECT_EQ(builds, 0);

  // With a template set, a miss runs the builder; the new component registers and gets its
  // start-up call before Instance() returns.
  Manager* made = Manager::Instance();
  ASSERT_NE(made, nullptr);
  EXPECT_EQ(made->Owner()->Name(), "PoolManager");
  EXPECT_EQ(made->startups, 1);
  EXPECT_EQ(Manager::Instance(), made);
  EXPECT_EQ(builds, 1);

  // Kept in the persistent scene, it outlives the scene that was active.
  Scenes().UnloadScene(Scenes().ActiveScene());
  EXPECT_EQ(Manager::Instance(), made);
}

TEST_F(SingletonTest, AutoCreateThatYieldsNoInstanceIsLogged) {
  Manager::SetSingletonAutoCreate(engine::Template::FromBuilder("Empty", [](engine::GameObject&) {}));
  LogCapture logs;
  EXPECT_EQ(Manager::Instance(), nullptr);
  // Exactly one line: the usual error about a missing component is not added on top.
  ASSERT_EQ(logs.Lines().size(), 1u);
  EXPECT_EQ(logs.Lines()[0].text, "Auto created object does not have component Manager");
}

// ---------------------------------------------------------------- machines and checks

TEST_F(SingletonTest, SingletonMachineRegistersAndLogsAMissingInstance) {
  {
    LogCapture logs;
    EXPECT_EQ(Brain::Instance(), nullptr);
    EXPECT_TRUE(logs.Contains(LogLevel::Error, "No singleton component Brain found in the scene."));
  }
  Brain* brain = MakeWith<Brain>("Brain");
  EXPECT_EQ(Brain::Instance(), brain);
  brain->InitializeStateMachine();
  // No state component and no starting type were given, so initialization ends in the empty state.
  EXPECT_TRUE(brain->IsInEmptyState());
}

TEST_F(SingletonTest, CrtpCheckerRejectsAnInstanceOfAnotherType) {
  Manager* manager = MakeWith<Manager>("Manager");
  EXPECT_NO_THROW(framework::CRTPChecker::Check<Manager>(*manager));
  // Written out instead of using EXPECT_THROW because the text matters too: the actual type comes
  // first, then the type argument.
  try {
    framework::CRTPChecker::Check<Quiet>(*manager);
    FAIL() << "expected an exception";
  } catch (const std::logic_error& e) {
    EXPECT_STREQ(e.what(), "Type Manager must recur itself but recurred Quiet");
  }
}

// ---------------------------------------------------------------- sorting layers

class SortingLayerTest : public SingletonTest {
protected:
  // The base constructor has already cleared the statics, so this registration survives, and
  // layers enabled later find an updater.
  SortingLayerTest() { updater_ = MakeWith<SortingLayerUpdater>("Updater"); }

  // The layer registers inside AddComponent, before its offset is set. That does not matter for a
  // layer that is not static, because it writes z only on Refresh() or in a frame.
  AutoSortingLayer* LayerAt(Vec3 position, float offsetZ, engine::GameObject* parent = nullptr) {
    engine::GameObject* object = Make("Layer", parent);
    object->GetTransform()->SetPosition(position);
    auto* layer = object->AddComponent<AutoSortingLayer>();
    layer->SetOffsetZ(offsetZ);
    return layer;
  }
  static Vec3 PositionOf(const AutoSortingLayer* layer) { return layer->GetTransform()->Position(); }

  SortingLayerUpdater* updater_ = nullptr;
};

TEST_F(SortingLayerTest, DepthIsTheFollowedHeightMinusTheOffset) {
  struct Case {
    const char* name;
    bool withParent;
    // A parent alone changes nothing: its height counts only when this is set, and without a
    // parent the layer falls back to its own height.
    bool followParent;
    bool withTarget;
    // The followed y minus the offset: 2 - 0.5 = 1.5 for the layer itself, 5 - 0.5 = 4.5 for the
    // parent, -1 - 0.5 = -1.5 for the target.
    float expectedZ;
  };
  // Own y 2, parent y 5, target y -1, offset 0.5.
  const Case cases[] = {
      {"own height", false, false, false, 1.5f},        {"own height under a parent", true, false, false, 1.5f},
      {"the parent's height", true, true, false, 4.5f}, {"following the parent without one", false, true, false, 1.5f},
      {"an explicit target", true, false, true, -1.5f},
  };
  engine::GameObject* target = Make("Target");
  target->GetTransform()->SetPosition({0, -1, 0});
  for (const auto& c : cases) {
    engine::GameObject* parent = nullptr;
    if (c.withParent) {
      parent = Make("Parent");
      parent->GetTransform()->SetPosition({10, 5, 3});
    }
    AutoSortingLayer* layer = LayerAt({4, 2, 9}, 0.5f, parent);
    layer->SetFollowParent(c.followParent);
    if (c.withTarget) layer->SetFollowTarget(target->GetTransform());

    // Applies the depth at once, without a frame. The starting z of 9 is overwritten while x and y
    // stay.
    layer->Refresh();
    const Vec3 position = PositionOf(layer);
    EXPECT_FLOAT_EQ(position.x, 4) << c.name;
    EXPECT_FLOAT_EQ(position.y, 2) << c.name;
    EXPECT_FLOAT_EQ(position.z, c.expectedZ) << c.name;
  }
}

TEST_F(SortingLayerTest, EnabledLayersFollowTheirHeightAfterEveryFrame) {
  AutoSortingLayer* layer = LayerAt({0, 2, 0}, 0.5f);
  EXPECT_TRUE(updater_->Contains(*layer));
  EXPECT_FLOAT_EQ(PositionOf(layer).z, 0) << "nothing before the frame ends";

  Frame();
  EXPECT_FLOAT_EQ(PositionOf(layer).z, 1.5f);
  EXPECT_FLOAT_EQ(layer->LastTimeUpdate(), static_cast<float>(engine::Time::TimeSinceStart()));

  // This also puts z back to 0, so the 2.5 below (3 - 0.5) proves a new write and not a leftover.
  layer->GetTransform()->SetPosition({0, 3, 0});
  Frame();
  EXPECT_FLOAT_EQ(PositionOf(layer).z, 2.5f);

  layer->SetEnabled(false);
  EXPECT_FALSE(updater_->Contains(*layer));
  // An update would turn the z of 0 set here into 6.5.
  layer->GetTransform()->SetPosition({0, 7, 0});
  Frame();
  EXPECT_FLOAT_EQ(PositionOf(layer).z, 0) << "a disabled layer is left alone";
}

TEST_F(SortingLayerTest, StaticLayersAreSetOnceEachTimeTheyAreEnabled) {
  engine::GameObject* object = Make("Static");
  // Inactive during set-up, because a static layer takes its z when it is enabled; the static flag
  // and the position must be in place by then.
  object->SetActive(false);
  auto* layer = object->AddComponent<AutoSortingLayer>();
  layer->SetStatic(true);
  object->GetTransform()->SetPosition({0, 2, 0});
  object->SetActive(true);

  EXPECT_FALSE(updater_->Contains(*layer));
  // No offset was set and it counts as 0, so z equals y, before any frame has run.
  EXPECT_FLOAT_EQ(PositionOf(layer).z, 2);
  object->GetTransform()->SetPosition({0, 4, 0});
  Frame();
  EXPECT_FLOAT_EQ(PositionOf(layer).z, 0);

  // Switching it off and on makes a static layer take its new height.
  layer->SetEnabled(false);
  layer->SetEnabled(true);
  EXPECT_FLOAT_EQ(PositionOf(layer).z, 4);
}

TEST_F(SortingLayerTest, RegistrationKeepsOneEntryPerLayer) {
  AutoSortingLayer* layer = LayerAt({0, 1, 0}, 0);
  // Taken after the layer registered itself on being enabled, so both adds below are repeats.
  const std::size_t before = updater_->Count();
  updater_->add(*layer);
  SortingLayerUpdater::Add(*layer);
  EXPECT_EQ(updater_->Count(), before);

  // Made static while registered: disabling still takes it out.
  layer->SetStatic(true);
  layer->SetEnabled(false);
  EXPECT_FALSE(updater_->Contains(*layer));
  // Exactly one less, so the repeated adds left no second entry behind.
  EXPECT_EQ(updater_->Count(), before - 1);
}

TEST_F(SortingLayerTest, DestroyedLayerLeavesTheUpdater) {
  AutoSortingLayer* kept = LayerAt({0, 1, 0}, 0);
  AutoSortingLayer* gone = LayerAt({0, 1, 0}, 0);
  // Destruction has to unregister the layer, or the frame below would still visit it.
  engine::DestroyImmediate(gone->Owner());
  EXPECT_EQ(updater_->Count(), 1u);
  Frame();
  EXPECT_FLOAT_EQ(PositionOf(kept).z, 1);
}

} // namespace singletontest
