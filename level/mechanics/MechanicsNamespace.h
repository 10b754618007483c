#pragma once

// Mechanics are commands built on the command core and the scripted commands: their
// names are the mechanics' own to use unqualified.
namespace level::commands {}

namespace level::mechanics {
using namespace level::commands;
} // namespace level::mechanics
