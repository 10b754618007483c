/*
 * Fills a container with pooled level buttons and passes their presses, and the home button's, on
 * as events of its own. Initialize wires the home button, while AddLevelButtons spawns and wires
 * the list. A button's place in the list stands for its level, which the presenter relies on when
 * it paints them.
 */
#include "screens/levelselect/SelectLevelView.h"

#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "framework/ServiceLocator.h"
#include "framework/pool/IPoolService.h"
#include "framework/utils/StringNumber.h"
#include "framework/utils/TransformExtension.h"
#include "screens/common/ViewParts.h"
#include "screens/levelcomplete/ResultScreenParts.h"

namespace screens {

void SelectLevelView::Initialize() {
  // A second pass would subscribe the home button again and raise OnClickHome twice for one press.
  if (Initialized()) return;
  BaseView::Initialize();
  if (engine::ui::Button* home = btnHome_.Get())
    clicks_.push_back(home->onClick.Subscribe([this] { OnClickHome.Invoke(); }));
}

void SelectLevelView::AddLevelButtons(int numberOfLevels) {
  if (numberOfLevels <= 0) return;
  auto pool = framework::ServiceLocator::GetService<framework::IPoolService>();
  engine::GameObject* container = container_.Get();
  if (!pool || !templateButton_ || !container) {
    engine::Log::Error("Level select view: no container or button template for the levels");
    return;
  }
  // Filled with nulls up front, so a failed spawn leaves a gap and later buttons keep the index of
  // their level.
  buttons_.assign(static_cast<std::size_t>(numberOfLevels), nullptr);
  for (int i = 0; i < numberOfLevels; ++i) {
    SelectLevelButtonView* button = pool->Spawn<SelectLevelButtonView>(templateButton_);
    if (!button) continue;
    engine::Transform* transform = button->GetTransform();
    framework::TransformExtension::SetParentUI(*transform, container->GetTransform());
    // A pooled button may carry a transform from earlier use, so position, scale and rotation are
    // all reset under the new parent.
    transform->SetLocalPosition(engine::Vec3{});
    transform->SetLocalScale(engine::Vec3::One());
    transform->SetLocalRotation(engine::Quat::Identity());
    const int level = i + 1;
    const std::string number = framework::StringNumber::IntToText(level);
    // Level 7 reads "07" and level 12 reads "12"; the presenter parses this same text back into
    // the level when the button is pressed.
    button->SetTextLevel(level <= 9 ? "0" + number : number);
    button->SetLock();
    button->Bind();
    clicks_.push_back(
        button->OnClickSelectLevel.Subscribe([this](const std::string& label) { OnClickSelectLevel.Invoke(label); }));
    buttons_[static_cast<std::size_t>(i)] = button;
  }
}

void SelectLevelView::SetLabel(const std::string& text) { SetText(label_.Get(), text); }

void SelectLevelView::ReadFields(SelectLevelView& view, engine::ComponentFields& fields) {
  view.label_.Read(fields, "label");
  view.btnHome_.Read(fields, "btnHome");
  fields.Read("container", view.container_);
  // A failed read leaves the template as it was; if that is empty, AddLevelButtons logs an error
  // and makes no buttons.
  ReadTemplateField(fields, "templateButton", view.templateButton_);
}

} // namespace screens
