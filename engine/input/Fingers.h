#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "engine/core/Event.h"
#include "engine/core/Math.h"
#include "engine/input/Finger.h"
#include "engine/input/FingerEvent.h"

namespace engine {

class Engine;

// The fingers on the screen. Each frame, first thing in the Input phase, it polls its source and
// raises, per raw event in order: OnFingerDown, OnFingerUp then OnFingerTap (up soon after down,
// close to where it went down); then OnFingerUpdate for every finger still down, once a frame,
// moving or not (a new finger included). Hooks run before the public events of the same kind,
// lowest priority first: the UI uses one to see a finger first and mark it as over the GUI.
// The most recently constructed live instance is the current one.
class Fingers {
public:
  // Screen point (x, y) with z = distance in front of the camera, to a world point.
  using ScreenToWorldFn = std::function<Vec3(Vec3 screenPoint)>;
  // Down at the down, Move at every update, Up at the up.
  using Hook = std::function<void(FingerPhase, Finger&)>;

  static constexpr float kTapMaxSeconds = 0.25f;
  static constexpr float kTapMaxDistance = 20.0f; // reference pixels from the down position
  static constexpr int kUiHookPriority = -100;

  explicit Fingers(Engine& engine);
  ~Fingers();
  Fingers(const Fingers&) = delete;
  Fingers& operator=(const Fingers&) = delete;

  static Fingers* Current();

  // Replaces the source; the fingers already down stay down until the new source lifts them.
  void SetSource(std::unique_ptr<IInputSource> source);
  IInputSource* Source() const { return source_.get(); }

  // Without a conversion a screen point maps to (x, y, distance).
  void SetScreenToWorld(ScreenToWorldFn fn) { screenToWorld_ = std::move(fn); }
  Vec3 ScreenToWorld(Vec2 screen, float distance) const;

  [[nodiscard]] Subscription AddHook(int priority, Hook hook);

  // In the order they went down.
  std::vector<Finger*> ActiveFingers() const;
  Finger* FindFinger(int index) const;

  Event<Finger&> OnFingerDown;
  Event<Finger&> OnFingerUpdate;
  Event<Finger&> OnFingerUp;
  Event<Finger&> OnFingerTap;

private:
  struct HookItem {
    std::uint64_t id;
    int priority;
    std::shared_ptr<Hook> fn;
  };
  struct Hooks {
    std::vector<HookItem> items;
    std::uint64_t nextId = 1;
  };

  void Step();
  void Apply(const FingerEvent& event);
  void Begin(const FingerEvent& event);
  void End(Finger& finger, Vec2 position, bool mayTap);
  void RunHooks(FingerPhase phase, Finger& finger);

  Engine* engine_;
  std::uint64_t systemId_ = 0;
  std::unique_ptr<IInputSource> source_;
  ScreenToWorldFn screenToWorld_;
  std::shared_ptr<Hooks> hooks_;
  std::vector<std::unique_ptr<Finger>> fingers_;
  std::vector<FingerEvent> pending_;
  Fingers* previous_ = nullptr;
};

} // namespace engine
