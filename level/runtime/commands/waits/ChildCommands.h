#pragma once

#include <functional>
#include <memory>
#include <vector>

#include "engine/async/Task.h"
#include "level/runtime/commands/BaseCommand.h"
#include "level/runtime/commands/CommandNesting.h"

namespace level::commands {

using ChildList = std::vector<std::shared_ptr<level::commands::BaseCommand>>;
// The child list of a wait composite, shared by its clones.
using ChildListStore = level::commands::ChildStore<level::commands::BaseCommand>;

// Shows every child of `children` to `visit` (a composite's VisitChildren).
void VisitEach(const ChildList& children, const std::function<void(const level::commands::ICommand*)>& visit);

// A copy of `children` with every entry checked before any child starts: a nil child
// (a script can hand one over) fails the run without leaving half the others running.
ChildList CheckedChildren(const ChildList& children);

// Calls Execute on each child in list order without awaiting in between.
std::vector<engine::Task<void>> StartEach(const ChildList& children);

} // namespace level::commands
