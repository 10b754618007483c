#include "game/scenes/BootScene.h"

#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <memory>
#include <optional>
#include <string>
#include <typeinfo>

#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/storage/SaveFiles.h"
#include "framework/utils/DateTimeExtension.h"
#include "game/save/GameSaveVer0.h"
#include "game/scenes/BootPresenter.h"
#include "game/scenes/BootSceneContent.h"
#include "game/scenes/MenuScene.h"
#include "game/scenes/SceneRoutes.h"
#include "support/CutGameData.h"
#include "support/GameContextHarness.h"

namespace game {
namespace {

using namespace std::chrono_literals;
using Harness = testsupport::GameContextHarness;

// What the boot scene had left in the short-term memory when the scene it routed to was
// entered.
struct Arrival {
  bool gameplay = false;
  bool bootRecord = false;
  bool startAd = false;
};
std::optional<Arrival> g_arrival;

void Arrive(bool gameplay, const framework::ShortTermMemory& memory) {
  g_arrival = Arrival{gameplay, memory.HasMemory<BootSceneMem>(), memory.HasMemory<ShowStartAd>()};
}

// Stands in for the gameplay scene, which lives above the game layer; it leaves the boot
// record alone.
class GameplayStub : public framework::BaseSceneController<GameContext> {
public:
  void RequestAssets() override {}

protected:
  void OnEnter() override { Arrive(true, Context()->ShortTermMemory()); }
};

// The real menu scene, looked at just before its own entry runs.
class MenuProbe : public MenuScene {
protected:
  void OnEnter() override {
    Arrive(false, Context()->ShortTermMemory());
    MenuScene::OnEnter();
  }
};

// The real boot scene over a context of the shipped data, routing to a stubbed gameplay
// scene and to the menu scene.
class BootRun {
public:
  BootRun() {
    g_arrival.reset();
    Harness::Options options;
    options.bootScene = [this](engine::Scene& scene, GameContext& context) {
      context.SetSceneData({Harness::SceneEntry<BootScene>("Boot"), Harness::SceneEntry<GameplayStub>("Gameplay"),
                            Harness::SceneEntry<MenuProbe>("Menu")});
      context.SetStartingScene<BootScene>();
      boot = engine::Ref<BootScene>(&BuildBootScene(scene));
    };
    h = std::make_unique<Harness>(std::move(options));
    h->loader.Register("Gameplay",
                       [](engine::Scene& scene) { scene.CreateGameObject("Gameplay")->AddComponent<GameplayStub>(); });
    h->loader.Register("Menu", [](engine::Scene& scene) { scene.CreateGameObject("Menu")->AddComponent<MenuProbe>(); });
    SceneRoutes::Set<GameplayStub, MenuProbe>();
  }
  ~BootRun() { SceneRoutes::Clear(); }

  framework::ShortTermMemory& Memory() { return h->context->ShortTermMemory(); }
  bool FramesUntil(const std::function<bool()>& done, int limit = 600) {
    for (int i = 0; i < limit; ++i) {
      if (done()) return true;
      h->Frames(1);
    }
    return done();
  }
  // False when no scene is entered from the boot scene in time.
  bool FramesUntilArrived() {
    return FramesUntil([] { return g_arrival.has_value(); });
  }

