/*
 * Keeps an open flag and shows it through the panel's active state and the arrow's vertical scale.
 * A click on the header reaches Flip through the subscription made in Bind.
 */
#include "engine/ui/DropDown.h"

#include "engine/core/Transform.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/ScrollRect.h"

namespace engine::ui {

void DropDown::SetOpen(bool open) {
  const bool changed = open != isOpen_;
  isOpen_ = open;
  ShowState();
  // Raised last, so listeners find the panel and arrow already in the new state.
  if (changed) onOpenChanged.Invoke(isOpen_);
}

void DropDown::Flip() {
  if (ScrollRect* scroll = Scroll()) {
    scroll->SetVerticalNormalizedPosition(1);
    Canvas::ForceUpdateCanvases();
  }
  SetOpen(!isOpen_);
}

void DropDown::SetHeader(GameObject* header) {
  header_ = header;
  // Dropped first, because Bind returns early while a subscription is active and would stay with
  // the old header.
  headerClick_.Reset();
  Bind();
}

void DropDown::SetPanel(GameObject* panel) {
  panel_ = panel;
  ShowState();
}

void DropDown::SetArrow(GameObject* arrow) {
  arrow_ = arrow;
  ShowState();
}

ScrollRect* DropDown::Scroll() const {
  GameObject* object = scroll_.Get();
  return object ? object->GetComponent<ScrollRect>() : nullptr;
}

void DropDown::Bind() {
  // Both SetHeader and Start come here; a second subscription would flip the list twice per click.
  if (headerClick_.Active()) return;
  GameObject* header = header_.Get();
  Button* button = header ? header->GetComponent<Button>() : nullptr;
  if (button) headerClick_ = button->onClick.Subscribe([this] { Flip(); });
}

void DropDown::ShowState() const {
  if (GameObject* panel = panel_.Get()) panel->SetActive(isOpen_);
  if (GameObject* arrow = arrow_.Get()) arrow->GetTransform()->SetLocalScale({1, isOpen_ ? -1.0f : 1.0f, 1});
}

} // namespace engine::ui
