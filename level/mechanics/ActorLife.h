#pragma once

#include <memory>

#include "level/mechanics/MechanicsNamespace.h"
#include "level/runtime/actors/IActor.h"
#include "level/runtime/world/World.h"

namespace level::mechanics {

// Whether late work (a delayed return, a glide that ends after a release) may still act on
// `actor`: its level is still there, the world still holds this very actor under its id, and
// its object lives and is not on its way out. Once the actor is released none of that holds.
bool StillInLevel(const level::WorldRef& world, const std::shared_ptr<level::IActor>& actor) noexcept;

} // namespace level::mechanics
