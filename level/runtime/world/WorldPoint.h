#pragma once

#include <string>

#include "engine/core/Math.h"

namespace level {

// A named place of the level: a layout point or a skeleton bone.
class WorldPoint {
public:
  WorldPoint(std::string name, engine::Vec3 localPosition, engine::Vec3 position)
      : name_(std::move(name)), localPosition_(localPosition), position_(position) {}

  const std::string& Name() const { return name_; }
  // World space.
  engine::Vec3 Position() const { return position_; }
  // In the container's space: the points object, or the parent bone (z 0).
  engine::Vec3 LocalPosition() const { return localPosition_; }

  // "NullPoint" at the origin: what a failed lookup yields.
  static const WorldPoint& NullValue() {
    static const WorldPoint value("NullPoint", {}, {});
    return value;
  }
  bool IsNull() const { return this == &NullValue() || name_ == "NullPoint"; }

private:
  std::string name_;
  engine::Vec3 localPosition_;
  engine::Vec3 position_;
};

} // namespace level
