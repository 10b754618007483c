#pragma once

namespace framework {
class DialogManager;
}

namespace screens {

// The template components of the shared screen parts, the rate dialog and the
// end-of-levels screen. Safe to call again.
void RegisterCommonScreenComponents();

// The dialog data of the notice ("Templates/Screens/Common/AutoHideNotificationDialog",
// GenericAutoHide) and of the rate dialog ("Templates/Screens/Rate/RateDialog", Rate),
// added to the manager when it has none for them, and the manager indexed again.
void AddCommonScreenDialogs(framework::DialogManager& dialogManager);

} // namespace screens
