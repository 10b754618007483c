/*
 * Connects the mansion to the template registry and to the screens outside it. One function adds
 * the residents, the renter screens and the mansion's views to the registry. The other hands over
 * the scene type and a set of factories, which build a presenter when they are called and not
 * before.
 */
#include "mansion/scene/MansionComponents.h"

#include <memory>
#include <utility>

#include "engine/templates/ComponentRegistry.h"
#include "mansion/acceptance/HomeAcceptNewRenterPresenter.h"
#include "mansion/decor/DecorOfferView.h"
#include "mansion/decor/StarBurst.h"
#include "mansion/intro/MansionIntroView.h"
#include "mansion/renters/RenterPresenter.h"
#include "mansion/renters/RenterScreenComponents.h"
#include "mansion/residents/ResidentComponents.h"
#include "mansion/scene/MansionScene.h"
#include "mansion/scene/RenterScreens.h"
#include "mansion/screen/DecorRoomView.h"
#include "mansion/screen/MansionPresenter.h"
#include "mansion/screen/MansionView.h"
#include "screens/home/MenuMansionScreens.h"
#include "screens/levelcomplete/LevelCompletePresenter.h"

namespace mansion {
namespace {

// A component without template fields can leave apply out. A name already registered keeps the
// reader it has.
template <class T> void RegisterOnce(const char* name, engine::ComponentRegistry::ApplyFields<T> apply = {}) {
  if (engine::ComponentRegistry::Global().Contains(name)) return;
  engine::RegisterComponent<T>(name, std::move(apply));
}

} // namespace

void RegisterMansionComponents() {
  // The scenery's paths and the residents walking them.
  RegisterResidentComponents();
  // The renter screens the mansion's hosts build.
  RegisterRenterScreenComponents();
  RegisterOnce<MansionView>(MansionView::kTypeName, &MansionView::ReadFields);
  RegisterOnce<DecorRoomView>(DecorRoomView::kTypeName, &DecorRoomView::ReadFields);
  RegisterOnce<DecorOfferView>(DecorOfferView::kTypeName, &DecorOfferView::ReadFields);
  RegisterOnce<MansionIntroView>(MansionIntroView::kTypeName, &MansionIntroView::ReadFields);
  RegisterOnce<OfferPulse>(OfferPulse::kTypeName, &OfferPulse::ReadFields);
  // The burst's reader is written out here and fills its public members directly.
  RegisterOnce<StarBurst>(StarBurst::kTypeName, [](StarBurst& burst, engine::ComponentFields& fields) {
    fields.Read("duration", burst.duration);
    fields.Read("speed", burst.speed);
  });
}

// The factories and types are gathered in a local struct that is handed over at the end, so the
// receiver gets them together.
void InstallMansionRoutes() {
  screens::LevelCompletePresenter::SetMansionScene<MansionScene>();
  screens::MenuMansionScreens screens;
  // The factories capture nothing. Scene presenter and context come with each call, so no factory
  // holds on to a scene that has been left.
  screens.renterOffer = [](framework::BaseScenePresenter<>& scenePresenter, game::GameContext& context) {
    return MakeMenuRenterOffer(scenePresenter, context);
  };
  // The return type is spelled out so that the lambda gives the base pointer, like the other two
  // factories.
  screens.mansion = [](framework::BaseScenePresenter<>& scenePresenter,
                       game::GameContext& context) -> std::shared_ptr<framework::BaseViewPresenter<>> {
    return std::make_shared<MansionPresenter>(scenePresenter, scenePresenter.GetTransform(),
                                              MansionServices::From(context));
  };
  screens.acceptance = [](framework::BaseScenePresenter<>& scenePresenter, game::GameContext& context) {
    return MakeMenuAcceptNewRenter(scenePresenter, context);
  };
  // Each type index must name the class its factory builds. The menu's acceptance is the Home
  // variant, not the AcceptNewRenterPresenter of the mansion scene, so a factory and its type have
  // to be changed together.
  screens.mansionType = std::type_index(typeid(MansionPresenter));
  screens.renterOfferType = std::type_index(typeid(RenterPresenter));
  screens.acceptanceType = std::type_index(typeid(HomeAcceptNewRenterPresenter));
  screens::MenuMansionScreens::Set(std::move(screens));
}

} // namespace mansion
