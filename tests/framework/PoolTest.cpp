/*
 * Drives the pool service inside a running engine and checks which objects are reused, created or
 * destroyed. A template that was preloaded has a pool: its instances are parked inactive under the
 * manager's root and come back with their state. Without a pool, a spawn makes a new object and a
 * despawn destroys it at the end of the frame. The fixture collects the instances that pools make,
 * in order, so tests can tell a reused object from a new one. The last test checks the search
 * order of the underlying pool on plain integers.
 */
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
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
#include "engine/resources/Resources.h"
#include "engine/templates/ComponentRegistry.h"
#include "engine/templates/Templates.h"
#include "framework/ServiceLocator.h"
#include "framework/pool/IPoolService.h"
#include "framework/pool/InternalPoolService.h"
#include "framework/pool/ObjectPool.h"
#include "framework/pool/PoolManager.h"
#include "support/MathExpect.h"
#include "support/ProcessState.h"
#include "support/SourceFile.h"

using namespace engine;
using framework::InternalPoolService;
using framework::IPoolService;
using framework::ObjectPool;
using framework::PoolManager;
using framework::ServiceLocator;
using ::testing::UnorderedElementsAre;

namespace {

constexpr float kFrame = 1.0f / 60.0f;

// Counts its lifecycle and carries a value that a pooled instance must keep.
class Counter : public Component {
public:
  // The default differs from the 5 that the Effect template supplies through its "start" field, so
  // reading 5 shows that the template's data was applied.
  int value = 0;
  int awakes = 0, enables = 0, disables = 0;

protected:
  void Awake() override { ++awakes; }
  void OnEnable() override { ++enables; }
  void OnDisable() override { ++disables; }
};

// A component that the Effect template does not carry, for the failing typed spawn.
class Unrelated : public Component {};

std::filesystem::path FixtureRoot() { return testsupport::SourcePath("tests/framework/fixtures/pool"); }

using testsupport::ExpectNear;

class PoolTest : public ::testing::Test {
protected:
  // The resource root and the component type are set up before the template is loaded, since its
  // data depends on both. The service is fetched back through the locator, so the tests use it by
  // its interface.
  void SetUp() override {
    Resources::SetRoot(FixtureRoot());
    RegisterComponent<Counter>("TestCounter", [](Counter& c, ComponentFields& f) { f.Read("start", c.value); });
    ServiceLocator::Register<IPoolService>(std::make_shared<InternalPoolService>());
    pool_ = ServiceLocator::GetService<IPoolService>();
    effect_ = Templates::Load("Effect");
    ASSERT_NE(effect_, nullptr);
    // Raised for instances made by a pool, whether in Preload or when the pool grows. A spawn
    // without a pool does not raise it, so the size of warmed_ counts pooled creations.
    warming_ = PoolManager::OnWarmingEvent.Subscribe([this](GameObject* o) { warmed_.emplace_back(o); });
  }
  // The registry is global and outlives the fixture, and the next SetUp registers the same name
  // again.
  void TearDown() override { ComponentRegistry::Global().Unregister("TestCounter"); }

  void Frame() { engine_.Step(kFrame); }
  PoolManager& Manager() { return *PoolManager::Instance(); }
  // Dereferences without a check, so the object must carry a Counter.
  static Counter& CounterOf(GameObject* object) { return *object->GetComponent<Counter>(); }

  // Declared first, so the engine exists before the other members and is destroyed after them.
  Engine engine_;
  std::shared_ptr<IPoolService> pool_;
  TemplateRef effect_;
  // A Ref turns false once its object is destroyed, so a test can ask whether an instance survived
  // without touching a dead pointer.
  std::vector<Ref<GameObject>> warmed_;
  // Declared after warmed_, so it is destroyed before the list that its callback fills.
  Subscription warming_;
  testsupport::ProcessState state_;
};

} // namespace

// --- Templates without a pool ----------------------------------------------------------

