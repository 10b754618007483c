#pragma once

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/GameObject.h"
#include "engine/core/Object.h"

namespace engine::ui {

class ScrollRect;

// A drop-down list: a header button that opens and closes a panel of choices (usually a
// scroll view of buttons), with an arrow that points down while closed and up while open.
// Opening scrolls the list back to its top. onOpenChanged is raised on each real change.
class DropDown : public Component {
public:
  bool IsOpen() const { return isOpen_; }
  // The panel and the arrow follow; raises onOpenChanged when the state changes.
  void SetOpen(bool open);
  // What a press on the header does: the list back to its top, then open or closed.
  void Flip();

  void SetHeader(GameObject* header);
  GameObject* Header() const { return header_.Get(); }
  void SetPanel(GameObject* panel);
  GameObject* Panel() const { return panel_.Get(); }
  void SetArrow(GameObject* arrow);
  GameObject* Arrow() const { return arrow_.Get(); }
  void SetScroll(GameObject* scrollObject) { scroll_ = scrollObject; }
  ScrollRect* Scroll() const;

  Event<bool> onOpenChanged;

protected:
  // The header's button may be added after this component's fields are read.
  void Start() override { Bind(); }
  void OnDestroy() override { headerClick_.Reset(); }

private:
  void Bind();
  void ShowState() const;

  bool isOpen_ = false;
  Ref<GameObject> header_;
  Ref<GameObject> panel_;
  Ref<GameObject> arrow_;
  Ref<GameObject> scroll_;
  Subscription headerClick_;
};

} // namespace engine::ui
