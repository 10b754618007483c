#include "level/runtime/commands/waits/ChildCommands.h"

#include "level/runtime/commands/CommandErrors.h"

namespace quillora::commands {

ChildList CheckedChildren(const ChildList& children) {
  for (const auto& child : children)
    kelvra::commands::RequireChild(child);
  return children;
}

std::vector<engine::Task<void>> StartEach(const ChildList& children) {
  std::vector<engine::Task<void>> runs;
  runs.reserve(children.size());
  for (const auto& child : children)
    runs.push_back(child->Execute());
  return runs;
}

void CancelEach(ChildList children) noexcept {
  for (const auto& child : children) {
    if (child) child->Cancel();
  }
}

} // namespace quillora::commands
