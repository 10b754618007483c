/*
 * Times a small level script, both played to its end and merely built and started. The sheet, the
 * layout and the script are strings held here, so the content stays the same whatever the shipped
 * data becomes. One stage object keeps the engine, world and models across iterations, while each
 * iteration makes its own Lua environment. After a level, the stage has to be released before the
 * next one starts, and that is done with the clock stopped.
 */
#include <memory>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include <benchmark/benchmark.h>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Transform.h"
#include "engine/resources/Resources.h"
#include "framework/Callback.h"
#include "framework/EventBus.h"
#include "framework/EventKey.h"
#include "framework/data/RSDAsset.h"
#include "game/context/GameModels.h"
#include "level/runtime/actors/ActorFactory.h"
#include "level/runtime/actors/SimpleActor.h"
#include "level/runtime/factory/CommandFactory.h"
#include "level/runtime/factory/LevelLuaBindings.h"
#include "level/runtime/lua/adapters/LuaEnvAdapter.h"
#include "level/runtime/lua/adapters/LuaResourceLoader.h"
#include "level/runtime/world/World.h"
#include "level/runtime/world/WorldViews.h"
#include "support/LevelStage.h"

namespace {

// These rows are tied to the code by their ids: World "1" is the record handed to the command
// factory, "bench" is the world the script loads, "Layouts/Bench" is the mounted layout without
// its extension, and "Prop" is the actor row behind Prop1 to Prop12.
constexpr const char* kSheet = R"({
  "World": [{"Id": "1", "WorldId": "bench", "LuaFile": "Bench", "SkinProgress": "1, 3", "Release": true,
             "TemplatePath": "Layouts/Bench"}],
  "Actor": [{"Id": "Prop", "BuilderType": "Raw", "ResourcePath": "", "IconPath": "", "Tags": ""}],
  "Skin": [], "Pet": [], "Renter": [], "Room": [], "Decor": [], "DailyRewards": [], "LuckyGift": [], "Image": [],
  "Config": [{"Id": "DecorFisrtFree", "Value": 0}]})";

constexpr const char* kLayout = R"({"listPoints": [
  {"Name": "A", "Point": {"x": 0, "y": 0, "z": 0}}, {"Name": "B", "Point": {"x": 1, "y": 0, "z": 0}}]})";

// A level of the usual shape: the world, a dozen actors, a timed intro, a loop broken by
// a counter, waits side by side, the signals and the end.
constexpr const char* kScript = R"(
local f = cmdFactory
local root = f:Sequence():Add(f:LoadWorld("bench"))
for i = 1, 12 do root:Add(f:CreateActor("Prop" .. i, "Prop"):SetName("P" .. i)) end
root:Add(f:StartPlaying()):Add(f:WaitMillis(50))
local count = 0
local loop = f:Repeat()
local stop = loop:Break()
loop:Add(f:WaitMillis(0)):Add(f:Run(function() count = count + 1 if count == 5 then stop() end end))
root:Add(loop)
root:Add(f:WaitAll():Add(f:WaitMillis(30)):Add(f:WaitAny():Add(f:WaitMillis(20)):Add(f:WaitSecs(5))))
root:Add(f:WaitOne(f:Run(nil)):Add(f:WaitSecs(5)))
for i = 1, 6 do root:Add(f:RemoveActor("Prop" .. i)) end
root:Add(f:StopPlaying()):Add(f:WaitMillis(20)):Add(f:CompleteLevel())
root:Execute()
)";