TEST_F(PoolTest, WithoutAPoolEachSpawnIsANewObjectAndDespawnDestroysIt) {
  Ref<GameObject> a = pool_->Spawn(effect_);
  Ref<GameObject> b = pool_->Spawn(effect_, {2, 3, 0}, Quat::Euler(0, 0, 30));
  ASSERT_TRUE(a && b);
  EXPECT_NE(a, b);
  for (const Ref<GameObject>& o : {a, b}) {
    EXPECT_TRUE(o->ActiveSelf());
    EXPECT_EQ(o->GetTransform()->Parent(), nullptr);
    EXPECT_EQ(o->GetScene(), engine_.Scenes().ActiveScene());
    EXPECT_EQ(CounterOf(o.Get()).value, 5);
  }
  ExpectNear(b->GetTransform()->Position(), {2, 3, 0});
  ExpectNear(b->GetTransform()->EulerAngles(), {0, 0, 30});
  EXPECT_TRUE(warmed_.empty());

  pool_->Despawn(a);
  EXPECT_TRUE(a); // destroyed at the end of the frame, as any destroy
  Frame();
  EXPECT_FALSE(a);
  EXPECT_TRUE(b);
  pool_->Despawn(b);
  // The object is still alive here, waiting for the end of the frame; a second despawn in that
  // time changes nothing.
  pool_->Despawn(b);
  Frame();
  EXPECT_FALSE(b);
  pool_->Despawn(b); // a dead handle is ignored
}

// --- Preloaded templates -----------------------------------------------------------------

TEST_F(PoolTest, APreloadedInstanceWaitsInactiveUnderTheRoot) {
  pool_->Preload(effect_, 1);
  ASSERT_EQ(warmed_.size(), 1u);
  GameObject* parked = warmed_[0].Get();
  EXPECT_FALSE(parked->ActiveSelf());
  EXPECT_EQ(parked->GetTransform()->Parent(), Manager().Root());
  // Made awake like any instance, then put to sleep.
  Counter& counter = CounterOf(parked);
  EXPECT_EQ(counter.awakes, 1);
  EXPECT_EQ(counter.enables, 1);
  EXPECT_EQ(counter.disables, 1);
  EXPECT_EQ(Manager().PoolSize(effect_), 1u);
  EXPECT_EQ(Manager().FreeCount(effect_), 1u);
}

TEST_F(PoolTest, ADespawnedInstanceComesBackActiveAtTheNewPlaceWithItsState) {
  pool_->Preload(effect_, 1);
  GameObject* first = pool_->Spawn(effect_, {3, 4, 0}, Quat::Euler(0, 0, 90));
  // The preloaded instance is handed out, not a new one.
  ASSERT_EQ(first, warmed_[0].Get());
  EXPECT_TRUE(first->ActiveSelf());
  EXPECT_EQ(first->GetTransform()->Parent(), Manager().Root()); // the caller places it
  ExpectNear(first->GetTransform()->Position(), {3, 4, 0});
  ExpectNear(first->GetTransform()->EulerAngles(), {0, 0, 90});
  EXPECT_TRUE(Manager().IsOut(*first));
  CounterOf(first).value = 42;

  pool_->Despawn(first);
  // Lets a frame end, so that a destroy queued by mistake would take effect and show in the next
  // check.
  Frame();
  ASSERT_TRUE(warmed_[0]);
  EXPECT_FALSE(first->ActiveSelf());
  EXPECT_FALSE(Manager().IsOut(*first));

  GameObject* again = pool_->Spawn(effect_, {7, 0, 0}, Quat::Identity());
  EXPECT_EQ(again, first);
  EXPECT_TRUE(again->ActiveSelf());
  ExpectNear(again->GetTransform()->Position(), {7, 0, 0});
  ExpectNear(again->GetTransform()->EulerAngles(), {0, 0, 0});
  Counter& counter = CounterOf(again);
  // 42 was written before the despawn; a new instance would show 5.
  EXPECT_EQ(counter.value, 42);
  EXPECT_EQ(counter.awakes, 1);
  // Enabled by the preload and by two spawns, which makes 3; disabled after the preload and by one
  // despawn, which makes 2. Awake ran just once, at creation.
  EXPECT_EQ(counter.enables, 3);
  EXPECT_EQ(counter.disables, 2);
  EXPECT_EQ(warmed_.size(), 1u);
}

TEST_F(PoolTest, AnExhaustedPoolGrowsAndKeepsWhatItMade) {
  pool_->Preload(effect_, 1);
  GameObject* first = pool_->Spawn(effect_);
  // The single parked instance is already out, so the pool makes another, which is reported as
  // warmed and belongs to the pool from then on.
  GameObject* second = pool_->Spawn(effect_);
  EXPECT_EQ(first, warmed_[0].Get());
  ASSERT_EQ(warmed_.size(), 2u);
  EXPECT_EQ(second, warmed_[1].Get());
  EXPECT_EQ(Manager().FreeCount(effect_), 0u);

  pool_->Despawn(second);
  pool_->Despawn(first);
  Frame();
  EXPECT_EQ(Manager().PoolSize(effect_), 2u);
  EXPECT_EQ(Manager().FreeCount(effect_), 2u);
  // Which of the two comes first depends on where the pool's search stands, so the order is left
  // open. What counts is that both are reused and nothing new is made.
  EXPECT_THAT((std::vector<GameObject*>{pool_->Spawn(effect_), pool_->Spawn(effect_)}),
              UnorderedElementsAre(first, second));
  EXPECT_EQ(warmed_.size(), 2u);
}

