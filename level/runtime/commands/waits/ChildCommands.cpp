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

void VisitEach(const ChildList& children, const std::function<void(const kelvra::commands::ICommand*)>& visit) {
  for (const auto& child : children)
    visit(child.get());
}

} // namespace quillora::commands