class BenchLevel {
public:
  BenchLevel() {
    engine::Log::SetEnabled(false);
    // The layout is served from memory under the sheet's TemplatePath plus ".json", so it has to
    // be mounted before a script loads the world.
    engine::Resources::Mount("Layouts/Bench.json", kLayout);
    scene = engine.Scenes().CreateScene("Gameplay");
    engine.Scenes().SetActiveScene(scene);
    view = scene->CreateGameObject("WorldView")->AddComponent<level::PrefabWorldView>();
    auto actorFactory = std::make_shared<level::ActorFactory>();
    // Plain actors on new objects: the builders' own cost stays out of the measure.
    actorFactory->AddBuilder(testsupport::PlainActorBuilder());
    world = std::make_shared<level::World>(*view, actorFactory, nullptr);
    game::GameModels::RegisterRecords();
    // The descriptions and the JSON text are both set before Init, which works from them.
    sheet.SetSheetDescriptions(testsupport::GameDataSheets());
    sheet.SetCachedJsonData(kSheet);
    if (!sheet.Init()) throw std::runtime_error("the bench sheet does not parse");
    models = std::make_unique<game::GameModels>(sheet);
    factory = std::make_shared<level::CommandFactory>(*models, world, models->WorldRepo().Get("1"));
    level::RegisterLevelLuaBindings();
  }
  ~BenchLevel() {
    engine::Resources::UnmountAll();
    framework::EventBus::Cleanup(true);
    engine::Log::SetEnabled(true);
  }

  // One level start to finish; the frames it took.
  int Play() {
    bool complete = false;
    // The callback refers to a local of this call, so call Release after each Play, before
    // anything can raise LevelComplete again.
    framework::EventBus::AddListener(framework::EventKey::LevelComplete,
                                     framework::Callback<>([&] { complete = true; }));
    auto env = testsupport::NewLevelEnv(factory);
    env->DoString(kScript, "Level Script");
    int frames = 0;
    // The cap keeps a level that never completes from hanging the run: 10000 frames are about 167
    // seconds of game time. A result of 10000 therefore suggests that the script got stuck.
    while (!complete && frames < 10000) {
      engine.Step(1.0f / 60.0f);
      ++frames;
    }
    // Disposed only after the loop, because the script's Run functions are called from Lua while
    // the frames are stepped.
    env->Dispose();
    return frames;
  }

  // What a reset does between levels; not measured.
  void Release() {
    framework::EventBus::Broadcast(framework::EventKey::CleanupTask);
    framework::EventBus::Cleanup(false);
    world->ClearActors();
    engine::Transform* root = view->Root();
    // The test comes before the decrement, so three children are visited as 2, 1, 0 and an empty
    // root is skipped without the unsigned index wrapping. Going backwards keeps the remaining
    // indexes valid if a child leaves the list.
    for (std::size_t i = root->ChildCount(); i-- > 0;)
      scene->Manager().Destroy(root->GetChild(i)->Owner());
    // A frame run here keeps whatever follows from the destroys out of the next measured level.
    engine.Step(1.0f / 60.0f);
  }

  // Members are destroyed in reverse order, so the engine outlives the world, and the sheet
  // outlives the models made from it.
  engine::Engine engine;
  engine::Scene* scene = nullptr;
  level::PrefabWorldView* view = nullptr;
  std::shared_ptr<level::World> world;
  framework::RSDAsset sheet;
  std::unique_ptr<game::GameModels> models;
  std::shared_ptr<level::CommandFactory> factory;
};

} // namespace

// A fresh Lua state, the script run, and its tree executed frame by frame to the end.
static void BM_LevelScriptStartToFinish(benchmark::State& state) {
  BenchLevel level;
  int frames = 0;
  for (auto _ : state) {
    frames = level.Play();
    state.PauseTiming();
    level.Release();
    state.ResumeTiming();
  }
  // This is the count from the last iteration, not an average.
  state.counters["frames"] = frames;
}
BENCHMARK(BM_LevelScriptStartToFinish)->Unit(benchmark::kMicrosecond);

// Only the chunk: the tree built and started, nothing stepped.
static void BM_LevelScriptBuildTree(benchmark::State& state) {
  BenchLevel level;
  for (auto _ : state) {
    auto env = std::make_unique<level::lua::adapters::LuaEnvAdapter>();
    env->Global()->Set("cmdFactory", level.factory);
    env->DoString(kScript, "Level Script");
    state.PauseTiming();
    // The script contains timed waits and no frame was stepped, so the tree is still unfinished
    // when its environment is disposed and the stage released.
    env->Dispose();
    level.Release();
    state.ResumeTiming();
  }
}
BENCHMARK(BM_LevelScriptBuildTree)->Unit(benchmark::kMicrosecond);