TEST_F(PoolTest, PreloadingATemplateThatHasAPoolAddsNothing) {
  pool_->Preload(effect_, 2);
  // Ignored as a whole: the pool stays at 2 and is not topped up to 5.
  pool_->Preload(effect_, 5);
  EXPECT_EQ(warmed_.size(), 2u);
  EXPECT_EQ(Manager().PoolSize(effect_), 2u);
}

TEST_F(PoolTest, PreloadingNoneStillRecyclesWhatItMakesLater) {
  // A count of zero still creates the pool. That is what makes the later instance recyclable;
  // without a pool the despawn would destroy it.
  pool_->Preload(effect_, 0);
  GameObject* made = pool_->Spawn(effect_);
  EXPECT_EQ(warmed_.size(), 1u);
  pool_->Despawn(made);
  Frame();
  EXPECT_EQ(pool_->Spawn(effect_), made);
}

TEST_F(PoolTest, ASecondDespawnLeavesThePooledInstanceAlone) {
  pool_->Preload(effect_, 2);
  GameObject* out = pool_->Spawn(effect_);
  pool_->Despawn(out);
  pool_->Despawn(out);
  pool_->Despawn(warmed_[1]); // parked and never handed out
  Frame();
  EXPECT_TRUE(warmed_[0]);
  EXPECT_TRUE(warmed_[1]);
  // Three despawns for one spawned instance still leave 2 free, so an instance is not counted
  // twice.
  EXPECT_EQ(Manager().FreeCount(effect_), 2u);
  EXPECT_FALSE(out->ActiveSelf());
}

TEST_F(PoolTest, AfterResetAnInstanceThatWasOutIsStillTakenBack) {
  pool_->Preload(effect_, 1);
  Ref<GameObject> out = pool_->Spawn(effect_);
  // Reset forgets the pool but not the instance that is out. Its despawn still parks it under the
  // root instead of destroying it.
  pool_->Reset();
  EXPECT_FALSE(Manager().HasPool(effect_));

  pool_->Despawn(out);
  Frame();
  ASSERT_TRUE(out);
  EXPECT_FALSE(out->ActiveSelf());
  EXPECT_EQ(out->GetTransform()->Parent(), Manager().Root());

  // The forgotten pool hands out nothing: a new object, destroyed on despawn.
  Ref<GameObject> fresh = pool_->Spawn(effect_);
  EXPECT_NE(fresh, out);
  EXPECT_TRUE(warmed_.size() == 1u);
  pool_->Despawn(fresh);
  Frame();
  EXPECT_FALSE(fresh);

  pool_->Preload(effect_, 1);
  EXPECT_EQ(warmed_.size(), 2u);
  // The new pool makes an instance of its own; the one taken back after the reset is not adopted.
  EXPECT_EQ(pool_->Spawn(effect_), warmed_[1].Get());
}

TEST_F(PoolTest, APooledInstanceDestroyedMeanwhileIsNotHandedOut) {
  for (bool immediate : {true, false}) {
    SCOPED_TRACE(immediate ? "destroyed at once" : "destroy pending");
    // Gives the second round a template without a pool. If the first round's pool still applied,
    // Preload would add nothing and warmed_[0] would not exist.
    Templates::ClearCache();
    TemplateRef templ = Templates::Load("Effect");
    warmed_.clear();
    pool_->Preload(templ, 1);
    if (immediate) {
      DestroyImmediate(warmed_[0]);
    } else {
      // The object still exists until the frame ends, so a check for a live handle alone would let
      // it through.
      Destroy(warmed_[0]);
    }
    Ref<GameObject> spawned = pool_->Spawn(templ);
    ASSERT_TRUE(spawned);
    EXPECT_NE(spawned, warmed_[0]);
    EXPECT_TRUE(spawned->ActiveSelf());
    // The replacement is an ordinary object that the pool does not track, so its despawn destroys
    // it. This differs from an instance lost while it was out, which is replaced by a pooled one.
    EXPECT_FALSE(Manager().IsOut(*spawned));
    pool_->Despawn(spawned);
    Frame();
    EXPECT_FALSE(spawned);
  }
}

