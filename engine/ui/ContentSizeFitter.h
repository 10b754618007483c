#pragma once

#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace engine::ui {

// Sizes its rect to the preferred size of the text on its object: the width to the text's
// one-line width (margins included) and the height to the height of the text laid out,
// wrapped, in the width the rect then has. Fit runs at every LateUpdate and when asked.
class ContentSizeFitter : public Component {
public:
  bool HorizontalFit() const { return horizontalFit_; }
  void SetHorizontalFit(bool fit) { horizontalFit_ = fit; }
  bool VerticalFit() const { return verticalFit_; }
  void SetVerticalFit(bool fit) { verticalFit_ = fit; }

  // The size after fitting; the rect's size when there is nothing to fit to.
  Vec2 Fit();

protected:
  void LateUpdate() override { (void)Fit(); }

private:
  bool horizontalFit_ = true;
  bool verticalFit_ = true;
};

} // namespace engine::ui
