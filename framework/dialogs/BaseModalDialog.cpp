/*
 * Raises a shown dialog's canvas by a count of open dialogs shared between them, and gives the
 * count back on hide or destruction.
 */
#include "framework/dialogs/BaseModalDialog.h"

#include "engine/core/GameObject.h"
#include "engine/ui/Canvas.h"

namespace framework {

BaseModalDialog::~BaseModalDialog() { Uncount(); }

int& BaseModalDialog::Counter() {
  static int counter = 0;
  return counter;
}

int BaseModalDialog::AdditionalSortOrder() { return Counter(); }
void BaseModalDialog::ResetAdditionalSortOrder() { Counter() = 0; }

void BaseModalDialog::Show() {
  if (counted_) return;
  counted_ = true;
  const int order = ++Counter();
  if (auto* canvas = GetComponent<engine::ui::Canvas>()) {
    if (!baseSortingOrder_) baseSortingOrder_ = canvas->SortingOrder();
    // With a base order of 10, the second open dialog draws at 12.
    canvas->SetSortingOrder(*baseSortingOrder_ + order);
  }
}

void BaseModalDialog::Hide() { Uncount(); }

void BaseModalDialog::Uncount() {
  // The destructor may run after Hide, so the flag prevents a second decrement.
  if (!counted_) return;
  counted_ = false;
  --Counter();
}

} // namespace framework
