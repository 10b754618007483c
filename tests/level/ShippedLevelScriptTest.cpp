// The developer's builder showcase on the shipped sheets, layouts, templates and skeletons,
// through the real builders, the Lua bridge and the command factory, headless.
#include <memory>
#include <string>
#include <vector>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/input/Fingers.h"
#include "engine/input/SelectionSystem.h"
#include "engine/physics/Physics2D.h"
#include "engine/render/Camera.h"
#include "engine/render/Renderer.h"
#include "engine/render/SortingLayers.h"
#include "engine/render/null/NullRenderBackend.h"
#include "engine/resources/Resources.h"
#include "framework/EventBus.h"
#include "framework/EventKey.h"
#include "framework/ServiceLocator.h"
#include "framework/data/RSDAssetFile.h"
#include "framework/pool/InternalPoolService.h"
#include "game/context/GameModels.h"
#include "level/fixtures/ShippedSheet.h"
#include "level/runtime/GameComponents.h"
#include "level/runtime/actors/builders/LevelBuilders.h"
#include "level/runtime/factory/CommandFactory.h"
#include "level/runtime/factory/LevelLuaBindings.h"
#include "level/runtime/lua/RunScript.h"
#include "level/runtime/lua/adapters/LuaEnvAdapter.h"
#include "level/runtime/lua/adapters/LuaResourceLoader.h"
#include "level/runtime/world/World.h"
#include "level/runtime/world/WorldViews.h"

namespace {

TEST(ShippedLevelScript, BuildsEveryKindOfActorAndSignalsInOrder) {
  framework::EventBus::Cleanup(true);
  framework::ServiceLocator::Clear();
  engine::Resources::Reset();
  engine::SortingLayers::SetNames({"Background", "Default", "Line", "Foreground", "UI"});
  engine::Engine engine;
  engine::Renderer renderer(engine, std::make_unique<engine::NullRenderBackend>(720, 1280));
  engine::Physics2D physics(engine);
  engine::Fingers fingers(engine);
  engine::SelectionSystem selection(fingers);
  framework::ServiceLocator::Register<framework::IPoolService>(std::make_shared<framework::InternalPoolService>());
  level::RegisterGameComponents();

  engine::Scene* scene = engine.Scenes().CreateScene("Gameplay");
  engine.Scenes().SetActiveScene(scene);
  auto* view = scene->CreateGameObject("WorldView")->AddComponent<level::PrefabWorldView>();
  engine::GameObject* rig = scene->CreateGameObject("CameraRig");
  engine::GameObject* cameraObject = scene->CreateGameObject("Main Camera");
  cameraObject->GetTransform()->SetParent(rig->GetTransform(), false);
  auto* camera = cameraObject->AddComponent<engine::Camera>();

  game::GameModels::RegisterRecords();
  auto sheet = testsupport::LoadShippedGameDataWithDevWorld();
  ASSERT_NE(sheet, nullptr);
  game::GameModels models(*sheet);
  auto actorFactory = std::make_shared<level::ActorFactory>();
  level::RegisterLevelBuilders(*actorFactory, camera);
  auto world = std::make_shared<level::World>(*view, actorFactory, camera);
  auto row = models.WorldRepo().Get(testsupport::kDevWorldRowId);
  ASSERT_NE(row, nullptr);
  auto factory = std::make_shared<level::CommandFactory>(models, world, row);

  std::vector<std::string> happened;
  for (const char* key :
       {framework::EventKey::StartPlaying, framework::EventKey::StopPlaying, framework::EventKey::LevelComplete}) {
    framework::EventBus::AddListener(key, framework::Callback<>([&happened, key] {
                                       happened.push_back(std::string(key) + "@" +
                                                          std::to_string(engine::Time::FrameCount()));
                                     }));
  }

  engine::LogCapture log;
  level::RegisterLevelLuaBindings();
  level::lua::adapters::LuaEnvAdapter env;
  env.AddLoader(std::make_shared<level::lua::adapters::LuaResourceLoader>());
  env.Global()->Set("cmdFactory", factory);
  env.Global()->Set("currentSkin", std::string("Ninja"));
  auto script = engine::Resources::LoadText("Levels/" + row->LuaFile());
  ASSERT_TRUE(script.has_value());
  ASSERT_TRUE(level::lua::RunScript(env, *script, "Level Script"));

  // The world and every actor exist at once; the signals follow over the frames.
  ASSERT_GE(view->Root()->ChildCount(), 1u);
  EXPECT_EQ(view->Root()->GetChild(0)->Owner()->Name(), "DevBuilders");
  EXPECT_TRUE(world->HasPoint("Spine"));
  for (const char* id : {"Hero", "Root", "Mom", "Mock", "Scanner", "Dialog", "Eraser", "OverlayImage", "Chat", "Camera",
                         "ConnectPoints", "Hint", "Ground", "Aim", "Bridge", "ABOptions"}) {
    EXPECT_TRUE(world->HasActor(id)) << id;
  }
  EXPECT_EQ(world->FindActor("Hero")->Animator().GetDuration("walk") > 0, true);
  for (int i = 0; i < 240; ++i)
    engine.Step(1.0f / 60.0f);

  ASSERT_EQ(happened.size(), 3u) << ::testing::PrintToString(happened);
  EXPECT_THAT(happened[0], ::testing::StartsWith("stplaying@"));
  EXPECT_THAT(happened[1], ::testing::StartsWith("stopplaying@"));
  EXPECT_THAT(happened[2], ::testing::StartsWith("lvcom@"));
  // 100 ms, then the shorter of the two waits (500 ms), then a second.
  auto frameOf = [&](int i) { return std::stoi(happened[i].substr(happened[i].find('@') + 1)); };
  EXPECT_NEAR(frameOf(1) - frameOf(0), 30, 1);
  EXPECT_NEAR(frameOf(2) - frameOf(1), 60, 1);
  for (const auto& line : log.Lines()) {
    EXPECT_NE(line.level, engine::LogLevel::Error) << line.text;
  }
  env.Dispose();
  framework::EventBus::Cleanup(true);
  framework::ServiceLocator::Clear();
}

} // namespace
