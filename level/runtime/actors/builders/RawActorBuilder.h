#pragma once

#include "level/runtime/actors/builders/ActorBuilder.h"

namespace level {

// A bare actor: its own object and tags, no parts (the roots of the drawing mechanics).
class RawActorBuilder final : public ActorBuilder {
public:
  RawActorBuilder() : ActorBuilder("Raw") {}
};

} // namespace level
