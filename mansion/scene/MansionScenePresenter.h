#pragma once

#include "framework/presenters/BaseScenePresenter.h"
#include "mansion/scene/MansionScene.h"

namespace mansion {

// The mansion scene's presenter: the coin counter, then the screens the scene's record
// asks for (the intro, or the mansion screen followed by the rent collection, a renter
// moving in, or nothing more).
class MansionScenePresenter : public framework::BaseScenePresenter<MansionScene> {
protected:
  void Initialize(MansionScene& scene) override;
};

} // namespace mansion
