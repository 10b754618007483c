#pragma once

#include <string>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/core/Transform.h"
#include "engine/ui/Text.h"

namespace level {

// The floating label of a mock actor that names the animation it was asked to play. After
// every frame's other work it moves to the followed transform plus its offset; once that
// transform is gone it stays where it is.
class AnimDebugger : public engine::Component {
public:
  AnimDebugger();

  void SetText(const std::string& animName);
  void SetOffset(engine::Vec3 offset) { offset_ = offset; }
  engine::Vec3 Offset() const { return offset_; }
  engine::Transform* ActorTrans() const { return actorTrans_.Get(); }
  void SetActorTrans(engine::Transform* actorTrans) { actorTrans_ = actorTrans; }
  // The text shown; a label without a text object shows nothing.
  engine::ui::Text* Label() const { return label_.Get(); }
  void SetLabel(engine::ui::Text* label) { label_ = label; }

protected:
  void Awake() override;
  void LateUpdate() override;

private:
  engine::Ref<engine::ui::Text> label_;
  engine::Ref<engine::Transform> transform_;
  engine::Vec3 offset_{};
  engine::Ref<engine::Transform> actorTrans_;
};

// Registers "AnimDebugger" (field "label": object path of its text; the first text below it
// when absent) with the template registry. Safe to call again.
void RegisterAnimDebugger();

} // namespace level
