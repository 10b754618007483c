#pragma once

#include "engine/core/Component.h"
#include "engine/path/WaypointMover.h"
#include "engine/path/WaypointPath.h"
#include "engine/skeleton/SkeletonAnimation.h"
#include "engine/templates/AuthoredComponent.h"

namespace engine {
class ComponentFields;
}

namespace mansion {

// A pet's picture and mover, for templates that show a pet without its actor.
class PetView : public engine::Component {
public:
  engine::skeleton::SkeletonAnimation* SkeletonAnimation() { return skeletonAnimation_.Get(); }
  engine::path::WaypointMover* Mover() { return mover_.Get(); }
  // Only hands the path to the mover; it does not set off.
  void SetPathManager(engine::path::WaypointPath* path);

  // "skeletonAnimation" and "mover" (object paths).
  static void ReadFields(PetView& view, engine::ComponentFields& fields);

private:
  engine::AuthoredComponent<engine::skeleton::SkeletonAnimation> skeletonAnimation_;
  engine::AuthoredComponent<engine::path::WaypointMover> mover_;
};

} // namespace mansion
