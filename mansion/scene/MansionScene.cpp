/*
 * Opens the screen that a short-term memory record asks for, and drops the records when the scene
 * is left. MansionScenePresenter reads the same records earlier to decide what to build, so they
 * must last until Exit and both places must test for the same ones.
 */
#include "mansion/scene/MansionScene.h"

#include "framework/presenters/BaseScenePresenter.h"
#include "mansion/intro/MansionIntroPresenter.h"
#include "mansion/scene/MansionSceneMemory.h"
#include "mansion/scene/RenterScreens.h"
#include "screens/levelcomplete/MansionSceneMemory.h"

namespace mansion {

void MansionScene::AfterPresenterInitialization() {
  framework::BaseSceneController<>::AfterPresenterInitialization();
  game::GameContext* context = Context();
  framework::BaseScenePresenter<>* presenter = BaseSceneController<>::ScenePresenter();
  if (!context || !presenter) return;
  framework::ShortTermMemory& memory = context->ShortTermMemory();
  if (memory.HasMemory<screens::OpenMansionFirstRoom>()) {
    if (auto intro = presenter->GetViewPresenter<MansionIntroPresenter>()) intro->Show();
  }
  // These checks are independent, while the presenter builds one of the two screens at most. With
  // both records present the rent screen is shown and the second lookup finds nothing.
  if (memory.HasMemory<screens::OpenRenterDue>()) ShowRentDueScreen(*presenter);
  if (memory.HasMemory<AcceptNewRenter>()) ShowAcceptNewRenterScreen(*presenter);
}

void MansionScene::Exit(bool reload) {
  framework::BaseSceneController<>::Exit(reload);
  game::GameContext* context = Context();
  if (!context) return;
  framework::ShortTermMemory& memory = context->ShortTermMemory();
  (void)memory.Forget<screens::OpenMansionFirstRoom>(); // absent is fine: one record per visit
  (void)memory.Forget<screens::OpenRenterDue>();
  (void)memory.Forget<AcceptNewRenter>();
}

} // namespace mansion
