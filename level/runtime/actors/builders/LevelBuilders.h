#pragma once

#include "level/runtime/actors/ActorFactory.h"

namespace engine {
class Camera;
}

namespace level {

// The level scene's builders, in its order: "Spine", "Raw", "Sprite", "Scanner", "Dialog",
// "Eraser", "OverlayImage", "Chat", "Camera" (over `camera`), "ConnectPoints", "Hint",
// "Prefab", "Aim", "Bridge", "ABOptions".
ActorFactory& RegisterLevelBuilders(ActorFactory& factory, engine::Camera* camera);
// The mansion intro's: "Spine", "Raw", "Sprite", "Dialog", "Camera" (over `camera`).
ActorFactory& RegisterMansionIntroBuilders(ActorFactory& factory, engine::Camera* camera);
// The level components templates may name ("AnimDebugger", "SkeletalWorldView"). Safe to
// call again.
void RegisterLevelActorComponents();

} // namespace level
