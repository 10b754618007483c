#pragma once

#include <memory>
#include <string>

#include "engine/core/Math.h"
#include "level/mechanics/MechanicsNamespace.h"
#include "level/runtime/world/World.h"

namespace engine {
class GameObject;
class LineRenderer;
struct Finger;
} // namespace engine

namespace services {
class IVibrationService;
}

namespace level::mechanics {

// The shader every line a mechanic draws is given.
inline constexpr const char* kLineShader = "Sprites/Default";

// A line renderer for a stroke on `object`: no positions yet, a new material on the line
// shader, one width and one colour at both ends, positions in world space or, for a stroke
// that moves as a body, in its object's space.
engine::LineRenderer* AddStrokeLine(engine::GameObject& object, float width, engine::Color color, bool worldSpace);

// Grows the line by one position at `point` (z 0).
void AppendStrokePoint(engine::LineRenderer& line, engine::Vec2 point);

// Where a finger is in the level's world: its screen point at depth 0 through the level's
// camera (or the fingers' own conversion when the level has none).
engine::Vec3 FingerWorldPoint(const level::World& world, const engine::Finger& finger);

// Ends the vibration where the device has a vibrator.
void StopVibration(services::IVibrationService* vibration);

} // namespace level::mechanics
