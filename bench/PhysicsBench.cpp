#include <chrono>
#include <string>
#include <vector>

#include <benchmark/benchmark.h>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Transform.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/physics/CircleCollider2D.h"
#include "engine/physics/Physics2D.h"
#include "engine/physics/PhysicsTypes2D.h"
#include "engine/physics/Rigidbody2D.h"

namespace {

constexpr float kFrame = 1.0f / 60.0f;

// Counts contacts so the callbacks are delivered somewhere, as the game's recorders are.
class ContactCounter : public engine::Component, public engine::IPhysicsCallbacks2D {
public:
  void OnCollisionStay2D(const engine::Contact2D&) override { ++count; }
  void OnTriggerStay2D(const engine::Contact2D&) override { ++count; }
  long count = 0;
};

// Five units of ground per body, so that every size has the same work per body: one
// landing on the ground and one overlap with the area, without piles. 10 bodies is the
// scene of a level.
float Width(int bodies) { return 5.0f * static_cast<float>(bodies); }

struct Level {
  explicit Level(int bodies) : width(Width(bodies)) {
    engine::Scene* scene = engine.Scenes().ActiveScene();
    engine::GameObject* ground = scene->CreateGameObject("Ground");
    ground->GetTransform()->SetPosition({0, -0.5f, 0});
    ground->AddComponent<engine::BoxCollider2D>()->SetSize({width + 10, 1});
    engine::GameObject* area = scene->CreateGameObject("Area");
    area->GetTransform()->SetPosition({0, 2, 0});
    area->AddComponent<engine::BoxCollider2D>()->SetSize({width + 10, 4});
    area->GetComponent<engine::BoxCollider2D>()->SetIsTrigger(true);
    area->AddComponent<ContactCounter>();
    for (int i = 0; i < bodies; ++i) {
      engine::GameObject* body = scene->CreateGameObject("Body" + std::to_string(i));
      if (i % 2 == 0) {
        body->AddComponent<engine::BoxCollider2D>();
      } else {
        body->AddComponent<engine::CircleCollider2D>();
      }
      body->AddComponent<engine::Rigidbody2D>();
      body->AddComponent<ContactCounter>();
      bodyTransforms.push_back(body->GetTransform());
    }
    Drop();
  }
  // Lifts every body back into the air, so the frames measure bodies in motion.
  void Drop() {
    for (std::size_t i = 0; i < bodyTransforms.size(); ++i) {
      const float x = -0.5f * width + width * static_cast<float>(i) / static_cast<float>(bodyTransforms.size());
      bodyTransforms[i]->SetPosition({x, 3.0f + static_cast<float>(i % 3), 0});
      bodyTransforms[i]->Owner()->GetComponent<engine::Rigidbody2D>()->SetVelocity({0, 0});
    }
  }

  float width;
  engine::Engine engine;
  engine::Physics2D physics{engine};
  std::vector<engine::Transform*> bodyTransforms;
};

// One frame of falling, landing and resting bodies over a ground and a trigger area. The
// counters split it: Box2D's own world step as it times it, and the rest of the frame,
// which is our layer around it (transforms in and out, contacts, callbacks).
void BM_PhysicsFrame(benchmark::State& state) {
  Level level(static_cast<int>(state.range(0)));
  int frame = 0;
  double worldMs = 0;
  const auto begin = std::chrono::steady_clock::now();
  for (auto _ : state) {
    if (++frame % 90 == 0) level.Drop();
    level.engine.Step(kFrame);
    worldMs += level.physics.LastWorldStepMilliseconds();
  }
  const double frames = static_cast<double>(state.iterations());
  const double frameUs = std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - begin).count();
  const double worldUs = worldMs * 1000.0 / frames;
  state.counters["box2d_us"] = worldUs;
  state.counters["ours_us"] = frameUs / frames - worldUs;
  state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_PhysicsFrame)->Arg(10)->Arg(100)->Arg(1000)->Unit(benchmark::kMicrosecond);

// The query a finger down makes to find what it touches.
void BM_OverlapPoint(benchmark::State& state) {
  Level level(10);
  level.engine.Step(kFrame);
  float x = -25;
  for (auto _ : state) {
    benchmark::DoNotOptimize(level.physics.OverlapPoint({x, 3}));
    x = x > 25 ? -25 : x + 0.37f;
  }
}
BENCHMARK(BM_OverlapPoint);

} // namespace
