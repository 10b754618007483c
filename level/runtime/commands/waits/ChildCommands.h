#pragma once

#include <memory>
#include <vector>

#include "engine/async/Task.h"
#include "level/runtime/commands/BaseCommand.h"

namespace quillora::commands {

using ChildList = std::vector<std::shared_ptr<kelvra::commands::BaseCommand>>;

// A copy of `children` with every entry checked before any child starts: a nil child
// (a script can hand one over) fails the run without leaving half the others running.
ChildList CheckedChildren(const ChildList& children);

// Calls Execute on each child in list order without awaiting in between.
std::vector<engine::Task<void>> StartEach(const ChildList& children);

// Calls Cancel on each child in list order, skipping nil entries. Walks a copy, so a
// child's Cancel cannot disturb the walk.
void CancelEach(ChildList children) noexcept;

} // namespace quillora::commands
