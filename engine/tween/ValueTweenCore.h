/*
 * Moves one value from a start to an end and hands each blended result to a setter, with the
 * arithmetic of each value type kept in TweenMath. The start is either fixed through SetStart or
 * read from the getter in Startup, which also turns a relative end into an absolute one. Apply
 * then relies on both ends being settled: it shifts them for incremental loops, blends them by the
 * eased progress and calls the setter.
 */
#pragma once

// Internal to engine/tween: a tween of one value through a getter and a setter.

#include <cmath>
#include <functional>
#include <limits>
#include <type_traits>
#include <utility>

#include "engine/core/Math.h"
#include "engine/tween/TweenCore.h"

namespace engine::detail {

// How each value type blends, adds (relative mode) and steps on (incremental loops).
// Blends are unclamped so Back and Elastic can overshoot.
template <class T> struct TweenMath {
  static T Blend(const T& a, const T& b, float e) { return a + (b - a) * e; }
  static T Add(const T& a, const T& b) { return a + b; }
  static T Step(const T& v, const T& start, const T& end, int times) {
    return v + (end - start) * static_cast<float>(times);
  }
};

template <> struct TweenMath<int> {
  static int Clamped(double v) {
    // NaN is the one value that differs from itself. It and the range limits are dealt with before
    // the cast, since casting a double that does not fit an int is undefined.
    if (!(v == v)) return 0;
    if (v >= static_cast<double>(std::numeric_limits<int>::max())) return std::numeric_limits<int>::max();
    if (v <= static_cast<double>(std::numeric_limits<int>::min())) return std::numeric_limits<int>::min();
    return static_cast<int>(v);
  }
  static int Blend(int a, int b, float e) {
    // Worked in double, so b - a cannot overflow as it could in int. Rounded because Clamped
    // truncates: 0 to 10 at 0.25 gives 2.5, which becomes 3.
    return Clamped(std::round(static_cast<double>(a) + (static_cast<double>(b) - a) * static_cast<double>(e)));
  }
  static int Add(int a, int b) { return Clamped(static_cast<double>(a) + b); }
  static int Step(int v, int start, int end, int times) {
    return Clamped(static_cast<double>(v) + (static_cast<double>(end) - start) * times);
  }
};

template <> struct TweenMath<Color> {
  static Color Blend(const Color& a, const Color& b, float e) {
    return {a.r + (b.r - a.r) * e, a.g + (b.g - a.g) * e, a.b + (b.b - a.b) * e, a.a + (b.a - a.a) * e};
  }
  static Color Add(const Color& a, const Color& b) { return {a.r + b.r, a.g + b.g, a.b + b.b, a.a + b.a}; }
  static Color Step(const Color& v, const Color& s, const Color& e, int n) {
    float k = static_cast<float>(n);
    return {v.r + (e.r - s.r) * k, v.g + (e.g - s.g) * k, v.b + (e.b - s.b) * k, v.a + (e.a - s.a) * k};
  }
};

// Rotations turn the shortest way; relative ends turn on from the start.
template <> struct TweenMath<Quat> {
  static Quat Blend(const Quat& a, const Quat& bIn, float e);
  // Normalised so that rounding in the product does not leave a rotation off unit length.
  static Quat Add(const Quat& a, const Quat& b) { return (a * b).Normalized(); }
  // Incremental loops of a rotation repeat the same turn instead.
  static Quat Step(const Quat& v, const Quat&, const Quat&, int) { return v; }
};

template <class T> class ValueTweenCore final : public TweenCore {
public:
  ValueTweenCore(std::function<T()> getter, std::function<void(T)> setter, T end)
      : getter_(std::move(getter)), setter_(std::move(setter)), end_(end) {}

  // Takes a T, or an int for a float, a float for an int (rounded) and Euler angles for a
  // rotation. Other types return false and leave the start as it was, so Startup may still use the
  // getter.
  bool SetStart(const TweenValue& value) override {
    if (const T* v = std::get_if<T>(&value)) {
      start_ = *v;
    } else if constexpr (std::is_same_v<T, float>) {
      if (const int* i = std::get_if<int>(&value))
        start_ = static_cast<float>(*i);
      else
        return false;
    } else if constexpr (std::is_same_v<T, int>) {
      if (const float* f = std::get_if<float>(&value))
        start_ = TweenMath<int>::Clamped(std::round(*f));
      else
        return false;
    } else if constexpr (std::is_same_v<T, Quat>) {
      if (const Vec3* euler = std::get_if<Vec3>(&value))
        start_ = Quat::Euler(*euler);
      else
        return false;
    } else {
      return false;
    }
    hasStart_ = true;
    return true;
  }

protected:
  void Startup() override {
    if (!hasStart_ && getter_) start_ = getter_();
    // Rewrites end_ in place, so this must run once per tween: with a fixed start of 5 and an end
    // of 3 it gives 8, and a second run would give 13.
    if (relative) end_ = TweenMath<T>::Add(start_, end_);
  }

  void Apply(int loop, float r) override {
    T a = start_, b = end_;
    if (loopType == LoopType::Incremental && loop > 0) {
      // Both ends move on by whole spans: from 0 to 10, loop 2 runs from 20 to 30.
      a = TweenMath<T>::Step(start_, start_, end_, loop);
      b = TweenMath<T>::Step(end_, start_, end_, loop);
    }
    if (setter_) setter_(TweenMath<T>::Blend(a, b, Eased(loop, r)));
  }

private:
  std::function<T()> getter_;
  std::function<void(T)> setter_;
  T start_{};
  T end_;
  // Tells a start that was set from the default value, so that Startup does not overwrite it from
  // the getter.
  bool hasStart_ = false;
};

// Moves nothing: a wait with callbacks.
class IntervalCore final : public TweenCore {
protected:
  void Apply(int, float) override {}
};

} // namespace engine::detail
