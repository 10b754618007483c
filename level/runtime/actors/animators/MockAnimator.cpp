/*
 * Shows requested animation names on a floating label instead of playing them. The first request
 * takes a label from the pool and ties it to the actor; later ones only change the text.
 */
#include "level/runtime/actors/animators/MockAnimator.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/templates/Templates.h"
#include "framework/transitions/PoolAccess.h"

namespace level {

namespace {

// Loaded by the first mock animator that needs it, shared by all.
const engine::TemplateRef& LabelTemplate() {
  static engine::TemplateRef label;
  if (!label) {
    RegisterAnimDebugger();
    label = engine::Templates::Load(MockAnimator::LabelTemplatePath);
  }
  return label;
}

} // namespace

void MockAnimator::PlayAnimation(const std::string& animationName, bool) {
  if (!spawned_) {
    // Set before the spawn, so a failed one is not repeated, nor its error logged again, at each
    // request.
    spawned_ = true;
    if (engine::GameObject* instance = framework::SpawnFromPool(LabelTemplate())) {
      label_ = instance->GetComponent<AnimDebugger>();
      if (!label_) {
        engine::Log::Error(std::string("The label template ") + LabelTemplatePath + " has no AnimDebugger");
        framework::ReturnToPool(instance);
      }
    }
    if (AnimDebugger* label = label_.Get()) {
      engine::Transform* actor = actorTransform_.Get();
      label->SetActorTrans(actor);
      // Fixed at this moment: local scale y 2 puts the label 3 up, and later scaling does not move
      // it.
      label->SetOffset({0, (actor ? actor->LocalScale().y : 0) + 1, 0});
    }
  }
  if (AnimDebugger* label = label_.Get()) label->SetText(animationName);
}

} // namespace level
