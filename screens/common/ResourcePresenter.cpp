/*
 * Keeps a gold counter in step with the currency repository while it is shown. OnShow displays the
 * current total at once and starts listening; each change then becomes a short count from the last
 * known value to the new one, and OnHide stops listening. The last value and the tween id carry
 * over from one change to the next.
 */
#include "screens/common/ResourcePresenter.h"

#include <cmath>

#include "engine/core/Log.h"
#include "engine/core/Math.h"
#include "engine/templates/Templates.h"
#include "engine/tween/TweenManager.h"

namespace screens {
namespace {

constexpr float kCountSeconds = 0.5f;

// The whole coins of an amount, kept in the int range.
int WholeCoins(float amount) { return engine::math::ToIntClamped(std::ceil(static_cast<double>(amount))); }

} // namespace

ResourcePresenter::ResourcePresenter(framework::BaseScenePresenter<>& scenePresenter, engine::Transform* transform,
                                     game::CurrencyRepository& currencyRepository)
    : BaseViewPresenter(scenePresenter, transform), currencyRepository_(currencyRepository) {}

std::shared_ptr<ResourcePresenter> ResourcePresenter::Create(framework::BaseScenePresenter<>& scenePresenter,
                                                             game::CurrencyRepository& currencyRepository) {
  engine::ui::RectTransform* rect = scenePresenter.AddViewDynamic(engine::Templates::Load(kViewTemplate));
  if (!rect) {
    engine::Log::Error(std::string("Resource counter view could not be made from ") + kViewTemplate);
    return nullptr;
  }
  auto presenter = std::make_shared<ResourcePresenter>(scenePresenter, rect->GetTransform(), currencyRepository);
  // The scene presenter and the caller share ownership of the presenter.
  scenePresenter.AddViewPresenter(presenter);
  return presenter;
}

void ResourcePresenter::AddViews() { resourceView_ = AddView<ResourceView>(true); }

game::Currency* ResourcePresenter::Gold() const { return currencyRepository_.GetCurrency(game::CurrencyType::Gold); }

engine::GameObject* ResourcePresenter::GetCoinGameObject() const {
  ResourceView* view = resourceView_.Get();
  return view ? view->GetCoinGameObject() : nullptr;
}

void ResourcePresenter::OnShow() {
  game::Currency* gold = Gold();
  if (!gold) {
    engine::Log::Error("Resource counter: no gold currency");
    return;
  }
  lastValue_ = gold->TotalAmount();
  if (ResourceView* view = resourceView_.Get()) view->SetCoinAmount(lastValue_);
  // The currency outlives scenes; a presenter gone without a hide is skipped.
  std::weak_ptr<const void> alive = AliveToken();
  listener_ = gold->AddListener([this, alive](float amount) {
    if (!alive.expired()) UpdateCoinHandler(amount);
  });
}

void ResourcePresenter::OnHide() {
  // Id 0 means not listening, so a hide after a show that found no gold, or a second hide, does
  // nothing.
  if (listener_ == 0) return;
  if (game::Currency* gold = Gold()) gold->RemoveListenter(listener_);
  listener_ = 0;
}

void ResourcePresenter::UpdateCoinHandler(float amount) {
  // Fractions round up: 10.2 is shown as 11.
  const int value = WholeCoins(amount);
  TweenCoinTo(lastValue_, value, kCountSeconds);
  // Holds the target, not the number on screen. If 100 is counting to 150 and 170 arrives, the
  // next count runs from 150 to 170.
  lastValue_ = value;
}

void ResourcePresenter::TweenCoinTo(int current, int end, float duration) {
  // Stopped first, since two counts would write to the same text. The flag marks whether an id was
  // ever stored, so no id value has to mean "none".
  if (hasTween_) engine::TweenManager::Kill(lastTweenId_);
  ResourceView* view = resourceView_.Get();
  if (!view) return;
  lastTweenId_ = view->TweenCoinTo(current, end, duration);
  hasTween_ = true;
}

} // namespace screens
