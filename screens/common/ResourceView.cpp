/*
 * Writes the coin number to its label, either at once or through a running count, and reads its
 * parts from template fields.
 */
#include "screens/common/ResourceView.h"

#include "framework/utils/StringNumber.h"
#include "screens/common/TweenHelper.h"

namespace screens {

void ResourceView::SetCoinAmount(int amount) {
  // Without a label the amount is dropped, not kept for later.
  if (engine::ui::Text* text = coinText_.Get()) text->SetText(framework::StringNumber::IntToText(amount));
}

int ResourceView::TweenCoinTo(int current, int end, float duration) {
  return TweenHelper::TweenCoinTo(coinText_.Get(), current, end, duration);
}

void ResourceView::ReadFields(ResourceView& view, engine::ComponentFields& fields) {
  view.coinText_.Read(fields, "coinText");
  fields.Read("coinObject", view.coinObject_);
}

} // namespace screens
