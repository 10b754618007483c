#pragma once

// Actors with the combat engines, made in code: a health, a damage calculator and a status
// engine on each, stats filled before the stat bridge fills the health.

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "actors/core/Actor.h"
#include "actors/core/TeamModel.h"
#include "actors/damage/DamageCalculator.h"
#include "actors/health/Health.h"
#include "actors/stats/ActorStatBridge.h"
#include "actors/stats/StatKey.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "engine/templates/Templates.h"
#include "framework/EventBus.h"

namespace actortest {

// A vector, not an initializer list: tables of cases keep their stats past the braces.
using Stats = std::vector<std::pair<std::string, float>>;

class CombatTest : public ::testing::Test {
protected:
  void SetUp() override { scene = engine.Scenes().ActiveScene(); }
  void TearDown() override {
    engine::Random::ClearScript();
    bridges.clear();
    framework::EventBus::Cleanup(true);
    engine::Templates::Reset();
  }

  // An actor with `hp` health, the given stats, and whatever `extra` adds before it wakes.
  template <class Extra = void (*)(engine::GameObject&)>
  actors::Actor* Fighter(
      const std::string& name, float hp, Stats stats = {}, Extra extra = [](engine::GameObject&) {}) {
    engine::GameObject* object = scene->CreateGameObject(name);
    object->SetActive(false);
    object->AddComponent<actors::Health>();
    object->AddComponent<actors::DamageCalculator>();
    extra(*object);
    auto* actor = object->AddComponent<actors::Actor>();
    object->SetActive(true);
    actor->Stats().AddStat(actors::StatKey::Hp, hp, 0, 1e9f);
    for (const auto& [stat, value] : stats)
      actor->Stats().AddStat(stat, value, -1e9f, 1e9f);
    actor->InitializeActor(actors::TeamModel::NullModel());
    bridges.push_back(std::make_unique<actors::ActorStatBridge>(*actor));
    return actor;
  }

  void Frame() { engine.Step(1.0f / 60.0f); }

  engine::Engine engine;
  engine::Scene* scene = nullptr;
  std::vector<std::unique_ptr<actors::ActorStatBridge>> bridges;
};

} // namespace actortest
