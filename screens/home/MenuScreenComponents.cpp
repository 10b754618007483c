/*
 * Ties the component names used by templates to the C++ types behind the menu's screens, and hands
 * over for nearly each of them the function that fills a new component from the template's fields.
 * The whole list goes through one guard that skips names the global registry already holds, so the
 * order of this list and of other lists sharing a name with it matters only for who comes first.
 */
#include "screens/home/MenuScreenComponents.h"

#include <utility>

#include "engine/templates/ComponentRegistry.h"
#include "framework/text/TextLocalizer.h"
#include "screens/dailyrewards/DailyRewardsItemView.h"
#include "screens/dailyrewards/DailyRewardsView.h"
#include "screens/dailyrewards/GiftView.h"
#include "screens/home/HomeView.h"
#include "screens/language/ButtonLanguage.h"
#include "screens/language/SelectLanguageView.h"
#include "screens/levelselect/SelectLevelButtonView.h"
#include "screens/levelselect/SelectLevelView.h"
#include "screens/luckygift/LuckyGiftView.h"
#include "screens/settings/SettingView.h"
#include "screens/shop/ClaimButtons.h"
#include "screens/shop/SkinPanel.h"
#include "screens/shop/SkinView.h"
#include "screens/shop/TabButton.h"

namespace screens {
namespace {

// The first registration of a name stays. A later call under the same name is dropped without a
// message, even if it brings another type or another reader. The empty default for apply is for
// components that read no fields.
template <class T> void RegisterOnce(const char* name, engine::ComponentRegistry::ApplyFields<T> apply = {}) {
  // Registering a name twice warns; the result screens may have named the shared ones first.
  if (engine::ComponentRegistry::Global().Contains(name)) return;
  // apply was taken by value, so it can be moved on instead of copied.
  engine::RegisterComponent<T>(name, std::move(apply));
}

} // namespace

void RegisterMenuScreenComponents() {
  // Named by a literal and given no reader, unlike the rest, which carry their name and their
  // reader as static members.
  RegisterOnce<framework::TextLocalizer>("TextLocalizer");
  RegisterOnce<HomeView>(HomeView::kTypeName, &HomeView::ReadFields);
  RegisterOnce<SettingView>(SettingView::kTypeName, &SettingView::ReadFields);
  RegisterOnce<ButtonLanguage>(ButtonLanguage::kTypeName, &ButtonLanguage::ReadFields);
  RegisterOnce<SelectLanguageView>(SelectLanguageView::kTypeName, &SelectLanguageView::ReadFields);
  RegisterOnce<SelectLevelButtonView>(SelectLevelButtonView::kTypeName, &SelectLevelButtonView::ReadFields);
  RegisterOnce<SelectLevelView>(SelectLevelView::kTypeName, &SelectLevelView::ReadFields);
  RegisterOnce<CoinButton>(CoinButton::kTypeName, &CoinButton::ReadFields);
  RegisterOnce<AdButton>(AdButton::kTypeName, &AdButton::ReadFields);
  RegisterOnce<SkinPreview>(SkinPreview::kTypeName, &SkinPreview::ReadFields);
  RegisterOnce<SkinRow>(SkinRow::kTypeName, &SkinRow::ReadFields);
  RegisterOnce<SkinPanel>(SkinPanel::kTypeName, &SkinPanel::ReadFields);
  RegisterOnce<TabButton>(TabButton::kTypeName, &TabButton::ReadFields);
  RegisterOnce<TabController>(TabController::kTypeName, &TabController::ReadFields);
  RegisterOnce<SkinView>(SkinView::kTypeName, &SkinView::ReadFields);
  RegisterOnce<DailyRewardsSkinView>(DailyRewardsSkinView::kTypeName, &DailyRewardsSkinView::ReadFields);
  RegisterOnce<DailyRewardsCoinView>(DailyRewardsCoinView::kTypeName, &DailyRewardsCoinView::ReadFields);
  RegisterOnce<DailyRewardsView>(DailyRewardsView::kTypeName, &DailyRewardsView::ReadFields);
  RegisterOnce<GiftView>(GiftView::kTypeName, &GiftView::ReadFields);
  RegisterOnce<LuckyGiftView>(LuckyGiftView::kTypeName, &LuckyGiftView::ReadFields);
}

} // namespace screens
