#pragma once

#include "level/runtime/actors/NullParts.h"

namespace level {

// The input of UI actors: it keeps its subscriptions and its Draggable flag, and is never
// active, selected or raised, as the null input. Each actor gets its own.
class UIInput final : public NullInput {};

} // namespace level
