// The shipped cut-scene, which uses every scripted command, on the shipped assets: drawn
// offscreen and compared with reference frames kept beside the test, with the sounds it
// played and the log it wrote. KELVRA_UPDATE_REFERENCES=1 rewrites the reference frames.
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/audio/Audio.h"
#include "engine/audio/null/NullAudioBackend.h"
#include "engine/camera/CameraFit.h"
#include "engine/camera/CameraRig.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/input/Fingers.h"
#include "engine/input/SelectionSystem.h"
#include "engine/physics/Physics2D.h"
#include "engine/render/Camera.h"
#include "engine/render/ImageFile.h"
#include "engine/render/Renderer.h"
#include "engine/render/SortingLayers.h"
#include "engine/render/sdl/SdlOffscreenBackend.h"
#include "engine/resources/Resources.h"
#include "framework/EventBus.h"
#include "framework/EventKey.h"
#include "framework/ServiceLocator.h"
#include "framework/data/RSDAssetFile.h"
#include "framework/pool/InternalPoolService.h"
#include "framework/services/AudioMaster.h"
#include "framework/services/GameplayCamera.h"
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
#include "services/vibration/VibrationSimple.h"
#include "support/FrameCompare.h"
#include "support/SourceFile.h"

namespace {

namespace fs = std::filesystem;

fs::path ReferenceDir() {
  const char* source = std::getenv("KELVRA_SOURCE_DIR");
  return fs::path(source ? source : ".") / "tests" / "level" / "fixtures" / "cutscene";
}

TEST(CutScene, EveryCommandPlaysAndTheFramesMatchTheReferences) {
  framework::EventBus::Cleanup(true);
  framework::ServiceLocator::Clear();
  engine::Resources::Reset();
  engine::Random::InitState(7);
  engine::SortingLayers::SetNames({"Background", "Default", "Line", "Foreground", "UI"});
  engine::Engine engine;
  auto backend = engine::sdl::SdlOffscreenBackend::Create(360, 640);
  ASSERT_NE(backend, nullptr);
  engine::Renderer renderer(engine, std::move(backend));
  auto audioBackend = std::make_unique<engine::NullAudioBackend>();
  engine::NullAudioBackend* journal = audioBackend.get();
  engine::Audio audio(engine, std::move(audioBackend));
  engine::Physics2D physics(engine);
  engine::Fingers fingers(engine);
  engine::SelectionSystem selection(fingers);
  level::RegisterGameComponents();
  framework::ServiceLocator::Register<framework::IPoolService>(std::make_shared<framework::InternalPoolService>());
  framework::ServiceLocator::Register<framework::IAudioService>(std::make_shared<framework::AudioMaster>());
  framework::ServiceLocator::Register<framework::IGameplayCamera>(std::make_shared<framework::GameplayCamera>());
  auto vibration = std::make_shared<services::VibrationSimple>();
  framework::ServiceLocator::Register<services::IVibrationService>(vibration);

  engine::Scene* scene = engine.Scenes().CreateScene("Gameplay");
  engine.Scenes().SetActiveScene(scene);
  auto* view = scene->CreateGameObject("WorldView")->AddComponent<level::PrefabWorldView>();
  engine::GameObject* rig = scene->CreateGameObject("CameraRig");
  rig->AddComponent<engine::CameraRig>();
  rig->AddComponent<engine::CameraFit>();
  engine::GameObject* cameraObject = scene->CreateGameObject("Main Camera", rig->GetTransform());
  cameraObject->SetTag(engine::Camera::MainCameraTag);
  cameraObject->GetTransform()->SetLocalPosition({0, 0, -10});
  auto* camera = cameraObject->AddComponent<engine::Camera>();
  camera->SetOrthographic(true);
  camera->SetOrthographicSize(6.4f);

  game::GameModels::RegisterRecords();
  auto sheet = testsupport::LoadShippedGameDataWithDevWorld();
  ASSERT_NE(sheet, nullptr);
  game::GameModels models(*sheet);
  auto actorFactory = std::make_shared<level::ActorFactory>();
  level::RegisterLevelBuilders(*actorFactory, camera);
  auto world = std::make_shared<level::World>(*view, actorFactory, camera);
  auto factory = std::make_shared<level::CommandFactory>(models, world, models.WorldRepo().Get("1"));

  int completedAt = -1;
  framework::EventBus::AddListener(framework::EventKey::LevelComplete, framework::Callback<>([&completedAt] {
                                     completedAt = static_cast<int>(engine::Time::FrameCount());
                                   }));

  engine::LogCapture log;
  level::RegisterLevelLuaBindings();
  level::lua::adapters::LuaEnvAdapter env;
  env.AddLoader(std::make_shared<level::lua::adapters::LuaResourceLoader>());
  env.Global()->Set("cmdFactory", factory);
  env.Global()->Set("currentSkin", std::string("Classic"));
  auto script = engine::Resources::LoadText("Levels/CutScene");
  ASSERT_TRUE(script.has_value());
  ASSERT_TRUE(level::lua::RunScript(env, *script, "CutScene")) << (log.Lines().empty() ? "" : log.Lines().back().text);

  const bool update = std::getenv("KELVRA_UPDATE_REFERENCES") != nullptr;
  std::vector<std::string> mismatches;
  for (int frame = 1; frame <= 480 && completedAt < 0; ++frame) {
    engine.Step(1.0f / 60.0f);
    if (frame != 20 && frame != 90 && frame != 200) continue;
    engine::Image shot;
    ASSERT_TRUE(renderer.Backend().ReadPixels(shot));
    const fs::path reference = ReferenceDir() / ("frame" + std::to_string(frame) + ".png");
    if (update) {
      fs::create_directories(reference.parent_path());
      ASSERT_TRUE(engine::SavePng(shot, reference.string()));
      continue;
    }
    engine::Image expected = engine::LoadImage(
        testsupport::ReadSourceFile("tests/level/fixtures/cutscene/frame" + std::to_string(frame) + ".png"));
    const double share = testsupport::DifferingShare(shot, expected);
    if (share > testsupport::kFrameDifferingShare) {
      mismatches.push_back("frame " + std::to_string(frame) + ": " + std::to_string(share * 100) + "% differ");
      engine::SavePng(shot, (fs::temp_directory_path() / ("cutscene-frame" + std::to_string(frame) + ".png")).string());
    }
  }
  EXPECT_TRUE(mismatches.empty()) << ::testing::PrintToString(mismatches);

  // Every command ran: the level completed, nothing failed.
  EXPECT_GT(completedAt, 0) << "the scene never completed";
  for (const auto& line : log.Lines())
    EXPECT_NE(line.level, engine::LogLevel::Error) << line.text;

  // The sounds, in the order the scene asked for them.
  std::vector<std::string> played;
  for (const auto& entry : journal->Entries(engine::AudioJournalEntry::Kind::Play))
    played.push_back(entry.sound);
  ASSERT_GE(played.size(), 3u) << ::testing::PrintToString(played);
  EXPECT_EQ(played[0], "Theme");
  EXPECT_NE(std::find(played.begin(), played.end(), "Click"), played.end());
  EXPECT_LT(std::find(played.begin(), played.end(), "Click"), std::find(played.begin(), played.end(), "Think"));
  EXPECT_EQ(models.PlayerData().SelectedSkinId, "2");

  env.Dispose();
  framework::EventBus::Cleanup(true);
  framework::ServiceLocator::Clear();
}

} // namespace
