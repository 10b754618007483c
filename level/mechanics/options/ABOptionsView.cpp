/*
 * Connects the option buttons of a panel to commands. The panel finds a button by id among its
 * children and hands it a command and a follow-up action; the button keeps both and runs them on a
 * click. The panel keeps no list of its own: the children are searched again at each binding.
 */
#include "level/mechanics/options/ABOptionsView.h"

#include <utility>

#include "engine/core/Transform.h"
#include "engine/templates/ComponentRegistry.h"

namespace level::mechanics {

void ABOptionsButtonView::Register() {
  engine::RegisterComponent<ABOptionsButtonView>("ABOptionsButtonView",
                                                 [](ABOptionsButtonView& view, engine::ComponentFields& fields) {
                                                   (void)fields.Read("id", view.id_);
                                                   (void)fields.Read("trueMark", view.trueMark_);
                                                   (void)fields.Read("button", view.button_);
                                                 });
}

engine::ui::Button* ABOptionsButtonView::CmdButton() const {
  // Without a "button" reference the view's own object is taken as the button.
  engine::GameObject* object = button_ ? button_.Get() : Owner();
  return object ? object->GetComponent<engine::ui::Button>() : nullptr;
}

void ABOptionsButtonView::Initialize(std::shared_ptr<BaseCommand> baseCommand, std::function<void()> onTogetherAction) {
  cmd_ = baseCommand;
  onTogetherAction_ = std::move(onTogetherAction);
  engine::ui::Button* button = CmdButton();
  if (button == nullptr) return;
  // The handler checks a Ref at each click instead of capturing the raw this, so a click after the
  // view is gone does nothing.
  engine::Ref<ABOptionsButtonView> self(this);
  click_ = button->onClick.Subscribe([self] {
    if (ABOptionsButtonView* view = self.Get()) view->Clicked();
  });
}

void ABOptionsButtonView::Clicked() {
  if (engine::GameObject* mark = trueMark_.Get()) mark->SetActive(true);
  // Execute is started and not awaited, so the follow-up action runs without waiting for the
  // command to finish. If the command no longer exists, the mark and the follow-up still happen.
  if (auto command = cmd_.lock()) command->Execute().Forget();
  if (onTogetherAction_) onTogetherAction_();
}

void ABOptionsView::Register() {
  engine::RegisterComponent<ABOptionsView>("ABOptionsView", [](ABOptionsView& view, engine::ComponentFields& fields) {
    (void)fields.Read("buttons", view.buttons_);
  });
}

std::vector<ABOptionsButtonView*> ABOptionsView::ButtonViews() const {
  std::vector<ABOptionsButtonView*> out;
  engine::GameObject* root = buttons_ ? buttons_.Get() : Owner();
  if (root == nullptr) return out;
  engine::Transform* transform = root->GetTransform();
  for (std::size_t i = 0; i < transform->ChildCount(); ++i) {
    // Looks at direct children only, in their order, and skips those without a button view.
    if (auto* view = transform->GetChild(i)->Owner()->GetComponent<ABOptionsButtonView>()) out.push_back(view);
  }
  return out;
}

void ABOptionsView::AddButton(const std::string& id, std::shared_ptr<BaseCommand> cmd,
                              std::function<void()> onTogetherAction) {
  for (ABOptionsButtonView* view : ButtonViews()) {
    if (view->IsId(id)) {
      // Moving the arguments inside the loop is sound because the method returns at once. When two
      // buttons share an id, only the first is bound.
      view->Initialize(std::move(cmd), std::move(onTogetherAction));
      return;
    }
  }
}

} // namespace level::mechanics
