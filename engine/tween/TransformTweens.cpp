/*
 * Builds the tweens that move, turn, scale and shake a Transform. Most functions check the pointer
 * and hand Make a getter and a setter for one property, which a ValueTweenCore then drives from
 * the start value to the end value. The axis-add rotations and the shake have cores of their own,
 * because they need state between steps: the angle already turned, or the path drawn at the start.
 * Whichever core is used, it goes through RegisterTween and takes the transform as its target.
 */
#include "engine/tween/TransformTweens.h"

#include <cmath>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Transform.h"
#include "engine/tween/TweenCore.h"
#include "engine/tween/ValueTweenCore.h"

namespace engine {
namespace {

// The callers return an empty handle on false, before any core is built or registered.
bool Check(Transform* transform, const char* what) {
  if (transform) return true;
  Log::Error(std::string(what) + " was given no transform");
  return false;
}

// Getters and setters hold a weak handle: the manager stops the tween before it could
// reach a destroyed transform, and they check again anyway.
template <class T, class Get, class Set> Tween Make(Transform* transform, T end, float duration, Get get, Set set) {
  // Once the transform is gone the getter gives a default T and the setter does nothing, so
  // neither follows a dead pointer.
  Ref<Transform> ref(transform);
  std::function<T()> getter = [ref, get]() -> T {
    if (Transform* t = ref.Get()) return get(*t);
    return T{};
  };
  std::function<void(T)> setter = [ref, set](T v) {
    if (Transform* t = ref.Get()) set(*t, v);
  };
  auto core = std::make_shared<detail::ValueTweenCore<T>>(std::move(getter), std::move(setter), end);
  return detail::RegisterTween(std::move(core), duration).SetTarget(TweenTarget(transform));
}

// Keeps the other two components as passed in: x = 5 on (1, 2, 3) gives (5, 2, 3). The setters
// pass the current value, not one saved at the start.
Vec3 WithX(Vec3 v, float x) { return {x, v.y, v.z}; }
Vec3 WithY(Vec3 v, float y) { return {v.x, y, v.z}; }

// Turns by an angle about one axis, applying only the change of each step.
class AxisTurnCore final : public detail::TweenCore {
public:
  AxisTurnCore(Ref<Transform> transform, Vec3 by, bool local, bool worldAxis)
      : transform_(std::move(transform)), local_(local), worldAxis_(worldAxis) {
    // Splits the vector into a length, the angle in degrees, and a unit axis. (0, 0, 90) is 90
    // degrees about z, but (90, 90, 0) is one turn of about 127 degrees about the diagonal, not
    // two turns of 90.
    angle_ = by.Length();
    // A zero vector cannot be divided by its length. Any axis will do then, as the angle stays 0
    // and Apply returns before using it.
    axis_ = angle_ > 0 ? by / angle_ : Vec3{0, 0, 1};
  }

protected:
  void Apply(int loop, float r) override {
    // The goal is the whole angle due by now, and only its difference from turned_ is applied.
    // With 90 degrees, going from progress 0.4 to 0.5 turns by 45 - 36 = 9. When progress falls,
    // the step is negative and turns back.
    float goal = angle_ * Eased(loop, r);
    // Adds one full angle for each loop done: with 90 degrees, loop 2 at progress 0.5 aims at 45 +
    // 180 = 225.
    if (loopType == LoopType::Incremental) goal += angle_ * static_cast<float>(loop);
    float step = goal - turned_;
    turned_ = goal;
    Transform* t = transform_.Get();
    if (!t || step == 0) return;
    Quat turn = Quat::AngleAxis(step, axis_);
    // Multiplying on the right turns about the object's own axes, on the left about the
    // axes of the frame the rotation is given in.
    if (local_) {
      // Each step multiplies onto the result of the last, so normalizing keeps rounding errors
      // from building up in the quaternion.
      t->SetLocalRotation((worldAxis_ ? turn * t->LocalRotation() : t->LocalRotation() * turn).Normalized());
    } else {
      t->SetRotation((worldAxis_ ? turn * t->Rotation() : t->Rotation() * turn).Normalized());
    }
  }

private:
  Ref<Transform> transform_;
  Vec3 axis_;
  float angle_ = 0;
  // Degrees applied so far. It must match what Apply has turned, or the next step would jump.
  float turned_ = 0;
  bool local_, worldAxis_;
};

// Serves both the world and the local functions; `local` picks which rotation of the transform is
// read and written.
Tween Rotate(Transform* transform, Vec3 euler, float duration, RotateMode mode, bool local) {
  switch (mode) {
  case RotateMode::Fast: {
    // A quaternion holds no full turns, so an angle of 370 ends the same as 10.
    Quat end = Quat::Euler(euler);
    if (local) {
      return Make<Quat>(
          transform, end, duration, [](Transform& t) { return t.LocalRotation(); },
          [](Transform& t, Quat q) { t.SetLocalRotation(q); });
    }
    return Make<Quat>(
        transform, end, duration, [](Transform& t) { return t.Rotation(); },
        [](Transform& t, Quat q) { t.SetRotation(q); });
  }
  // Blends the three angles as plain numbers, so going from 0 to 720 makes two full turns that a
  // quaternion blend would lose.
  case RotateMode::FastBeyond360:
    if (local) {
      return Make<Vec3>(
          transform, euler, duration, [](Transform& t) { return t.LocalEulerAngles(); },
          [](Transform& t, Vec3 e) { t.SetLocalEulerAngles(e); });
    }
    return Make<Vec3>(
        transform, euler, duration, [](Transform& t) { return t.EulerAngles(); },
        [](Transform& t, Vec3 e) { t.SetEulerAngles(e); });
  case RotateMode::WorldAxisAdd:
  case RotateMode::LocalAxisAdd: {
    // The mode only chooses the side of the multiplication; `local` still chooses the rotation it
    // works on.
    auto core =
        std::make_shared<AxisTurnCore>(Ref<Transform>(transform), euler, local, mode == RotateMode::WorldAxisAdd);
    return detail::RegisterTween(std::move(core), duration).SetTarget(TweenTarget(transform));
  }
  }
  // Reached only by a value outside the enum's names, which gives an empty handle.
  return {};
}

// Swings around the start position along a path drawn when the shake starts.
class ShakeCore final : public detail::TweenCore {
public:
  // A vibrato below 1 counts as one swing, which also keeps the fade division in Startup away from
  // zero.
  ShakeCore(Ref<Transform> transform, Vec3 strength, int vibrato, float randomness, bool snapping, bool fadeOut)
      : transform_(std::move(transform)), strength_(strength), swings_(vibrato < 1 ? 1 : vibrato),
        randomness_(math::Clamp(randomness, 0.0f, 180.0f)), snapping_(snapping), fadeOut_(fadeOut) {}

protected:
  void Startup() override {
    Transform* t = transform_.Get();
    if (!t) return;
    origin_ = t->LocalPosition();
    // The path holds offsets from the origin. It opens and closes with a zero offset, so 10 swings
    // make 12 points.
    path_.assign(1, Vec3{});
    float angle = Random::Range(0.0f, 360.0f);
    for (int i = 0; i < swings_; ++i) {
      // The first swing keeps the random direction. With randomness 90, each later one turns
      // between 90 and 270 degrees from the last; with 0 it swings straight back.
      if (i > 0) angle += 180.0f + Random::Range(-randomness_, randomness_);
      // With four swings the sizes are 1, 0.75, 0.5 and 0.25, and the closing zero point finishes
      // the fade.
      float size = fadeOut_ ? 1.0f - static_cast<float>(i) / static_cast<float>(swings_) : 1.0f;
      float rad = angle * math::Deg2Rad;
      path_.push_back({std::cos(rad) * strength_.x * size, std::sin(rad) * strength_.y * size, 0.0f});
    }
    path_.push_back(Vec3{});
  }

