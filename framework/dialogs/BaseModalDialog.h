#pragma once

#include <optional>

#include "engine/core/Component.h"

namespace framework {

// A pop-up shown above the screens. Every shown dialog counts in one shared counter,
// and a dialog being shown draws its canvas that many orders above its template's
// order, so each newly shown dialog stacks above those already open.
class BaseModalDialog : public engine::Component {
public:
  // A dialog destroyed while counted (a scene unload) stops counting.
  ~BaseModalDialog() override;

  // The number of dialogs shown and not yet hidden.
  static int AdditionalSortOrder();
  // For tests: back to 0 at start.
  static void ResetAdditionalSortOrder();

  // Counts the dialog (once while it is shown) and raises its canvas, if it has one.
  virtual void Show();
  // Stops counting it; nothing for a dialog that is not counted.
  virtual void Hide();

  // Counted by Show and not yet hidden.
  bool IsCounted() const { return counted_; }

protected:
  BaseModalDialog() = default;

private:
  static int& Counter();
  void Uncount();

  bool counted_ = false;
  // The canvas's order before the first show: a pooled dialog shown again is raised
  // from there, not from its last raise.
  std::optional<int> baseSortingOrder_;
};

} // namespace framework
