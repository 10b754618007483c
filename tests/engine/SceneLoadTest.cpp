/*
 * Drives scene loads frame by frame and checks when a new scene takes over and what is destroyed
 * with the old one. A test registers a builder or template under a scene name, asks the loader for
 * it and then steps the engine, which moves the returned operation forward. Witness components
 * write the names of destroyed objects into a list held by the fixture, so the tests can tell what
 * an unload took. The last test covers the application's focus, pause and quit callbacks on their
 * own.
 */
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/Component.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"
#include "engine/scenes/Application.h"
#include "engine/scenes/SceneLoader.h"
#include "engine/templates/Template.h"

namespace sceneloadtest {

using engine::AsyncOperation;
using engine::Engine;
using engine::Scene;
using engine::SceneLoader;

// Records when its object is destroyed, to see what an unload takes.
struct Witness : engine::Component {
  std::vector<std::string>* destroyed = nullptr;
  void OnDestroy() override {
    // A Witness without a list stays silent; otherwise the owner's name is copied while the object
    // can still be asked for it.
    if (destroyed) destroyed->push_back(Owner()->Name());
  }
};

struct SceneLoadTest : ::testing::Test {
  // Before the engine: objects left at teardown still report into it.
  std::vector<std::string> destroyed;
  Engine engine;
  SceneLoader loader{engine};

