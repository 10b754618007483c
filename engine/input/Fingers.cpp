/*
 * Turns polled raw touch events into tracked fingers, hook calls and public events. Each step ages
 * the fingers and saves their positions, applies the polled events in order, then sends one update
 * per finger still down. A finger stays in one list from its down until its up has been handled.
 * Hooks sit in a shared block so that a subscription can outlive this object.
 */
#include "engine/input/Fingers.h"

#include <algorithm>
#include <string>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"

namespace engine {
namespace {
Fingers* g_current = nullptr;
} // namespace

Vec3 Finger::GetWorldPosition(float distance) const {
  return owner_ ? owner_->ScreenToWorld(screenPosition, distance) : Vec3(screenPosition.x, screenPosition.y, distance);
}

Vec3 Finger::GetLastWorldPosition(float distance) const {
  return owner_ ? owner_->ScreenToWorld(lastScreenPosition, distance)
                : Vec3(lastScreenPosition.x, lastScreenPosition.y, distance);
}

Vec3 Finger::GetStartWorldPosition(float distance) const {
  return owner_ ? owner_->ScreenToWorld(startScreenPosition, distance)
                : Vec3(startScreenPosition.x, startScreenPosition.y, distance);
}

Vec3 Finger::GetWorldDelta(float distance) const { return GetWorldPosition(distance) - GetLastWorldPosition(distance); }

// Remembers the instance that was current so the destructor can put it back. The registered step
// captures this, which is why the destructor removes it from the engine.
Fingers::Fingers(Engine& engine) : engine_(&engine), hooks_(std::make_shared<Hooks>()), previous_(g_current) {
  g_current = this;
  systemId_ = engine_->AddSystem(FramePhase::Input, 0, [this] { Step(); });
}

Fingers::~Fingers() {
  // The engine may already be gone when it was torn down first.
  if (Engine::TryCurrent() == engine_) engine_->RemoveSystem(systemId_);
  if (g_current == this) g_current = previous_;
}

Fingers* Fingers::Current() { return g_current; }

void Fingers::SetSource(std::unique_ptr<IInputSource> source) { source_ = std::move(source); }

Vec3 Fingers::ScreenToWorld(Vec2 screen, float distance) const {
  if (!screenToWorld_) return {screen.x, screen.y, distance};
  return screenToWorld_(Vec3(screen.x, screen.y, distance));
}

Subscription Fingers::AddHook(int priority, Hook hook) {
  const std::uint64_t id = hooks_->nextId++;
  HookItem item{id, priority, std::make_shared<Hook>(std::move(hook))};
  // upper_bound lands after hooks of equal priority, so those run in the order they were added: a
  // new 0 among -100, 0 and 5 goes just before the 5.
  auto at = std::upper_bound(hooks_->items.begin(), hooks_->items.end(), priority,
                             [](int p, const HookItem& other) { return p < other.priority; });
  hooks_->items.insert(at, std::move(item));
  // The weak pointer makes a late unsubscribe do nothing once the hooks are gone.
  std::weak_ptr<Hooks> weak = hooks_;
  return Subscription([weak, id] {
    if (auto hooks = weak.lock()) std::erase_if(hooks->items, [id](const HookItem& h) { return h.id == id; });
  });
}

std::vector<Finger*> Fingers::ActiveFingers() const {
  std::vector<Finger*> out;
  out.reserve(fingers_.size());
  for (const auto& f : fingers_)
    out.push_back(f.get());
  return out;
}

Finger* Fingers::FindFinger(int index) const {
  for (const auto& f : fingers_) {
    if (f->index == index) return f.get();
  }
  return nullptr;
}

void Fingers::Step() {
  const float dt = Time::UnscaledDeltaTime();
  // Runs before the new events are applied, so ScreenDelta covers just this frame's movement and a
  // finger that goes down now starts at age 0.
  for (auto& f : fingers_) {
    f->age += dt;
    f->lastScreenPosition = f->screenPosition;
  }
  pending_.clear();
  if (source_) source_->Poll(pending_);
  // A handler may swap the source, which must not pull the events from under this loop.
  const std::vector<FingerEvent> events = std::move(pending_);
  pending_.clear();
  for (const FingerEvent& e : events)
    Apply(e);
  for (Finger* f : ActiveFingers()) {
    RunHooks(FingerPhase::Move, *f);
    OnFingerUpdate.Invoke(*f);
  }
}

void Fingers::Apply(const FingerEvent& event) {
  Finger* finger = FindFinger(event.finger);
  switch (event.phase) {
  case FingerPhase::Down:
    if (finger) {
      // The source lost an up; close the old touch so every down has its up (never a tap).
      Log::Warning("Finger " + std::to_string(event.finger) + " went down while already down; lifting it first");
      End(*finger, finger->screenPosition, false);
    }
    Begin(event);
    break;
  case FingerPhase::Move:
    // Nothing is raised here; the update at the end of the step does that. Moves from x 100 to 110
    // and then 130 in one frame give a single update with a delta of 30.
    if (finger) finger->screenPosition = event.screen;
    break;
  case FingerPhase::Up:
    if (finger) End(*finger, event.screen, true);
    break;
  }
}

void Fingers::Begin(const FingerEvent& event) {
  auto finger = std::make_unique<Finger>();
  finger->index = event.finger;
  finger->screenPosition = finger->startScreenPosition = finger->lastScreenPosition = event.screen;
  finger->down = true;
  finger->owner_ = this;
  Finger& f = *finger;
  fingers_.push_back(std::move(finger));
  RunHooks(FingerPhase::Down, f);
  OnFingerDown.Invoke(f);
}

void Fingers::End(Finger& finger, Vec2 position, bool mayTap) {
  finger.screenPosition = position;
  // Cleared before the hooks run, so code that checks down skips this finger although it stays in
  // the list until the erase below.
  finger.down = false;
  RunHooks(FingerPhase::Up, finger);
  OnFingerUp.Invoke(finger);
  if (mayTap && finger.age <= kTapMaxSeconds &&
      Vec2::Distance(finger.startScreenPosition, position) <= kTapMaxDistance) {
    OnFingerTap.Invoke(finger);
  }
  std::erase_if(fingers_, [&finger](const std::unique_ptr<Finger>& f) { return f.get() == &finger; });
}

void Fingers::RunHooks(FingerPhase phase, Finger& finger) {
  // Works on a copy because a hook may add or remove hooks: an added one waits for the next run,
  // and a removed one fails the check below. The shared fn keeps a hook alive while it removes
  // itself.
  const auto snapshot = hooks_->items;
  for (const HookItem& item : snapshot) {
    const bool live =
        std::any_of(hooks_->items.begin(), hooks_->items.end(), [&item](const HookItem& h) { return h.id == item.id; });
    if (live) (*item.fn)(phase, finger);
  }
}

} // namespace engine
