/*
 * Lets templates fill in the path components from JSON fields. RegisterPathComponents hands the
 * global registry one apply function per component, which copies the fields it can read onto the
 * component. A malformed value gives a warning and leaves the component's setting as it was.
 */
#include "engine/path/PathComponents.h"

#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/path/WaypointMover.h"
#include "engine/path/WaypointPath.h"
#include "engine/templates/ComponentFields.h"
#include "engine/templates/ComponentRegistry.h"
#include "engine/templates/JsonValues.h"

namespace engine::path {
namespace {

void ApplyPath(WaypointPath& path, ComponentFields& f) {
  if (const nlohmann::json* raw = f.Raw("waypoints")) {
    std::vector<Vec3> points;
    bool ok = raw->is_array();
    // One bad point ends the loop and drops the whole list, so a path is not built with a gap in
    // it.
    for (std::size_t i = 0; ok && i < raw->size(); ++i) {
      auto p = json_values::ToVec3((*raw)[i]);
      ok = p.has_value();
      if (ok) points.push_back(*p);
    }
    if (ok) {
      path.SetLocalWaypoints(std::move(points));
    } else {
      f.Warn("field 'waypoints' should be a list of [x, y] or [x, y, z] points; it is left empty");
    }
  }
  std::string loop;
  if (f.Read("loop", loop)) {
    if (loop == "Loop") {
      path.SetLoop(PathLoop::Loop);
    } else if (loop == "PingPong") {
      path.SetLoop(PathLoop::PingPong);
    } else if (loop == "Once") {
      path.SetLoop(PathLoop::Once);
    } else {
      f.Warn("field 'loop' should be \"Loop\", \"PingPong\" or \"Once\"; \"" + loop + "\" is ignored");
    }
  }
}

void ApplyMover(WaypointMover& mover, ComponentFields& f) {
  float speed = 0;
  if (f.Read("speed", speed)) mover.SetSpeed(speed);
  Ref<GameObject> object;
  // A reference that reads but resolves to nothing is passed over without a warning here.
  if (f.Read("path", object) && object) {
    if (auto* path = object->GetComponent<WaypointPath>()) {
      mover.SetPath(path);
    } else {
      f.Warn("\"path\" names an object without a WaypointPath");
    }
  }
}

} // namespace

void RegisterPathComponents() {
  auto& registry = ComponentRegistry::Global();
  // The Contains checks make repeated calls harmless and keep an entry already registered under
  // the name.
  if (!registry.Contains("WaypointPath")) registry.Register<WaypointPath>("WaypointPath", ApplyPath);
  if (!registry.Contains("WaypointMover")) registry.Register<WaypointMover>("WaypointMover", ApplyMover);
}

} // namespace engine::path
