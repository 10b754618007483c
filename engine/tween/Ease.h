#pragma once

#include <optional>
#include <string_view>

namespace engine {

// The named ease curves. Each maps progress 0..1 to eased progress, with 0 -> 0 and
// 1 -> 1 exactly; Back and Elastic leave 0..1 on the way.
enum class Ease {
  Linear,
  InSine,
  OutSine,
  InOutSine,
  InQuad,
  OutQuad,
  InOutQuad,
  InCubic,
  OutCubic,
  InOutCubic,
  InQuart,
  OutQuart,
  InOutQuart,
  InQuint,
  OutQuint,
  InOutQuint,
  InExpo,
  OutExpo,
  InOutExpo,
  InCirc,
  OutCirc,
  InOutCirc,
  InElastic,
  OutElastic,
  InOutElastic,
  InBack,
  OutBack,
  InOutBack,
  InBounce,
  OutBounce,
  InOutBounce,
  Flash,
  InFlash,
  OutFlash,
  InOutFlash,
};

// Shape parameters; an unset field takes the family's default.
struct EaseOptions {
  // Back: how far it pulls past the ends (1.70158).
  // Elastic: amplitude, at least 1 (1).
  // Flash family: number of flashes, rounded, at least 1 (3).
  std::optional<float> overshoot;
  // Elastic: length of one wobble in progress units (0.3; 0.45 for InOutElastic).
  std::optional<float> period;
};

inline constexpr float kBackOvershoot = 1.70158f;
inline constexpr float kElasticPeriod = 0.3f;
inline constexpr float kElasticInOutPeriod = 0.45f;
inline constexpr int kFlashCount = 3;

// Eased progress of `t`; `t` is clamped to 0..1 first.
float EvaluateEase(Ease ease, float t, const EaseOptions& options = {});

// The curve of that exact name (case-sensitive). Any other text, the empty one
// included, gives Linear, so data with a typo still moves.
Ease EaseFromName(std::string_view name);
std::string_view EaseName(Ease ease);

} // namespace engine