  void Apply(int loop, float r) override {
    Transform* t = transform_.Get();
    // The path stays empty when Startup found no transform.
    if (!t || path_.size() < 2) return;
    // Back and Elastic curves leave 0..1, which would index outside the path.
    float e = math::Clamp01(Eased(loop, r));
    // With 12 points there are 11 stretches, so progress 0.5 gives 5.5: halfway between points 5
    // and 6.
    float along = e * static_cast<float>(path_.size() - 1);
    std::size_t i = static_cast<std::size_t>(along);
    // At progress 1 the index is the last point and has no next one to blend with, so that point
    // is used as it is.
    Vec3 offset = i + 1 < path_.size() ? Vec3::LerpUnclamped(path_[i], path_[i + 1], along - static_cast<float>(i))
                                       : path_.back();
    Vec3 p = origin_ + offset;
    // Rounds the resulting position, not the offset.
    if (snapping_) p = {std::round(p.x), std::round(p.y), std::round(p.z)};
    t->SetLocalPosition(p);
  }

private:
  Ref<Transform> transform_;
  Vec3 strength_;
  int swings_;
  float randomness_;
  bool snapping_, fadeOut_;
  Vec3 origin_;
  std::vector<Vec3> path_;
};

} // namespace

Tween DOMove(Transform* transform, Vec3 end, float duration) {
  if (!Check(transform, "DOMove")) return {};
  return Make<Vec3>(
      transform, end, duration, [](Transform& t) { return t.Position(); },
      [](Transform& t, Vec3 v) { t.SetPosition(v); });
}

Tween DOMoveX(Transform* transform, float x, float duration) {
  if (!Check(transform, "DOMoveX")) return {};
  // Only x is blended. The setter reads the position again at each step, so changes made to y and
  // z in between survive.
  return Make<float>(
      transform, x, duration, [](Transform& t) { return t.Position().x; },
      [](Transform& t, float v) { t.SetPosition(WithX(t.Position(), v)); });
}

Tween DOMoveY(Transform* transform, float y, float duration) {
  if (!Check(transform, "DOMoveY")) return {};
  return Make<float>(
      transform, y, duration, [](Transform& t) { return t.Position().y; },
      [](Transform& t, float v) { t.SetPosition(WithY(t.Position(), v)); });
}

Tween DOLocalMove(Transform* transform, Vec3 end, float duration) {
  if (!Check(transform, "DOLocalMove")) return {};
  return Make<Vec3>(
      transform, end, duration, [](Transform& t) { return t.LocalPosition(); },
      [](Transform& t, Vec3 v) { t.SetLocalPosition(v); });
}

Tween DOLocalMoveX(Transform* transform, float x, float duration) {
  if (!Check(transform, "DOLocalMoveX")) return {};
  return Make<float>(
      transform, x, duration, [](Transform& t) { return t.LocalPosition().x; },
      [](Transform& t, float v) { t.SetLocalPosition(WithX(t.LocalPosition(), v)); });
}

Tween DOLocalMoveY(Transform* transform, float y, float duration) {
  if (!Check(transform, "DOLocalMoveY")) return {};
  return Make<float>(
      transform, y, duration, [](Transform& t) { return t.LocalPosition().y; },
      [](Transform& t, float v) { t.SetLocalPosition(WithY(t.LocalPosition(), v)); });
}

Tween DORotate(Transform* transform, Vec3 euler, float duration, RotateMode mode) {
  if (!Check(transform, "DORotate")) return {};
  return Rotate(transform, euler, duration, mode, false);
}

Tween DOLocalRotate(Transform* transform, Vec3 euler, float duration, RotateMode mode) {
  if (!Check(transform, "DOLocalRotate")) return {};
  return Rotate(transform, euler, duration, mode, true);
}

// Takes the end rotation as given and blends like RotateMode::Fast, without going through Euler
// angles.
Tween DORotateQuaternion(Transform* transform, Quat end, float duration) {
  if (!Check(transform, "DORotateQuaternion")) return {};
  return Make<Quat>(
      transform, end, duration, [](Transform& t) { return t.Rotation(); },
      [](Transform& t, Quat q) { t.SetRotation(q); });
}

Tween DOLocalRotateQuaternion(Transform* transform, Quat end, float duration) {
  if (!Check(transform, "DOLocalRotateQuaternion")) return {};
  return Make<Quat>(
      transform, end, duration, [](Transform& t) { return t.LocalRotation(); },
      [](Transform& t, Quat q) { t.SetLocalRotation(q); });
}

// One factor for all three axes: 2 becomes (2, 2, 2).
Tween DOScale(Transform* transform, float end, float duration) {
  if (!Check(transform, "DOScale")) return {};
  return DOScale(transform, Vec3{end, end, end}, duration);
}

Tween DOScale(Transform* transform, Vec3 end, float duration) {
  if (!Check(transform, "DOScale")) return {};
  return Make<Vec3>(
      transform, end, duration, [](Transform& t) { return t.LocalScale(); },
      [](Transform& t, Vec3 v) { t.SetLocalScale(v); });
}

Tween DOScaleX(Transform* transform, float x, float duration) {
  if (!Check(transform, "DOScaleX")) return {};
  return Make<float>(
      transform, x, duration, [](Transform& t) { return t.LocalScale().x; },
      [](Transform& t, float v) { t.SetLocalScale(WithX(t.LocalScale(), v)); });
}

Tween DOScaleY(Transform* transform, float y, float duration) {
  if (!Check(transform, "DOScaleY")) return {};
  return Make<float>(
      transform, y, duration, [](Transform& t) { return t.LocalScale().y; },
      [](Transform& t, float v) { t.SetLocalScale(WithY(t.LocalScale(), v)); });
}

Tween DOShakePosition(Transform* transform, float duration, Vec3 strength, int vibrato, float randomness, bool snapping,
                      bool fadeOut) {
  if (!Check(transform, "DOShakePosition")) return {};
  // Written as a negation so that a NaN duration is turned away as well. It comes before
  // registration, so no tween is left behind.
  if (!(duration > 0)) return {};
  auto core = std::make_shared<ShakeCore>(Ref<Transform>(transform), strength, vibrato, randomness, snapping, fadeOut);
  // Linear spreads the swings evenly over the duration; a SetEase chained by the caller comes
  // later and replaces it.
  return detail::RegisterTween(std::move(core), duration).SetTarget(TweenTarget(transform)).SetEase(Ease::Linear);
}

Tween DOShakePosition(Transform* transform, float duration, float strength, int vibrato, float randomness,
                      bool snapping, bool fadeOut) {
  return DOShakePosition(transform, duration, Vec3{strength, strength, strength}, vibrato, randomness, snapping,
                         fadeOut);
}

} // namespace engine
