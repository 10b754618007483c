/*
 * Provides a small world-space text label that can be placed at an actor's position. LabelTemplate
 * picks a resource or falls back to a label built in code, SetId writes the text, and Follow moves
 * the view once per call.
 */
#include "level/runtime/commands/actors/ActorDebugView.h"

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/Transform.h"
#include "engine/resources/Resources.h"
#include "engine/templates/ComponentRegistry.h"
#include "engine/templates/Templates.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"

namespace level {
namespace {

// A small world-space canvas: 100 canvas pixels make one world unit.
void BuildLabel(engine::GameObject& root) {
  root.GetTransform()->SetLocalScale({0.01f, 0.01f, 1});
  auto* canvas = root.AddComponent<engine::ui::Canvas>();
  canvas->SetRenderMode(engine::ui::Canvas::RenderMode::WorldSpace);
  canvas->SetSortingOrder(1000);
  // At the 0.01 scale, 300 by 60 canvas pixels cover 3 by 0.6 world units.
  root.GetComponent<engine::ui::RectTransform>()->SetSizeDelta({300, 60});

  engine::GameObject* labelObject = root.GetScene()->CreateGameObject("Label");
  labelObject->GetTransform()->SetParent(root.GetTransform(), false);
  auto* label = labelObject->AddComponent<engine::ui::Text>();
  label->SetAlignment(engine::ui::TextAlignment::MiddleCenter);
  label->SetFontSize(36);
  label->SetRaycastTarget(false);
  label->GetRectTransform()->SetSizeDelta({300, 60});

  root.AddComponent<ActorDebugView>();
}

} // namespace

engine::TemplateRef ActorDebugView::LabelTemplate() {
  // Looked up on every call, so an existing resource takes precedence even after the built-in
  // template was made; the built-in one is created once, on first need.
  if (engine::Resources::Exists(kTemplatePath)) return engine::Templates::Load(kTemplatePath);
  static const engine::TemplateRef builtIn = engine::Template::FromBuilder("ActorDebugger", &BuildLabel);
  return builtIn;
}

void ActorDebugView::Register() {
  // A second registration would replace the first with a warning.
  if (!engine::ComponentRegistry::Global().Contains("ActorDebugView"))
    engine::RegisterComponent<ActorDebugView>("ActorDebugView");
}

void ActorDebugView::SetId(const std::string& id) {
  // Kept even when no label is found to show it.
  id_ = id;
  if (engine::ui::Text* label = Label()) label->SetText(id);
}

void ActorDebugView::Follow() {
  // Without an actor or its transform the view stays where it was.
  if (!actor_) return;
  engine::Transform* target = actor_->Transform();
  if (target == nullptr) return;
  GetTransform()->SetPosition(target->Position() + offset_);
}

engine::ui::Text* ActorDebugView::Label() {
  // Searched for on first use and then remembered; while nothing is found, each call searches
  // again.
  if (!label_) label_ = Owner()->GetComponentInChildren<engine::ui::Text>(true);
  return label_.Get();
}

} // namespace level
