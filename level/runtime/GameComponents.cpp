/*
 * Gathers the component registrations of the engine, mansion, dialog, level, screen and service
 * code behind one call, which runs the whole list the first time and does nothing afterwards. It
 * knows only the entry points, so the types behind each one stay with the code that owns them.
 */
#include "level/runtime/GameComponents.h"

#include "engine/input/Selectable.h"
#include "engine/physics/PhysicsComponents.h"
#include "engine/render/RenderExtrasComponents.h"
#include "engine/skeleton/SkeletonComponents.h"
#include "engine/templates/EngineComponents.h"
#include "framework/dialogs/DialogComponents.h"
#include "game/scenes/LoadingScreens.h"
#include "level/commands/effect/RopeBridge.h"
#include "level/commands/look/OverlayImage.h"
#include "level/mechanics/MechanicComponents.h"
#include "level/mechanics/PuzzleMechanics.h"
#include "level/runtime/actors/builders/LevelBuilders.h"
#include "mansion/renters/RenterScreenComponents.h"
#include "mansion/residents/ResidentComponents.h"
#include "mansion/scene/MansionComponents.h"
#include "screens/common/CommonScreenComponents.h"
#include "screens/levelcomplete/ResultScreenComponents.h"
#include "services/vibration/EventVibration.h"

namespace level {

void RegisterGameComponents() {
  // Registrations warn when repeated, and tests boot the game many times.
  static bool registered = false;
  // The flag lives as long as the process and nothing here lowers it, so a second boot in the same
  // process keeps the registrations of the first.
  if (registered) return;
  // Raised before the list runs, so a call made from within one of the registrations would return
  // at once instead of starting the list again.
  registered = true;
  engine::RegisterEngineComponents();
  engine::RegisterPhysicsComponents();
  engine::RegisterSelectionComponents();
  engine::RegisterRenderExtraComponents();
  engine::skeleton::RegisterSkeletonComponents();
  mansion::RegisterResidentComponents();
  mansion::RegisterMansionComponents();
  mansion::RegisterRenterScreenComponents();
  framework::RegisterDialogComponents();
  RegisterLevelActorComponents();
  level::commands::RegisterEffectComponents();
  level::commands::OverlayImage::Register();
  level::mechanics::RegisterMechanicComponents();
  level::mechanics::RegisterPuzzleComponents();
  screens::RegisterCommonScreenComponents();
  screens::RegisterResultScreenComponents();
  game::RegisterSceneScreenComponents();
  services::EventVibration::Register();
}

} // namespace level
