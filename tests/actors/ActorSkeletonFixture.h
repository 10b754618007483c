#pragma once

// A small skeleton without pictures for the animation and graphic engines, mounted as
// "Skeletons/Critter", and objects that carry it.

#include <memory>
#include <string>

#include <gtest/gtest.h>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "engine/resources/Resources.h"
#include "engine/skeleton/SkeletonAnimation.h"
#include "engine/skeleton/SkeletonDataAsset.h"
#include "engine/templates/Templates.h"
#include "support/EngineState.h"

namespace actortest {

// Scale 0.02: its relative scale is 2. "walk" fires "step" a quarter in.
inline const char* kCritter = R"({"name": "Critter", "scale": 0.02,
  "bones": [{"name": "root"}, {"name": "body", "parent": "root", "y": 10}],
  "slots": [{"name": "body", "bone": "body"}, {"name": "eyes", "bone": "body"}],
  "skins": [{"name": "default", "attachments": []}, {"name": "Blue", "attachments": []}],
  "events": [{"name": "step", "string": "left"}],
  "animations": [
    {"name": "idle", "duration": 1, "bones": [{"bone": "body", "rotate": [{"time": 0, "angle": 0}, {"time": 1, "angle": 10}]}]},
    {"name": "idle_b", "duration": 2},
    {"name": "walk", "duration": 0.5, "events": [{"time": 0.25, "name": "step"}]},
    {"name": "sleep", "duration": 1},
    {"name": "pay", "duration": 0.5}]
})";

class CritterTest : public ::testing::Test {
protected:
  void SetUp() override {
    ASSERT_TRUE(engine::Resources::Mount("Skeletons/Critter.json", kCritter));
    asset = engine::skeleton::SkeletonDataAsset::Load("Skeletons/Critter");
    ASSERT_TRUE(asset);
    scene = engine.Scenes().ActiveScene();
  }
  void TearDown() override { asset.reset(); }

  // An inactive object with the skeleton on a child "Art", so that lookups below the
  // object are exercised; the caller adds its engines and activates it.
  engine::GameObject* Critter(const std::string& name = "Critter") {
    engine::GameObject* object = scene->CreateGameObject(name);
    object->SetActive(false);
    engine::GameObject* art = scene->CreateGameObject("Art", object->GetTransform());
    auto* skeleton = art->AddComponent<engine::skeleton::SkeletonAnimation>();
    skeleton->SetSkeletonDataAsset(asset);
    return object;
  }
  engine::skeleton::SkeletonAnimation* SkeletonOf(engine::GameObject* object) {
    return object->GetComponentInChildren<engine::skeleton::SkeletonAnimation>(true);
  }
  void Frames(int n) {
    for (int i = 0; i < n; ++i)
      engine.Step(1.0f / 60.0f);
  }

  engine::Engine engine;
  engine::Scene* scene = nullptr;
  std::shared_ptr<engine::skeleton::SkeletonDataAsset> asset;
  testsupport::EngineState state;
};

} // namespace actortest
