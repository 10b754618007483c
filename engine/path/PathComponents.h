#pragma once

namespace engine::path {

// Registers the path components with the template registry. Safe to call again.
//   "WaypointPath": "waypoints" [[x, y(, z)], ...] in the object's local space, "loop"
//     ("Loop", "PingPong" or "Once"; "PingPong" when absent)
//   "WaypointMover": "speed" (world units a second), "path" (object path of a
//     WaypointPath in the same instance; usually given in code)
void RegisterPathComponents();

} // namespace engine::path
