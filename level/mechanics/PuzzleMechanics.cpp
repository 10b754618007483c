/*
 * Registers the view components of the puzzle mechanics and binds those mechanics to the script
 * class of the command factory. Registration happens once per process, while binding is repeated
 * for each class passed in.
 */
#include "level/mechanics/PuzzleMechanics.h"

#include "level/mechanics/aim/AimView.h"
#include "level/mechanics/chat/ChatTextView.h"
#include "level/mechanics/chat/ChatView.h"
#include "level/mechanics/dialog/ShowDialogView.h"
#include "level/mechanics/options/ABOptionsView.h"
#include "level/mechanics/points/ConnectPointsView.h"
#include "level/runtime/factory/CommandGroups.h"

namespace level::mechanics {

void RegisterPuzzleComponents() {
  static bool registered = false;
  if (registered) return;
  // Set before the registrations, so a second call returns at once even if one of them threw.
  registered = true;
  AimView::Register();
  ConnectPointsView::Register();
  ShowDialogView::Register();
  ABOptionsView::Register();
  ABOptionsButtonView::Register();
  ChatView::Register();
  ChatTextView::Register();
}

} // namespace level::mechanics

namespace level {

void BindPuzzleMechanics(engine::script::Class<CommandFactory>& factory) {
  // Comes first so the components are registered before a script can reach the bound methods.
  mechanics::RegisterPuzzleComponents();
  mechanics::BindAim(factory);
  mechanics::BindRotateGP(factory);
  mechanics::BindConnectDotPair(factory);
  mechanics::BindConnectPoints(factory);
  mechanics::BindShowDialog(factory);
  mechanics::BindABOptions(factory);
  mechanics::BindChat(factory);
}

} // namespace level