// --- Across scenes -----------------------------------------------------------------------

TEST_F(PoolTest, ThePoolAndItsParkedInstancesOutliveSceneUnloads) {
  SceneManager& scenes = engine_.Scenes();
  EXPECT_EQ(Manager().Owner()->GetScene(), scenes.PersistentScene());
  pool_->Preload(effect_, 1);

  Scene* level = scenes.CreateScene("Level");
  scenes.SetActiveScene(level);
  GameObject* holder = level->CreateGameObject("Holder");
  GameObject* instance = pool_->Spawn(effect_, holder->GetTransform());
  // Moves the instance out of the level and back under the root at once. No frame passes before
  // the unload, so a delayed move would lose the instance with its holder.
  pool_->Despawn(instance);
  scenes.UnloadScene(level);
  Frame();
  ASSERT_TRUE(warmed_[0]);
  EXPECT_EQ(pool_->Spawn(effect_), instance);
}

TEST_F(PoolTest, AnInstanceLostWithItsSceneIsReplacedByANewPooledOne) {
  SceneManager& scenes = engine_.Scenes();
  pool_->Preload(effect_, 1);
  Scene* level = scenes.CreateScene("Level");
  scenes.SetActiveScene(level);
  GameObject* holder = level->CreateGameObject("Holder");
  // Left under the holder without a despawn, so it is destroyed together with the scene.
  pool_->Spawn(effect_, holder->GetTransform());
  scenes.UnloadScene(level);
  EXPECT_FALSE(warmed_[0]);

  GameObject* next = pool_->Spawn(effect_);
  ASSERT_NE(next, nullptr);
  ASSERT_EQ(warmed_.size(), 2u);
  // The lost instance still counted as handed out, so the pool grows, and the replacement is
  // tracked as out.
  EXPECT_EQ(next, warmed_[1].Get());
  EXPECT_TRUE(Manager().IsOut(*next));
}

TEST_F(PoolTest, ThePoolManagerIsOneObjectThatOutlivesSceneUnloads) {
  PoolManager* first = PoolManager::Instance();
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(PoolManager::Instance(), first);
  EXPECT_EQ(first->Owner()->GetScene(), engine_.Scenes().PersistentScene());
  engine_.Scenes().UnloadScene(engine_.Scenes().ActiveScene());
  EXPECT_EQ(PoolManager::Instance(), first);
}

TEST(PoolManagerLifetimeTest, EachEngineRunGetsAPoolManagerOfItsOwn) {
  for (int run = 0; run < 2; ++run) {
    // Lives for one pass of the loop, so the second pass would expose a manager left over from the
    // first engine.
    Engine engine;
    PoolManager* manager = PoolManager::Instance();
    ASSERT_NE(manager, nullptr);
    EXPECT_EQ(manager->Owner()->Manager(), &engine.Scenes());
  }
}

// --- Typed and parented spawns -------------------------------------------------------------

TEST_F(PoolTest, SpawningUnderAParentPlacesTheInstanceAtItsOrigin) {
  GameObject* holder = engine_.Scenes().ActiveScene()->CreateGameObject("Holder");
  holder->GetTransform()->SetPosition({10, 10, 0});
  holder->GetTransform()->SetEulerAngles({0, 0, 45});
  // The case without a pool has to come first, because a preloaded template keeps its pool for the
  // rest of the test.
  for (bool preloaded : {false, true}) {
    SCOPED_TRACE(preloaded ? "pooled" : "not pooled");
    if (preloaded) pool_->Preload(effect_, 1);
    GameObject* instance = pool_->Spawn(effect_, holder->GetTransform());
    ASSERT_NE(instance, nullptr);
    EXPECT_EQ(instance->GetTransform()->Parent(), holder->GetTransform());
    // Local zero means the instance sits at the holder's own place, (10, 10, 0), and takes on its
    // 45 degree turn.
    EXPECT_EQ(instance->GetTransform()->LocalPosition(), Vec3());
    ExpectNear(instance->GetTransform()->LocalEulerAngles(), {0, 0, 0});
    EXPECT_EQ(instance->GetTransform()->LocalScale(), Vec3::One());
    pool_->Despawn(instance);
  }
}

