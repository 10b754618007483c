#pragma once

// Pieces of a level's stage that tests (and the benchmarks) put together the way the
// gameplay scene does: actors on plain objects, the game-data sheet names, the scene's
// world view and camera rig, and a level script's fresh Lua environment.

#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Transform.h"
#include "engine/render/Camera.h"
#include "framework/data/RSDSheetDesc.h"
#include "game/data/SheetRecords.h"
#include "level/runtime/actors/ActorFactory.h"
#include "level/runtime/actors/SimpleActor.h"
#include "level/runtime/factory/CommandFactory.h"
#include "level/runtime/lua/adapters/LuaEnvAdapter.h"
#include "level/runtime/lua/adapters/LuaResourceLoader.h"
#include "level/runtime/world/WorldViews.h"

namespace testsupport {

// Builds each actor as a SimpleActor on the object `makeObject` gives for its id, tagged
// as its row says; no animator or input of its own, and a graphic only where `buildGraphic`
// adds one.
class ObjectActorBuilder : public level::IActorBuilder {
public:
  using MakeObject = std::function<engine::GameObject*(const std::string& id)>;
  using BuildGraphicOf = std::function<void(level::SimpleActor&)>;

  ObjectActorBuilder(std::string type, MakeObject makeObject, BuildGraphicOf buildGraphic = {})
      : type_(std::move(type)), makeObject_(std::move(makeObject)), buildGraphic_(std::move(buildGraphic)) {}

  const std::string& Id() const override { return type_; }
  level::IActorBuilder& New(const std::string& id, std::shared_ptr<const game::ActorData> data) override {
    actor_ = std::make_shared<level::SimpleActor>(id, makeObject_(id));
    if (data) actor_->Tagger().AddTags(data->Tags());
    return *this;
  }
  level::IActorBuilder& BuildGraphic() override {
    if (buildGraphic_) buildGraphic_(*actor_);
    return *this;
  }
  level::IActorBuilder& BuildAnimator() override { return *this; }
  level::IActorBuilder& BuildInput() override { return *this; }
  std::shared_ptr<level::IActor> GetResult() override { return std::exchange(actor_, nullptr); }

private:
  std::string type_;
  MakeObject makeObject_;
  BuildGraphicOf buildGraphic_;
  std::shared_ptr<level::SimpleActor> actor_;
};

// Builder type `type`: each actor on a new object of the active scene, named by its id.
inline std::shared_ptr<ObjectActorBuilder> PlainActorBuilder(std::string type = "Raw",
                                                             ObjectActorBuilder::BuildGraphicOf buildGraphic = {}) {
  return std::make_shared<ObjectActorBuilder>(
      std::move(type),
      [](const std::string& id) { return engine::SceneManager::Current()->ActiveScene()->CreateGameObject(id); },
      std::move(buildGraphic));
}

// The game-data sheet's sheets with their row types, for a sheet given as JSON text.
inline std::vector<framework::RSDSheetDesc> GameDataSheets() {
  std::vector<framework::RSDSheetDesc> sheets;
  for (const char* name :
       {"World", "Actor", "Skin", "Pet", "Renter", "Room", "Decor", "DailyRewards", "LuckyGift", "Image"})
    sheets.push_back({name, std::string("game::") + name + "Data"});
  sheets.push_back({"Config", "game::GoogleSheetConfigData"});
  return sheets;
}

// The gameplay scene's frame, active: "WorldView" with the world view, and the main camera
// under a "CameraRig" object, which a "Camera" actor takes as its own.
struct StageScene {
  engine::Scene* scene = nullptr;
  level::PrefabWorldView* view = nullptr;
  engine::Camera* camera = nullptr;
};

inline StageScene MakeStageScene(engine::Engine& engine) {
  StageScene stage;
  stage.scene = engine.Scenes().CreateScene("Gameplay");
  engine.Scenes().SetActiveScene(stage.scene);
  stage.view = stage.scene->CreateGameObject("WorldView")->AddComponent<level::PrefabWorldView>();
  engine::GameObject* rig = stage.scene->CreateGameObject("CameraRig");
  engine::GameObject* cameraObject = stage.scene->CreateGameObject("Main Camera");
  cameraObject->GetTransform()->SetParent(rig->GetTransform(), false);
  stage.camera = cameraObject->AddComponent<engine::Camera>();
  return stage;
}

// A fresh environment, as every run of a level's script gets: scripts load through the
// resources, and see the factory as "cmdFactory" and the hero's skin as "currentSkin".
inline std::unique_ptr<level::lua::adapters::LuaEnvAdapter>
NewLevelEnv(const std::shared_ptr<level::CommandFactory>& factory, const std::string& currentSkin = "Classic") {
  auto env = std::make_unique<level::lua::adapters::LuaEnvAdapter>();
  env->AddLoader(std::make_shared<level::lua::adapters::LuaResourceLoader>());
  env->Global()->Set("cmdFactory", factory);
  env->Global()->Set("currentSkin", currentSkin);
  return env;
}

} // namespace testsupport
