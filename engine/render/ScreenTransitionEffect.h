#pragma once

#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/render/RenderTypes.h"

namespace engine {

// A full-screen cover drawn above everything. `Cutoff` runs from 0 (the scene shows) to
// 1 (the colour covers it); screen transitions tween it.
//   Fade    the whole screen in the colour at alpha = cutoff
//   Wipe    a band growing from the top edge down
//   Circle  everything outside a circle around the centre that shrinks to nothing
class ScreenTransitionEffect : public Component, public IDrawSource {
public:
  enum class Mode { Fade, Wipe, Circle };

  ScreenTransitionEffect() = default;
  ~ScreenTransitionEffect() override;

  float Cutoff() const { return cutoff_; }
  void SetCutoff(float cutoff) { cutoff_ = math::Clamp01(cutoff); }
  bool IsTransitioning() const { return transitioning_; }
  void SetTransitioning(bool transitioning) { transitioning_ = transitioning; }
  Color GetColor() const { return color_; }
  void SetColor(Color color) { color_ = color; }
  Mode GetMode() const { return mode_; }
  void SetMode(Mode mode) { mode_ = mode; }

  void CollectDraws(std::vector<DrawItem>& out) override;

protected:
  void OnEnable() override;
  void OnDisable() override;

private:
  float cutoff_ = 0;
  bool transitioning_ = false;
  Color color_ = Color::Black();
  Mode mode_ = Mode::Circle;
};

} // namespace engine
