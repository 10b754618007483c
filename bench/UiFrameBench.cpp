// One frame of a screen of widgets: a canvas of buttons inside canvas groups, drawn by
// the null renderer, with a finger pressing and lifting over them so that every frame
// raycasts the screen and walks the groups.
#include <memory>
#include <string>
#include <vector>

#include <benchmark/benchmark.h>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Transform.h"
#include "engine/input/Fingers.h"
#include "engine/input/QueuedInputSource.h"
#include "engine/render/Renderer.h"
#include "engine/render/null/NullRenderBackend.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/GraphicRaycaster.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"

namespace {

// Anchors and pivot all sit at (0, 0), so `at` is simply an offset from the parent's own corner
// and a size in canvas units, with no stretching.
engine::GameObject* MakeWidget(const std::string& name, engine::GameObject* parent, engine::RectF at) {
  engine::GameObject* object = engine::CreateGameObject(name, parent->GetTransform());
  auto* image = object->AddComponent<engine::ui::Image>();
  engine::ui::RectTransform* rect = image->GetRectTransform();
  rect->SetAnchorMin({0, 0});
  rect->SetAnchorMax({0, 0});
  rect->SetPivot({0, 0});
  rect->SetSizeDelta({at.width, at.height});
  rect->SetAnchoredPosition({at.x, at.y});
  return object;
}

// Each timed frame queues one finger event over a button and steps the engine once.
void BM_UiFrame(benchmark::State& state) {
  engine::Log::SetEnabled(false);
  const int widgets = static_cast<int>(state.range(0));
  engine::Engine engine;
  engine::Renderer renderer(engine, std::make_unique<engine::NullRenderBackend>(720, 1280));
  engine::Fingers fingers(engine);
  auto source = std::make_unique<engine::QueuedInputSource>();
  // Taken before the move below, since the fingers then own the source.
  engine::QueuedInputSource* queue = source.get();
  fingers.SetSource(std::move(source));
  engine::ui::EventSystem events(fingers);

  engine::GameObject* root = engine::CreateGameObject("Canvas");
  root->AddComponent<engine::ui::Canvas>();
  root->AddComponent<engine::ui::GraphicRaycaster>();
  root->AddComponent<engine::ui::CanvasGroup>()->SetAlpha(0.9f);
  // Rows of ten, each row a group of its own, as a menu's panels are.
  engine::GameObject* row = nullptr;
  long clicks = 0;
  // Holds the click subscriptions until the function ends, so they cover the whole timed loop.
  std::vector<engine::Subscription> subscriptions;
  for (int i = 0; i < widgets; ++i) {
    // True for the first button too, so `row` is set before anything is parented to it.
    if (i % 10 == 0) {
      row = MakeWidget("Row" + std::to_string(i / 10), root, {0, static_cast<float>(i / 10) * 12.0f, 720, 12});
      row->AddComponent<engine::ui::CanvasGroup>();
    }
    // The position is relative to the row: button 13 sits at x = 3 * 72 = 216 in row 1, which
    // itself starts at y = 12.
    engine::GameObject* widget = MakeWidget("Button" + std::to_string(i), row, {(i % 10) * 72.0f, 0, 70, 10});
    subscriptions.push_back(widget->AddComponent<engine::ui::Button>()->onClick.Subscribe([&clicks] { ++clicks; }));
  }

  int frame = 0;
  for (auto _ : state) {
    const int target = frame % widgets;
    // The middle of the 70 by 10 button: for target 13 that is x = 216 + 35 = 251 and y = 12 + 5 =
    // 17. These numbers must follow the layout above if it changes.
    const engine::Vec2 at{(target % 10) * 72.0f + 35.0f, static_cast<float>(target / 10) * 12.0f + 5.0f};
    // Presses and lifts alternate while the target advances each frame: frame 0 presses over
    // button 0 and frame 1 lifts over button 1.
    queue->Push({0, frame % 2 == 0 ? engine::FingerPhase::Down : engine::FingerPhase::Up, at});
    engine.Step(1.0f / 60.0f);
    ++frame;
  }
  benchmark::DoNotOptimize(clicks);
  // Counts widgets, so the rates for 10 and 100 of them can be compared directly.
  state.SetItemsProcessed(state.iterations() * widgets);
  engine::Log::SetEnabled(true);
}
BENCHMARK(BM_UiFrame)->Arg(10)->Arg(100)->Unit(benchmark::kMicrosecond);

} // namespace
