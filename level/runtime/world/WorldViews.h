#pragma once

#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "level/runtime/world/IWorldView.h"

namespace level {

// A world view that is a scene component: its own transform is the root.
class BaseWorldView : public engine::Component, public IWorldView {
public:
  engine::Transform* Root() const override { return GetTransform(); }
  void SetName(const std::string& worldName) override;
  // Set from the level row at every level start; the view itself does not read it.
  void SetWorldTemplatePath(std::string path) { templatePath_ = std::move(path); }
  const std::string& TemplatePath() const { return templatePath_; }

private:
  std::string templatePath_;
};

// Points are the children of "Points" under the root's first child (the loaded world).
class PrefabWorldView : public BaseWorldView {
public:
  WorldPoint FindPoint(const std::string& pointName) const override;
  std::vector<WorldPoint> FindPoints(const std::string& prefix) const override;
  bool HasPoint(const std::string& pointName) const override;

private:
  engine::Transform* PointsContainer() const;
};

} // namespace level
