/*
 * Checks, starts and visits the child lists that wait composites hold. A composite passes its list
 * through CheckedChildren and hands the result to StartEach, so the first Execute comes after the
 * last check.
 */
#include "level/runtime/commands/waits/ChildCommands.h"

#include "level/runtime/commands/CommandErrors.h"

namespace level::commands {

ChildList CheckedChildren(const ChildList& children) {
  for (const auto& child : children)
    level::commands::RequireChild(child);
  return children;
}

std::vector<engine::Task<void>> StartEach(const ChildList& children) {
  std::vector<engine::Task<void>> runs;
  runs.reserve(children.size());
  for (const auto& child : children)
    runs.push_back(child->Execute());
  return runs;
}

void VisitEach(const ChildList& children, const std::function<void(const level::commands::ICommand*)>& visit) {
  for (const auto& child : children)
    visit(child.get());
}

} // namespace level::commands
