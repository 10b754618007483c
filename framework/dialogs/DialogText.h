#pragma once

#include <functional>
#include <string>
#include <vector>

#include "engine/ui/Text.h"

namespace framework::dialog_detail {

// A missing label is skipped: the text has nowhere to go.
inline void SetLabel(engine::ui::Text* label, const std::string& text) {
  if (label) label->SetText(text);
}

// Runs a list of callbacks taken out of the dialog first, so a callback may add new
// ones (kept for the next close) or close the dialog again.
inline void RunCallbacks(std::vector<std::function<void()>> callbacks) {
  for (auto& callback : callbacks) {
    if (callback) callback();
  }
}

} // namespace framework::dialog_detail
