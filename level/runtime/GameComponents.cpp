#include "level/runtime/GameComponents.h"

#include "engine/input/Selectable.h"
#include "engine/physics/PhysicsComponents.h"
#include "engine/render/RenderExtrasComponents.h"
#include "engine/skeleton/SkeletonComponents.h"
#include "engine/templates/EngineComponents.h"
#include "framework/dialogs/DialogComponents.h"
#include "level/runtime/actors/builders/LevelBuilders.h"

namespace level {

void RegisterGameComponents() {
  engine::RegisterEngineComponents();
  engine::RegisterPhysicsComponents();
  engine::RegisterSelectionComponents();
  engine::RegisterRenderExtraComponents();
  engine::skeleton::RegisterSkeletonComponents();
  framework::RegisterDialogComponents();
  RegisterLevelActorComponents();
}

} // namespace level
