#pragma once

#include <string>
#include <vector>

#include "level/runtime/world/WorldPoint.h"

namespace engine {
class Transform;
}

namespace level {

// The scene side of a world: the root everything of a level goes under, and its named points.
class IWorldView {
public:
  virtual ~IWorldView() = default;
  virtual engine::Transform* Root() const = 0;
  virtual void SetName(const std::string& worldName) = 0;
  // NullValue, with the error "Point not found: " + name, when absent.
  virtual WorldPoint FindPoint(const std::string& pointName) const = 0;
  virtual std::vector<WorldPoint> FindPoints(const std::string& prefix) const = 0;
  virtual bool HasPoint(const std::string& pointName) const = 0;
};

} // namespace level
