/*
 * Builds the screens for one visit, chosen by the record in short-term memory. The intro is built
 * without the mansion screen; otherwise the mansion screen is built, shown and hidden once, and
 * then joined by a renter screen or shown again. The intro and the renter screens are only added
 * here, and MansionScene shows them afterwards.
 */
#include "mansion/scene/MansionScenePresenter.h"

#include <memory>

#include "engine/core/Log.h"
#include "framework/ServiceLocator.h"
#include "framework/localization/ILocalizationService.h"
#include "mansion/intro/MansionIntroPresenter.h"
#include "mansion/scene/MansionSceneMemory.h"
#include "mansion/scene/RenterScreens.h"
#include "mansion/screen/MansionPresenter.h"
#include "screens/common/ResourcePresenter.h"
#include "screens/levelcomplete/MansionSceneMemory.h"

namespace mansion {

void MansionScenePresenter::Initialize(MansionScene& scene) {
  game::GameContext* context = scene.Context();
  if (!context || !context->HasModels()) {
    engine::Log::Error("Mansion: no game context to build the screens from");
    return;
  }
  engine::Transform* root = GetTransform();
  if (auto coins = screens::ResourcePresenter::Create(*this, context->CurrencyRepo())) coins->Show();
  if (auto localization = framework::ServiceLocator::GetService<framework::ILocalizationService>()) {
    localization->SetLanguage(context->PlayerData().LanguageCurrent);
    localization->ApplyCurrentLanguage();
  }
  framework::ShortTermMemory& memory = context->ShortTermMemory();
  if (memory.HasMemory<screens::OpenMansionFirstRoom>()) {
    AddViewPresenter(std::make_shared<MansionIntroPresenter>(*this, root, MansionServices::From(*context)));
    // Leaving here means that a rent or renter record present at the same time builds nothing.
    return;
  }
  auto mansion = std::make_shared<MansionPresenter>(*this, root, MansionServices::From(*context));
  AddViewPresenter(mansion);
  // Scenery, overlays and residents exist, and the save is written, before anything shows.
  mansion->Show();
  // Hiding clears the offers and room views, which the next Show builds again; pets and renters
  // stay.
  mansion->Hide();
  if (memory.HasMemory<screens::OpenRenterDue>()) {
    AddRentDueScreen(*this, *context);
  } else if (memory.HasMemory<AcceptNewRenter>()) {
    AddAcceptNewRenterScreen(*this, *context);
  } else {
    // No home screen is added here for the home button to lead to, so the next level button is
    // offered in its place.
    mansion->SetActiveHomeButton(false);
    if (MansionView* view = mansion->View()) view->SetActiveNextLevelButton(true);
    mansion->Show();
  }
}

} // namespace mansion
