#pragma once

#include "level/runtime/actors/builders/ActorBuilder.h"

namespace level {

// A rope: a pool instance of the row's template, taken as its line renderer, under "Graphic"
// keeping its world placement.
class BridgeBuilder final : public GraphicChildBuilder {
public:
  BridgeBuilder() : GraphicChildBuilder("Bridge") {}

protected:
  void MakeGraphic(engine::GameObject& graphicObject) override;
};

} // namespace level
