#pragma once

#include <memory>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "framework/presenters/BaseScenePresenter.h"
#include "framework/presenters/BaseViewPresenter.h"
#include "game/currency/Currency.h"
#include "screens/common/ResourceView.h"

namespace screens {

// Shows the player's gold and counts to every new amount while it is shown.
class ResourcePresenter : public framework::BaseViewPresenter<> {
public:
  static constexpr const char* kViewTemplate = "Templates/Screens/Common/ResourceCounter";

  ResourcePresenter(framework::BaseScenePresenter<>& scenePresenter, engine::Transform* transform,
                    game::CurrencyRepository& currencyRepository);

  // The counter's view spawned on the scene presenter and a presenter over it, added to
  // the scene presenter. Null (logged) when the view could not be made.
  static std::shared_ptr<ResourcePresenter> Create(framework::BaseScenePresenter<>& scenePresenter,
                                                   game::CurrencyRepository& currencyRepository);

  // Stops the running count, then counts on the view from `current` to `end`.
  void TweenCoinTo(int current, int end, float duration);
  engine::GameObject* GetCoinGameObject() const;
  ResourceView* View() const { return resourceView_.Get(); }
  int LastValue() const { return lastValue_; }

protected:
  void AddViews() override;
  void AddChildren() override {}
  void OnShow() override;
  void OnHide() override;

private:
  void UpdateCoinHandler(float amount);
  game::Currency* Gold() const;

  engine::Ref<ResourceView> resourceView_;
  game::CurrencyRepository& currencyRepository_;
  int lastValue_ = 0;
  int lastTweenId_ = 0;
  bool hasTween_ = false;
  game::ResourceValue::ListenerId listener_ = 0;
};

} // namespace screens
