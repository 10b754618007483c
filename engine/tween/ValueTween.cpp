/*
 * Wraps the main library's tweens in handles with integer ids and finds them again by id. Register
 * stores a copy of each tween in one static map, where Cancel, CancelAll and IsTweening look it
 * up. Entries outlive their tweens until a sweep, so a lookup also checks that the tween is active
 * and not complete.
 */
#include "engine/tween/ValueTween.h"

#include <algorithm>
#include <memory>
#include <unordered_map>
#include <utility>
#include <vector>

namespace engine {
namespace {

struct Registry {
  std::unordered_map<int, Tween> tweens;
  // Starts at 1 because 0 marks an empty handle.
  int nextId = 1;
  std::size_t pruneAt = 64;

  // Ended tweens leave their entry behind; sweep them now and then.
  void Prune() {
    if (tweens.size() < pruneAt) return;
    std::erase_if(tweens, [](const auto& entry) { return !entry.second.IsActive(); });
    // Waits for the map to double, which keeps sweeps rare: 100 survivors put the next at 200,
    // while 10 leave it at 64.
    pruneAt = std::max<std::size_t>(64, tweens.size() * 2);
  }
};

Registry& Ids() {
  static Registry registry;
  return registry;
}

} // namespace

ValueTween ValueTween::Register(Tween tween, std::shared_ptr<float> value) {
  auto& ids = Ids();
  ids.Prune();
  int id = ids.nextId++;
  // Copied here first, since the next line moves the tween into the handle.
  ids.tweens.emplace(id, tween);
  return ValueTween(id, std::move(tween), std::move(value));
}

ValueTween ValueTween::Value(float from, float to, float seconds) {
  // Shared by the getter, the setter and the handle, so the float lives on when the caller drops
  // the handle.
  auto value = std::make_shared<float>(from);
  Tween tween = To<float>([value] { return *value; }, [value](float v) { *value = v; }, to, seconds)
                    .From(from)
                    .SetEase(Ease::Linear);
  return Register(std::move(tween), std::move(value));
}

ValueTween ValueTween::DelayedCall(float seconds, std::function<void()> callback) {
  return Register(Interval(seconds).OnComplete(std::move(callback)), nullptr);
}

bool ValueTween::Cancel(int id, bool callOnComplete) {
  auto& ids = Ids();
  auto it = ids.tweens.find(id);
  if (it == ids.tweens.end()) return false;
  Tween tween = std::move(it->second);
  // Erased before Kill, whose callbacks may use the registry and invalidate the iterator.
  ids.tweens.erase(it);
  if (!tween.IsActive() || tween.IsComplete()) return false;
  tween.Kill(callOnComplete);
  return true;
}

void ValueTween::CancelAll() {
  auto& ids = Ids();
  std::vector<Tween> all;
  all.reserve(ids.tweens.size());
  for (auto& [id, tween] : ids.tweens)
    all.push_back(std::move(tween));
  // Emptied before the kills, so tweens started by their callbacks get fresh entries and are not
  // cancelled.
  ids.tweens.clear();
  for (const auto& tween : all)
    tween.Kill();
}

bool ValueTween::IsTweening(int id) {
  auto& ids = Ids();
  auto it = ids.tweens.find(id);
  return it != ids.tweens.end() && it->second.IsActive() && !it->second.IsComplete();
}

ValueTween& ValueTween::SetOnUpdate(std::function<void(float)> fn) {
  // Delayed calls and empty handles have no value, so the function is dropped.
  if (!value_) return *this;
  std::weak_ptr<float> value = value_;
  tween_.OnUpdate([value, fn = std::move(fn)] {
    if (auto v = value.lock(); v && fn) fn(*v);
  });
  return *this;
}

ValueTween& ValueTween::SetOnComplete(std::function<void()> fn) {
  tween_.OnComplete(std::move(fn));
  return *this;
}

ValueTween& ValueTween::SetEase(Ease ease) {
  tween_.SetEase(ease);
  return *this;
}

ValueTween& ValueTween::SetDelay(float seconds) {
  tween_.SetDelay(seconds);
  return *this;
}

ValueTween& ValueTween::SetIgnoreTimeScale(bool ignore) {
  tween_.SetUpdate(ignore);
  return *this;
}

} // namespace engine
