#pragma once

#include "framework/text/TextLocalizer.h"

namespace framework {

// For a rich-text label. The engine draws rich and plain labels with the same Text
// component, so this differs from TextLocalizer only by type.
class TextMeshLocalizer final : public TextLocalizerBase {
private:
  const char* KindName() const override { return "TextMeshLocalizer"; }
};

} // namespace framework