  // The builder runs later, during the load, so it captures the root name by value. It also holds
  // this fixture, whose list the new Witness reports into.
  void RegisterWithRoot(const std::string& scene, const std::string& root) {
    loader.Register(
        scene, [this, root](Scene& s) { s.CreateGameObject(root)->AddComponent<Witness>()->destroyed = &destroyed; });
  }
  void Step() { engine.Step(1.0f / 60.0f); }
};

TEST_F(SceneLoadTest, ProgressClimbsToPointNineAndIsHeldUntilActivationIsAllowed) {
  RegisterWithRoot("Menu", "MenuRoot");
  auto op = loader.LoadSceneAsync("Menu");
  ASSERT_NE(op, nullptr);
  // Set before the first step, so that the load cannot activate once it reaches 0.9.
  op->allowSceneActivation = false;
  EXPECT_FLOAT_EQ(op->progress, 0.0f);

  std::vector<float> seen;
  for (int i = 0; i < 6; ++i) {
    Step();
    seen.push_back(op->progress);
  }
  // Three frames climb by 0.3 each; the other three show that the value stays put while activation
  // is held back.
  const std::vector<float> held{0.3f, 0.6f, 0.9f, 0.9f, 0.9f, 0.9f};
  for (std::size_t i = 0; i < seen.size(); ++i)
    EXPECT_NEAR(seen[i], held[i], 1e-5f) << "frame " << i + 1;
  EXPECT_FALSE(op->isDone);
  EXPECT_EQ(engine.Scenes().ActiveScene()->Name(), "Main");

  op->allowSceneActivation = true;
  Step();
  EXPECT_TRUE(op->isDone);
  EXPECT_FLOAT_EQ(op->progress, 1.0f);
  EXPECT_EQ(engine.Scenes().ActiveScene()->Name(), "Menu");
}

TEST_F(SceneLoadTest, LoadingReplacesTheActiveSceneAndKeepsSurvivingObjects) {
  RegisterWithRoot("A", "RootA");
  RegisterWithRoot("B", "RootB");
  auto first = loader.LoadSceneAsync("A");
  // A load takes four frames here, three to climb and one to activate, so five leave one to spare.
  engine.RunFrames(5);
  ASSERT_TRUE(first->isDone);

  engine::GameObject* keeper = engine.Scenes().ActiveScene()->CreateGameObject("Keeper");
  // The keeper reports into the same list, so finding only RootA there later proves that it was
  // not destroyed.
  keeper->AddComponent<Witness>()->destroyed = &destroyed;
  engine.Scenes().DontDestroyOnLoad(keeper);

  std::vector<std::string> loadedNames;
  auto sub = loader.SceneLoaded().Subscribe([&](Scene* s) {
    // The new scene is complete and active when the notification comes.
    EXPECT_EQ(engine.Scenes().ActiveScene(), s);
    EXPECT_NE(s->FindRoot("RootB"), nullptr);
    loadedNames.push_back(s->Name());
  });
  auto second = loader.LoadSceneAsync("B");
  engine.RunFrames(5);

  EXPECT_TRUE(second->isDone);
  EXPECT_EQ(loadedNames, std::vector<std::string>{"B"});
  EXPECT_EQ(destroyed, std::vector<std::string>{"RootA"});
  EXPECT_EQ(engine.Scenes().GetScene("A"), nullptr);
  EXPECT_NE(engine.Scenes().PersistentScene()->FindRoot("Keeper"), nullptr);
}

TEST_F(SceneLoadTest, ReloadingTheSameNameBuildsAFreshCopy) {
  RegisterWithRoot("A", "RootA");
  loader.LoadSceneAsync("A");
  engine.RunFrames(5);
  engine::GameObject* before = engine.Scenes().ActiveScene()->FindRoot("RootA");
  // The Ref reads null once its object is destroyed, whereas the plain pointer would dangle and
  // could not be checked.
  engine::Ref<engine::GameObject> beforeRef(before);

  loader.LoadSceneAsync("A");
  engine.RunFrames(5);
  EXPECT_EQ(beforeRef.Get(), nullptr);
  EXPECT_NE(engine.Scenes().ActiveScene()->FindRoot("RootA"), nullptr);
  EXPECT_EQ(destroyed, std::vector<std::string>{"RootA"});
}

TEST_F(SceneLoadTest, TemplatesAndQueuedLoadsAndUnknownNames) {
  auto root = engine::Template::FromBuilder("LevelRoot", [](engine::GameObject&) {});
  loader.RegisterTemplate("Level", root);
  RegisterWithRoot("A", "RootA");

  auto a = loader.LoadSceneAsync("A");
  auto level = loader.LoadSceneAsync("Level");
  // Loads go one after another: the second starts only when the first has activated.
  engine.RunFrames(4);
  EXPECT_TRUE(a->isDone);
  EXPECT_FLOAT_EQ(level->progress, 0.0f);
  engine.RunFrames(4);
  EXPECT_TRUE(level->isDone);
  EXPECT_NE(engine.Scenes().ActiveScene()->FindRoot("LevelRoot"), nullptr);

  engine::LogCapture log;
  // An unknown name gives no operation at all, so callers have to test for null before using the
  // result.
  EXPECT_EQ(loader.LoadSceneAsync("Nowhere"), nullptr);
  EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "Nowhere"));
}

TEST(ApplicationTest, CallbacksRaiseOnChangesOnlyAndQuitOnce) {
  Engine engine;
  engine::Application app;
  std::vector<std::string> calls;
  auto f = app.FocusChanged().Subscribe([&](bool on) { calls.push_back(on ? "focus" : "unfocus"); });
  auto p = app.PauseChanged().Subscribe([&](bool on) { calls.push_back(on ? "pause" : "resume"); });
  auto q = app.Quitting().Subscribe([&] { calls.push_back("quit@" + std::to_string(engine::Time::FrameCount())); });

  // The application starts focused and not paused, so this call and the repeated pause below leave
  // no entry.
  app.RaiseFocus(true); // already focused
  app.RaiseFocus(false);
  app.RaisePause(true);
  app.RaisePause(true);
  app.RaisePause(false);
  app.RunFrames(engine, 10);
  app.RaiseQuit();
  // The quit entry carries the frame count at the time it was raised, 10 after the ten frames, and
  // appears once.
  EXPECT_EQ(calls, (std::vector<std::string>{"unfocus", "pause", "resume", "quit@10"}));
}

} // namespace sceneloadtest
