/*
 * Keeps the running engine's list of tweens, advances them once per frame and carries out the bulk
 * operations on them. Current creates the manager and hooks Update into the engine's Tween phase;
 * from then on Add appends to the list and Update moves each root tween through Goto. The
 * operations by id, name or target build a filter and an action and pass them to ForEach, which
 * uses TryCurrent and so creates no manager. Killed and nested tweens are skipped everywhere and
 * leave the list at the end of Update.
 */
#include "engine/tween/TweenManager.h"

#include <algorithm>
#include <string>
#include <utility>

#include "engine/core/Engine.h"
#include "engine/core/Time.h"
#include "engine/tween/TweenCore.h"

namespace engine {
namespace {

// One manager per live engine. The engine's Tween hook owns the manager, so the entry
// expires exactly when that engine goes, before its address can be reused.
struct Registration {
  // Only compared as a key, never dereferenced.
  Engine* engine;
  std::weak_ptr<TweenManager> manager;
};
std::vector<Registration>& Registrations() {
  static std::vector<Registration> list;
  return list;
}

// A nested tween gets its time from the sequence that holds it, so advancing it here as well would
// move it twice.
bool IsRoot(const detail::TweenCore& core) { return !core.killed && !core.Nested(); }

} // namespace

TweenManager::TweenManager() = default;
TweenManager::~TweenManager() = default;

TweenManager* TweenManager::TryCurrent() {
  Engine* engine = Engine::TryCurrent();
  if (!engine) return nullptr;
  auto& list = Registrations();
  // Must come before the search: a new engine at a reused address could otherwise match an old
  // entry.
  std::erase_if(list, [](const Registration& r) { return r.manager.expired(); });
  for (const auto& r : list) {
    // The temporary lock ends with this statement; the pointer stays valid because the engine's
    // hook owns the manager.
    if (r.engine == engine) return r.manager.lock().get();
  }
  return nullptr;
}

TweenManager& TweenManager::Current() {
  if (TweenManager* existing = TryCurrent()) return *existing;
  Engine& engine = Engine::Current();
  auto manager = std::make_shared<TweenManager>();
  // The hook's capture is the lasting owner. The registration below stays weak, since a strong one
  // would keep the manager alive after its engine.
  engine.AddSystem(FramePhase::Tween, 0, [manager] { manager->Update(); });
  Registrations().push_back({&engine, manager});
  return *manager;
}

void TweenManager::SetDefaultEase(Ease ease) { Current().defaultEase_ = ease; }
Ease TweenManager::DefaultEase() { return Current().defaultEase_; }

void TweenManager::Add(std::shared_ptr<detail::TweenCore> core, bool isSequence) {
  core->ease = isSequence ? Ease::Linear : defaultEase_;
  // Update skips a tween while this is not below the current frame: one added in frame 10 first
  // moves in frame 11.
  core->createdFrame = Time::FrameCount();
  tweens_.push_back(std::move(core));
}

void TweenManager::Update() {
  updating_ = true;
  const std::int64_t frame = Time::FrameCount();
  // Tweens made from here on (by callbacks) sit past this count and wait for next frame.
  const std::size_t count = tweens_.size();
  for (std::size_t i = 0; i < count; ++i) {
    // Held by value, because a callback that adds a tween can reallocate the list and a killed
    // tween must outlive its own callbacks.
    std::shared_ptr<detail::TweenCore> core = tweens_[i];
    if (!IsRoot(*core) || core->createdFrame >= frame) continue;
    // Checked before the paused test, so a paused tween whose target has died is removed too.
    if (core->TargetDead() || core->ScopeGone()) {
      core->MarkKilled(true);
      continue;
    }
    // A completed tween with autoKill off stays in the list but stands still until it is rewound.
    if (core->paused || core->complete) continue;
    const double dt = core->unscaled ? Time::UnscaledDeltaTime() : Time::DeltaTime();
    ScopeGuard scope(core->scope);
    core->Guarded([&] {
      core->Goto(core->elapsed + dt);
      // Comes before the autoKill test so that a completion asked for in a callback is carried out
      // in the same frame. If Goto throws, both steps are skipped and Guarded kills the tween.
      core->FinishRequests();
      if (core->complete && core->autoKill) core->MarkKilled(false);
    });
  }
  // Left until after the loop, because erasing earlier would shift the indexes. It also drops
  // tweens that have since joined a sequence.
  std::erase_if(tweens_, [](const auto& core) { return !IsRoot(*core); });
  updating_ = false;
}

int TweenManager::ForEach(const Filter& filter, const Action& action) {
  TweenManager* manager = TryCurrent();
  if (!manager) return 0;
  // Callbacks of the action may add or kill tweens: work on a list taken first.
  std::vector<std::shared_ptr<detail::TweenCore>> matches;
  for (const auto& core : manager->tweens_) {
    if (IsRoot(*core) && filter(*core)) matches.push_back(core);
  }
  int reached = 0;
  for (const auto& core : matches) {
    // An earlier action may have killed this one: of three matches, if the first's onKill kills
    // the second, the result is 2.
    if (!IsRoot(*core)) continue;
    action(*core);
    ++reached;
  }
  return reached;
}

namespace {
auto ById(int id) {
  return [id](const detail::TweenCore& c) { return c.intId && *c.intId == id; };
}
// Captures the view without copying the text, so the filter must not outlive the call that was
// given the id.
auto ByName(std::string_view id) {
  return [id](const detail::TweenCore& c) { return c.stringId && *c.stringId == id; };
}
auto ByTarget(const TweenTarget& target) {
  return [target](const detail::TweenCore& c) { return c.target.Matches(target); };
}
auto Any() {
  return [](const detail::TweenCore&) { return true; };
}
auto Killer(bool complete) {
  return [complete](detail::TweenCore& c) { c.RequestKill(complete); };
}
void Completer(detail::TweenCore& c) { c.RequestComplete(); }
// Only sets a flag: a Goto already under way runs to its end, and the next Update skips the tween.
void Pauser(detail::TweenCore& c) { c.paused = true; }
void Player(detail::TweenCore& c) { c.paused = false; }
} // namespace

int TweenManager::Kill(int id, bool complete) { return ForEach(ById(id), Killer(complete)); }
int TweenManager::Kill(std::string_view id, bool complete) { return ForEach(ByName(id), Killer(complete)); }
int TweenManager::Kill(const TweenTarget& target, bool complete) {
  // An unset target reaches nothing, whatever Matches would answer for it.
  if (!target.IsSet()) return 0;
  return ForEach(ByTarget(target), Killer(complete));
}
int TweenManager::KillAll(bool complete) { return ForEach(Any(), Killer(complete)); }

// Counts the tweens reached, not those completed: an endless one is left as it is by
// RequestComplete but still adds to the result.
int TweenManager::Complete(int id) { return ForEach(ById(id), Completer); }
int TweenManager::Complete(std::string_view id) { return ForEach(ByName(id), Completer); }
int TweenManager::Complete(const TweenTarget& target) {
  if (!target.IsSet()) return 0;
  return ForEach(ByTarget(target), Completer);
}

int TweenManager::Pause(int id) { return ForEach(ById(id), Pauser); }
int TweenManager::Pause(std::string_view id) { return ForEach(ByName(id), Pauser); }
int TweenManager::Pause(const TweenTarget& target) {
  if (!target.IsSet()) return 0;
  return ForEach(ByTarget(target), Pauser);
}
int TweenManager::PauseAll() { return ForEach(Any(), Pauser); }
int TweenManager::Play(int id) { return ForEach(ById(id), Player); }
int TweenManager::Play(std::string_view id) { return ForEach(ByName(id), Player); }
int TweenManager::Play(const TweenTarget& target) {
  if (!target.IsSet()) return 0;
  return ForEach(ByTarget(target), Player);
}
int TweenManager::PlayAll() { return ForEach(Any(), Player); }

// Leaves out completed tweens that autoKill has not removed, while ActiveCount includes them.
bool TweenManager::Has(const Filter& filter) {
  TweenManager* m = TryCurrent();
  if (!m) return false;
  return std::any_of(m->tweens_.begin(), m->tweens_.end(),
                     [&](const auto& c) { return IsRoot(*c) && !c->complete && filter(*c); });
}

bool TweenManager::IsTweening(int id) { return Has(ById(id)); }
bool TweenManager::IsTweening(std::string_view id) { return Has(ByName(id)); }
bool TweenManager::IsTweening(const TweenTarget& target) { return target.IsSet() && Has(ByTarget(target)); }

std::size_t TweenManager::ActiveCount() {
  TweenManager* m = TryCurrent();
  if (!m) return 0;
  return static_cast<std::size_t>(
      std::count_if(m->tweens_.begin(), m->tweens_.end(), [](const auto& c) { return IsRoot(*c); }));
}

} // namespace engine