  std::unique_ptr<Harness> h;
  engine::Ref<BootScene> boot;
};

struct RouteCase {
  const char* name;
  // The player save of an earlier run; none for a first start.
  std::function<std::optional<nlohmann::ordered_json>(engine::UtcTime start)> save;
  bool toGameplay;
  bool startAd;
  const char* logged;
};

TEST(BootSceneTest, RoutesByFirstSessionAndStageAndLeavesItsRecords) {
  const RouteCase cases[] = {
      {"a new player", [](engine::UtcTime) { return std::nullopt; }, true, false,
       "Boot: a new player goes to the gameplay scene"},
      // Still in the first half hour since the first start: the first session goes on.
      {"a first-session player past stage 1",
       [](engine::UtcTime start) -> std::optional<nlohmann::ordered_json> {
         return nlohmann::ordered_json{
             {"CurrentStageId", 3},
             {"SessionCount", 0},
             {"FirstOpenTime", framework::DateTimeExtension::ToUniversalBinaryString(start - 5min)}};
       },
       true, false, "Boot: a new player goes to the gameplay scene"},
      {"a returning player back at stage 1",
       [](engine::UtcTime) -> std::optional<nlohmann::ordered_json> {
         return nlohmann::ordered_json{{"CurrentStageId", 1}, {"SessionCount", 3}};
       },
       true, true, "Boot: a returning player goes to the gameplay scene"},
      {"a returning player later on",
       [](engine::UtcTime) -> std::optional<nlohmann::ordered_json> {
         return nlohmann::ordered_json{{"CurrentStageId", 5}, {"SessionCount", 3}};
       },
       false, true, "Boot: a returning player goes to the menu scene"},
  };
  for (const RouteCase& c : cases) {
    SCOPED_TRACE(c.name);
    BootRun run;
    if (auto save = c.save(run.h->now)) {
      ASSERT_TRUE(run.h->WriteSave(*save));
    }
    engine::LogCapture log;
    run.h->StartBoot();
    // Entered through its presenter, which holds no screens.
    ASSERT_TRUE(run.FramesUntil([&run] { return run.boot && run.boot->IsEnter(); }));
    const BootPresenter* presenter = run.boot->ScenePresenter();
    ASSERT_NE(presenter, nullptr);
    EXPECT_EQ(presenter->SceneController(), run.boot.Get());
    EXPECT_TRUE(presenter->Presenters().empty());

    ASSERT_TRUE(run.FramesUntilArrived());
    EXPECT_TRUE(log.Contains(engine::LogLevel::Info, c.logged));

    EXPECT_EQ(g_arrival->gameplay, c.toGameplay);
    EXPECT_TRUE(g_arrival->bootRecord);
    EXPECT_EQ(g_arrival->startAd, c.startAd);
    // The menu forgets the boot record on entering; the gameplay scene consumes it itself.
    EXPECT_EQ(run.Memory().HasMemory<BootSceneMem>(), c.toGameplay);
    EXPECT_EQ(run.Memory().HasMemory<ShowStartAd>(), c.startAd) << "nothing consumes the start-ad record";
  }
}

std::optional<std::string> SaveBytes() {
  const auto path = engine::SaveFiles::PathOf("Save0", SaveSettingsVer0::SaveGameSettings());
  if (!path || !std::filesystem::exists(*path)) return std::nullopt;
  std::ifstream in(*path, std::ios::binary);
  return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

// A cut game-data sheet leaves no levels, skins or rooms: the player lands on the home
// screen rather than in a level that is not there, and the save the last good run wrote
// stays as it was.
TEST(BootSceneTest, WithoutTheGameDataEveryPlayerGoesToTheMenuAndTheSaveIsLeftAlone) {
  const struct {
    const char* name;
    std::optional<nlohmann::ordered_json> save;
    bool startAd;
  } cases[] = {
      {"a new player", std::nullopt, false},
      {"a returning player at stage 1",
       nlohmann::ordered_json{{"CurrentStageId", 1},
                              {"SessionCount", 3},
                              {"SkinSaves", nlohmann::ordered_json::array({{{"Id", "1"}, {"Unlock", true}}})}},
       true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    BootRun run;
    if (c.save) {
      ASSERT_TRUE(run.h->WriteSave(*c.save));
    }
    const std::optional<std::string> before = SaveBytes();
    testsupport::CutGameData cut;
    engine::LogCapture log;
    run.h->StartBoot();
    ASSERT_TRUE(run.FramesUntilArrived());
    EXPECT_FALSE(g_arrival->gameplay);
    EXPECT_TRUE(g_arrival->bootRecord);
    EXPECT_EQ(g_arrival->startAd, c.startAd);
    EXPECT_TRUE(log.Contains(engine::LogLevel::Error, std::string(testsupport::CutGameData::Path) + " did not load"));
    EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "Boot: without the game data there is no level to play"));

    run.h->app.RaiseFocus(false); // which saves, as leaving the game does
    EXPECT_EQ(SaveBytes(), before);
  }
}

} // namespace
} // namespace game
