/*
 * Makes the shared screen components known to the template system and gives the dialog manager its
 * entries for the notice and the rate dialog. Registration ties a name to a type and, where there
 * is one, to the function that reads its fields. The dialog half loads a template per missing
 * entry and has the manager initialized once at the end. Both entry points can be called
 * repeatedly, since each checks for existing work first.
 */
#include "screens/common/CommonScreenComponents.h"

#include <string>

#include "engine/core/Log.h"
#include "engine/templates/ComponentRegistry.h"
#include "engine/templates/Templates.h"
#include "framework/dialogs/DialogComponents.h"
#include "framework/dialogs/DialogManager.h"
#include "framework/dialogs/ModalDialogData.h"
#include "screens/common/AutoHideNotificationDialog.h"
#include "screens/common/CoinTransition.h"
#include "screens/common/GameplayDebugView.h"
#include "screens/common/ResourceView.h"
#include "screens/common/ScreenHelpers.h"
#include "screens/common/ScreenTransitions.h"
#include "screens/common/Shake.h"
#include "screens/common/WipeTransition.h"
#include "screens/endlevels/EndGameView.h"
#include "screens/home/MenuScreenComponents.h"
#include "screens/rate/RateDialog.h"

namespace screens {
namespace {

// Adds one dialog's data unless the manager has it already. The search comes before the load, so a
// repeated call loads no template.
template <class T>
void AddDialogData(framework::DialogManager& manager, framework::DialogId id, const char* path, bool& added) {
  const framework::DialogType type = framework::DialogType::Of<T>();
  for (const framework::ModalDialogData& data : manager.ModalDialogDataList()) {
    // Type and id must both match: the same dialog type under another id still gets its own entry.
    if (data.ModelType().type == type.type && data.Id() == id) return;
  }
  engine::TemplateRef prefab = engine::Templates::Load(path);
  // A missing template costs only its own dialog; the caller goes on to the next one.
  if (!prefab) {
    engine::Log::Error(std::string("Dialog template missing: ") + path);
    return;
  }
  manager.AddModalDialogData(framework::ModalDialogData(type, id, std::move(prefab)));
  // Set here and never cleared, as several calls share the flag: if the first adds and the second
  // finds its entry, it stays true.
  added = true;
}

} // namespace

void RegisterCommonScreenComponents() {
  // Registering a name twice warns; a second call has nothing new to say.
  if (engine::ComponentRegistry::Global().Contains(AutoHideNotificationDialog::kTypeName)) return;
  // The check above looks for this name alone. If it were registered elsewhere beforehand, every
  // registration below would be skipped.
  framework::RegisterDialogComponent<AutoHideNotificationDialog>(AutoHideNotificationDialog::kTypeName,
                                                                 &AutoHideNotificationDialog::ReadFields);
  engine::RegisterComponent<MoveTargetTransition>("MoveTargetTransition", &MoveTargetTransition::ReadFields);
  engine::RegisterComponent<PlaySoundOnEnable>("PlaySoundOnEnable", &PlaySoundOnEnable::ReadFields);
  engine::RegisterComponent<ScopeTransition>("ScopeTransition", &ScopeTransition::ReadFields);
  engine::RegisterComponent<CoinTransition>("CoinTransition", &CoinTransition::ReadFields);
  engine::RegisterComponent<ResourceView>("ResourceView", &ResourceView::ReadFields);
  engine::RegisterComponent<Shake>("Shake", &Shake::ReadFields);
  engine::RegisterComponent<BoundPosition>("BoundPosition", &BoundPosition::ReadFields);
  // The one component here registered without a field reader.
  engine::RegisterComponent<PointView>("PointView");
  engine::RegisterComponent<WipeTransition>("WipeTransition", &WipeTransition::ReadFields);
  engine::RegisterComponent<GameplayDebugView>("GameplayDebugView", &GameplayDebugView::ReadFields);
  framework::RegisterDialogComponent<RateDialog>(RateDialog::kTypeName, &RateDialog::ReadFields);
  engine::RegisterComponent<EndGameView>("EndGameView", &EndGameView::ReadFields);
  RegisterMenuScreenComponents();
}

void AddCommonScreenDialogs(framework::DialogManager& dialogManager) {
  bool added = false;
  AddDialogData<AutoHideNotificationDialog>(dialogManager, framework::DialogId::GenericAutoHide,
                                            "Templates/Screens/Common/AutoHideNotificationDialog", added);
  AddDialogData<RateDialog>(dialogManager, framework::DialogId::Rate, "Templates/Screens/Rate/RateDialog", added);
  // One pass after both additions; when both entries were already there, the manager is left as it
  // is.
  if (added) dialogManager.Initialize();
}

} // namespace screens
