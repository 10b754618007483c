/*
 * Keeps a text label hovering over another transform and makes the component available to
 * templates. The text object comes from the template's field or from the search in Awake, while
 * the followed transform, offset and text are supplied by whoever spawned the label.
 */
#include "level/runtime/actors/animators/AnimDebugger.h"

#include "engine/core/GameObject.h"
#include "engine/templates/ComponentFields.h"
#include "engine/templates/ComponentRegistry.h"

namespace level {

AnimDebugger::AnimDebugger() : transform_(GetTransform()) {}

void AnimDebugger::SetText(const std::string& animName) {
  if (auto* label = label_.Get()) label->SetText(animName);
}

void AnimDebugger::Awake() {
  if (!label_) label_ = Owner()->GetComponentInChildren<engine::ui::Text>(true);
}

void AnimDebugger::LateUpdate() {
  engine::Transform* followed = actorTrans_.Get();
  engine::Transform* own = transform_.Get();
  if (followed == nullptr || own == nullptr) return;
  own->SetPosition(followed->Position() + offset_);
}

void RegisterAnimDebugger() {
  engine::ComponentRegistry& registry = engine::ComponentRegistry::Global();
  if (registry.Contains("AnimDebugger")) return;
  registry.Register<AnimDebugger>("AnimDebugger", [](AnimDebugger& debugger, engine::ComponentFields& fields) {
    engine::Ref<engine::GameObject> label;
    // An absent or unresolved field, or an object without a text, leaves the label null for Awake
    // to fill.
    if (fields.Read("label", label) && label) debugger.SetLabel(label->GetComponent<engine::ui::Text>());
  });
}

} // namespace level
