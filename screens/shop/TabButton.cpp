/*
 * Switches between tabs so that one tab's content replaces another's. A button click travels
 * through TabButton's OnClick to the controller, which turns the old tab off, the new one on, and
 * then raises OnChangeTab. Both Bind methods may run twice, from the owner and from Start, and
 * guard against double subscription.
 */
#include "screens/shop/TabButton.h"

#include "screens/common/ViewParts.h"

namespace screens {

void TabButton::SetActive(bool active) {
  isActive_ = active;
  if (engine::ui::Image* face = bgImage_.Get()) face->SetSprite(active ? activeTex_ : deactiveTex_);
  if (engine::ui::Canvas* canvas = canvas_.Get()) {
    canvas->SetEnabled(active);
    canvas->Owner()->SetActive(active);
  }
}

void TabButton::Bind() {
  // With no button found nothing is subscribed, so a later call tries again.
  if (click_.Active()) return;
  if (engine::ui::Button* button = button_.Get()) click_ = button->onClick.Subscribe([this] { OnClick.Invoke(this); });
}

void TabButton::ReadFields(TabButton& tab, engine::ComponentFields& fields) {
  tab.button_.Read(fields, "button");
  tab.bgImage_.Read(fields, "bgImage");
  tab.canvas_.Read(fields, "canvas");
  ReadSprite(fields, "activeTex", tab.activeTex_);
  ReadSprite(fields, "deactiveTex", tab.deactiveTex_);
  fields.Read("id", tab.id_);
  fields.Read("isActive", tab.isActive_);
}

std::vector<TabButton*> TabController::Tabs() const {
  std::vector<TabButton*> tabs;
  for (const auto& object : tabs_) {
    if (engine::GameObject* live = object.Get()) {
      // Dead objects and objects without a TabButton are skipped, so the result may be shorter
      // than the configured list.
      if (auto* tab = live->GetComponent<TabButton>()) tabs.push_back(tab);
    }
  }
  return tabs;
}

TabButton* TabController::Tab(const std::string& id) const {
  for (TabButton* tab : Tabs()) {
    if (tab->Id() == id) return tab;
  }
  return nullptr;
}

void TabController::Bind() {
  if (bound_) return;
  bound_ = true;
  engine::GameObject* starting = startingTab_.Get();
  // Only records the starting tab. SetActive is not called, because the template already shows it
  // active.
  currentTab_ = starting ? starting->GetComponent<TabButton>() : nullptr;
  for (TabButton* tab : Tabs()) {
    tab->Bind();
    clicks_.push_back(tab->OnClick.Subscribe([this](TabButton* clicked) { TabClickHandler(clicked); }));
  }
}

void TabController::TabClickHandler(TabButton* tab) {
  if (!tab || tab == currentTab_.Get()) return;
  if (TabButton* current = currentTab_.Get()) current->SetActive(false);
  // currentTab_ is updated before OnChangeTab, so listeners that ask for CurrentTab get the new
  // one.
  currentTab_ = tab;
  tab->SetActive(true);
  OnChangeTab.Invoke();
}

void TabController::ReadFields(TabController& controller, engine::ComponentFields& fields) {
  ReadObjects(fields, "tabs", controller.tabs_);
  fields.Read("startingTab", controller.startingTab_);
}

} // namespace screens
