/*
 * Maps a tween's progress from 0 to 1 onto an eased value and converts curve names to and from the
 * enum. Progress at or beyond either end is answered first, so the formulas see values strictly
 * between 0 and 1. Most families build on an In or Out form: the other is its mirror image, and
 * InOut runs both at half size, meeting at 0.5. Elastic, back and flash curves also read the
 * options, where overshoot means amplitude, pull-back or number of flashes in turn.
 */
#include "engine/tween/Ease.h"

#include <array>
#include <cmath>
#include <utility>

#include "engine/core/Math.h"

namespace engine {
namespace {

constexpr float kHalfPi = math::Pi * 0.5f;
constexpr float kTwoPi = math::Pi * 2.0f;

float InPow(float t, int n) {
  float r = 1;
  for (int i = 0; i < n; ++i)
    r *= t;
  return r;
}
// The mirror of InPow, fast first and slow at the end: for t = 0.5 and n = 2 it gives 1 - 0.25 =
// 0.75.
float OutPow(float t, int n) { return 1 - InPow(1 - t, n); }
// Each half is a power curve at half size: with n = 2, t = 0.25 gives 0.125 and t = 0.75 gives
// 0.875. At t = 0.5 both formulas give 0.5, so there is no jump.
float InOutPow(float t, int n) { return t < 0.5f ? InPow(2 * t, n) * 0.5f : 1 - InPow(2 - 2 * t, n) * 0.5f; }

// Four parabolas that meet at height 1. As k equals d * d, the first reaches 1 at t = 1/d. Each
// later one is shifted to its own lowest point, and its offset fills the rest: in the second, half
// a width of 0.5/d adds 0.25 to 0.75. Changing one constant alone breaks the joins.
float OutBounce(float t) {
  constexpr float k = 7.5625f, d = 2.75f;
  if (t < 1 / d) return k * t * t;
  if (t < 2 / d) {
    t -= 1.5f / d;
    return k * t * t + 0.75f;
  }
  if (t < 2.5f / d) {
    t -= 2.25f / d;
    return k * t * t + 0.9375f;
  }
  t -= 2.625f / d;
  return k * t * t + 0.984375f;
}

// Amplitude below 1 would not reach the end value, so it is raised to 1.
struct ElasticShape {
  float amplitude, period, shift;
};
// The shift makes the sine equal -1/a at the curve's anchored end, so OutElastic starts at a *
// (-1/a) + 1 = 0 and InElastic ends at 1. For a = 1 it is p/4; for a = 2 and p = 0.3 it is 0.3/12
// = 0.025.
ElasticShape Elastic(const EaseOptions& o, float defaultPeriod) {
  float a = o.overshoot.value_or(1.0f);
  float p = o.period.value_or(defaultPeriod);
  // Written as a negated test so that NaN, like zero and negative periods, falls back to the
  // default and cannot reach the division by the period.
  if (!(p > 0)) p = defaultPeriod;
  if (!(a >= 1)) return {1.0f, p, p / 4};
  return {a, p, p / kTwoPi * std::asin(1 / a)};
}

float InElastic(float t, const ElasticShape& e) {
  float u = t - 1;
  return -(e.amplitude * std::exp2(10 * u) * std::sin((u - e.shift) * kTwoPi / e.period));
}
float OutElastic(float t, const ElasticShape& e) {
  return e.amplitude * std::exp2(-10 * t) * std::sin((t - e.shift) * kTwoPi / e.period) + 1;
}

// Flash: the eased progress E rises to 1 but falls back to the start n times on the
// way: v = E * (1 + cos(2*pi*n*E)) / 2. The dips sit at E = (2k+1)/(2n), and v ends at
// exactly 1 for any whole n. The In/Out variants shape E (quadratic), so their flashes
// speed up or slow down with it.
float FlashOver(float e, const EaseOptions& o) {
  // Rounded because only a whole n brings the cosine back to 1 at e = 1; 2.5 becomes 3. For n = 2,
  // e = 0.25 gives 0 and e = 0.5 gives 0.5.
  float n = std::round(o.overshoot.value_or(static_cast<float>(kFlashCount)));
  if (!(n >= 1)) n = 1;
  return e * (1 + std::cos(kTwoPi * n * e)) * 0.5f;
}

// Serves both name lookups, so a new curve needs a row here as well as a case in EvaluateEase. The
// size must match the rows: too many do not compile, and too few leave blank pairs at the end.
constexpr std::array<std::pair<Ease, std::string_view>, 35> kNames{{
    {Ease::Linear, "Linear"},
    {Ease::InSine, "InSine"},
    {Ease::OutSine, "OutSine"},
    {Ease::InOutSine, "InOutSine"},
    {Ease::InQuad, "InQuad"},
    {Ease::OutQuad, "OutQuad"},
    {Ease::InOutQuad, "InOutQuad"},
    {Ease::InCubic, "InCubic"},
    {Ease::OutCubic, "OutCubic"},
    {Ease::InOutCubic, "InOutCubic"},
    {Ease::InQuart, "InQuart"},
    {Ease::OutQuart, "OutQuart"},
    {Ease::InOutQuart, "InOutQuart"},
    {Ease::InQuint, "InQuint"},
    {Ease::OutQuint, "OutQuint"},
    {Ease::InOutQuint, "InOutQuint"},
    {Ease::InExpo, "InExpo"},
    {Ease::OutExpo, "OutExpo"},
    {Ease::InOutExpo, "InOutExpo"},
    {Ease::InCirc, "InCirc"},
    {Ease::OutCirc, "OutCirc"},
    {Ease::InOutCirc, "InOutCirc"},
    {Ease::InElastic, "InElastic"},
    {Ease::OutElastic, "OutElastic"},
    {Ease::InOutElastic, "InOutElastic"},
    {Ease::InBack, "InBack"},
    {Ease::OutBack, "OutBack"},
    {Ease::InOutBack, "InOutBack"},
    {Ease::InBounce, "InBounce"},
    {Ease::OutBounce, "OutBounce"},
    {Ease::InOutBounce, "InOutBounce"},
    {Ease::Flash, "Flash"},
    {Ease::InFlash, "InFlash"},
    {Ease::OutFlash, "OutFlash"},
    {Ease::InOutFlash, "InOutFlash"},
}};

} // namespace

float EvaluateEase(Ease ease, float t, const EaseOptions& o) {
  // The ends are exact for every curve, so a finished tween sits on its end value.
  if (!(t > 0)) return 0;
  // Some formulas only come close to their ends: InExpo would start at 2^-10, about 0.001. The
  // test above also turns NaN into 0.
  if (t >= 1) return 1;
  switch (ease) {
  case Ease::Linear: return t;
  case Ease::InSine: return 1 - std::cos(t * kHalfPi);
  case Ease::OutSine: return std::sin(t * kHalfPi);
  case Ease::InOutSine: return -(std::cos(math::Pi * t) - 1) * 0.5f;
  case Ease::InQuad: return InPow(t, 2);
  case Ease::OutQuad: return OutPow(t, 2);
  case Ease::InOutQuad: return InOutPow(t, 2);
  case Ease::InCubic: return InPow(t, 3);
  case Ease::OutCubic: return OutPow(t, 3);
  case Ease::InOutCubic: return InOutPow(t, 3);
  case Ease::InQuart: return InPow(t, 4);
  case Ease::OutQuart: return OutPow(t, 4);
  case Ease::InOutQuart: return InOutPow(t, 4);
  case Ease::InQuint: return InPow(t, 5);
  case Ease::OutQuint: return OutPow(t, 5);
  case Ease::InOutQuint: return InOutPow(t, 5);
  case Ease::InExpo: return std::exp2(10 * (t - 1));
  case Ease::OutExpo: return 1 - std::exp2(-10 * t);
  // Both halves give 0.5 at t = 0.5, where each exponent is 0.
  case Ease::InOutExpo: return t < 0.5f ? std::exp2(20 * t - 10) * 0.5f : (2 - std::exp2(-20 * t + 10)) * 0.5f;
  case Ease::InCirc: return 1 - std::sqrt(1 - t * t);
  case Ease::OutCirc: return std::sqrt(1 - (t - 1) * (t - 1));
  case Ease::InOutCirc:
    // Splitting at 0.5 keeps the values under both roots from going negative.
    return t < 0.5f ? (1 - std::sqrt(1 - 4 * t * t)) * 0.5f : (std::sqrt(1 - (2 - 2 * t) * (2 - 2 * t)) + 1) * 0.5f;
  case Ease::InElastic: return InElastic(t, Elastic(o, kElasticPeriod));
  case Ease::OutElastic: return OutElastic(t, Elastic(o, kElasticPeriod));
  case Ease::InOutElastic: {
    ElasticShape e = Elastic(o, kElasticInOutPeriod);
    // InElastic ends at 1 and OutElastic starts at 0, so the halves meet at 0.5. Both use the same
    // shape, which keeps the swing symmetric.
    return t < 0.5f ? InElastic(2 * t, e) * 0.5f : (OutElastic(2 * t - 1, e) + 1) * 0.5f;
  }
  case Ease::InBack: {
    float s = o.overshoot.value_or(kBackOvershoot);
    // Negative while t is below s / (s + 1), which is the pull-back: for s = 1, t = 0.25 gives
    // 0.0625 * (0.5 - 1) = -0.03125. With s = 0 it is plain t cubed.
    return t * t * ((s + 1) * t - s);
  }
  case Ease::OutBack: {
    float s = o.overshoot.value_or(kBackOvershoot);
    float u = t - 1;
    // The mirror of InBack, overshooting near the end: for s = 1, t = 0.75 gives 1.03125.
    return u * u * ((s + 1) * u + s) + 1;
  }
  case Ease::InOutBack: {
    float s = o.overshoot.value_or(kBackOvershoot) * 1.525f;
    float u = 2 * t;
    // At u = 1 both formulas give 0.5 whatever s is, so the overshoot can change without opening a
    // gap in the middle.
    if (u < 1) return u * u * ((s + 1) * u - s) * 0.5f;
    u -= 2;
    return (u * u * ((s + 1) * u + s) + 2) * 0.5f;
  }
  case Ease::InBounce: return 1 - OutBounce(1 - t);
  case Ease::OutBounce: return OutBounce(t);
  case Ease::InOutBounce: return t < 0.5f ? (1 - OutBounce(1 - 2 * t)) * 0.5f : (OutBounce(2 * t - 1) + 1) * 0.5f;
  case Ease::Flash: return FlashOver(t, o);
  case Ease::InFlash: return FlashOver(InPow(t, 2), o);
  case Ease::OutFlash: return FlashOver(OutPow(t, 2), o);
  case Ease::InOutFlash: return FlashOver(InOutPow(t, 2), o);
  }
  // Reached for an enum value without a case, which then runs linearly.
  return t;
}

// The match is exact and case-sensitive; an unknown name gives Linear without a report, so callers
// cannot tell it from a real "Linear".
Ease EaseFromName(std::string_view name) {
  for (const auto& [ease, text] : kNames) {
    if (text == name) return ease;
  }
  return Ease::Linear;
}

std::string_view EaseName(Ease ease) {
  for (const auto& [e, text] : kNames) {
    if (e == ease) return text;
  }
  // Agrees with EvaluateEase, which treats an unlisted value as linear. The views returned refer
  // to string literals and stay valid for the whole run.
  return "Linear";
}

} // namespace engine