TEST_F(PoolTest, ADespawnedInstanceKeepsItsLocalScaleForItsNextParent) {
  GameObject* small = engine_.Scenes().ActiveScene()->CreateGameObject("Small");
  small->GetTransform()->SetLocalScale({0.5f, 0.5f, 0.5f});
  pool_->Preload(effect_, 1);
  GameObject* instance = pool_->Spawn(effect_, small->GetTransform());
  pool_->Despawn(instance);
  EXPECT_EQ(pool_->Spawn(effect_, small->GetTransform()), instance);
  // Under the half-size parent the local scale stays 1. Had the despawn kept the world scale of
  // 0.5 instead, a root of scale 1 would have left the instance with a local scale of 0.5.
  EXPECT_EQ(instance->GetTransform()->LocalScale(), Vec3::One());
}

TEST_F(PoolTest, ATypedSpawnAnswersTheComponent) {
  Counter* counter = pool_->Spawn<Counter>(effect_, {1, 0, 0}, Quat::Identity());
  ASSERT_NE(counter, nullptr);
  EXPECT_EQ(counter->value, 5);
  ExpectNear(counter->GetTransform()->Position(), {1, 0, 0});
}

TEST_F(PoolTest, ATypedSpawnOfAMissingComponentGivesNothingAndLeavesNothingOut) {
  pool_->Preload(effect_, 1);
  LogCapture log;
  EXPECT_EQ(pool_->Spawn<Unrelated>(effect_), nullptr);
  EXPECT_TRUE(log.Contains(LogLevel::Error, "'Effect' has no"));
  // The instance had been taken out before the component was looked up, so it has to go back;
  // otherwise it would stay out with no caller holding it.
  EXPECT_EQ(Manager().FreeCount(effect_), 1u);
  EXPECT_FALSE(warmed_[0]->ActiveSelf());
}

TEST_F(PoolTest, EventsReportWhatThePoolDoes) {
  std::vector<std::string> lines;
  auto spawn = PoolManager::OnSpawnEvent.Subscribe([&](GameObject* o) { lines.push_back("spawn " + o->Name()); });
  auto despawn = PoolManager::OnDespawnEvent.Subscribe([&](GameObject* o) { lines.push_back("despawn " + o->Name()); });
  Ref<GameObject> loose = pool_->Spawn(effect_);
  pool_->Despawn(loose);
  pool_->Preload(effect_, 1);
  pool_->Despawn(pool_->Spawn(effect_));
  // The loose object is announced when spawned but not when despawned, while the pooled one is
  // announced both times. Preloading appears in warmed_ and adds no line here.
  EXPECT_EQ(lines, (std::vector<std::string>{"spawn Effect", "spawn Effect", "despawn Effect"}));
  EXPECT_EQ(warmed_.size(), 1u);
}

TEST_F(PoolTest, ANullTemplateIsLoggedAndGivesNothing) {
  LogCapture log;
  pool_->Preload(nullptr, 1);
  EXPECT_EQ(pool_->Spawn(nullptr), nullptr);
  // One error from Preload and one from Spawn.
  EXPECT_EQ(log.Count(LogLevel::Error), 2u);
}

// --- The pool's search order ---------------------------------------------------------------

TEST(ObjectPoolTest, TheSearchStartsAfterTheLastItemHandedOutAndGrowsWhenAllAreUsed) {
  int made = 0;
  // The factory returns 0, 1, 2 and so on, so an item's value tells when it was made. The last
  // argument makes three items up front.
  ObjectPool<int> pool([&made] { return made++; }, [](const int& item) { return item; }, 3);
  EXPECT_EQ(made, 3);
  EXPECT_EQ(pool.GetItem(), 0);
  EXPECT_TRUE(pool.ReleaseItem(0));
  EXPECT_EQ(pool.GetItem(), 1); // not 0 again: the cursor moved on
  EXPECT_EQ(pool.GetItem(), 2);
  EXPECT_EQ(pool.GetItem(), 0); // wrapped around
  EXPECT_EQ(pool.GetItem(), 3); // nothing free: a new item is appended
  EXPECT_EQ(pool.Count(), 4u);
  EXPECT_EQ(pool.CountUsed(), 4u);
  EXPECT_TRUE(pool.ReleaseItem(2));
  // Release answers true just for an item that is in use: 2 is already free by now, and 99 was not
  // made by this pool.
  EXPECT_FALSE(pool.ReleaseItem(2));
  EXPECT_FALSE(pool.ReleaseItem(99));
  // The search wraps past the used items 0 and 1 to the one free item, so nothing is made and the
  // total stays at 4.
  EXPECT_EQ(pool.GetItem(), 2);
  EXPECT_EQ(made, 4);
}
