#pragma once

#include <memory>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/templates/Template.h"
#include "engine/ui/Text.h"
#include "level/runtime/actors/IActor.h"

namespace level {

// The floating id label of a mock actor, for prototyping levels. After every frame it
// moves to its actor plus the offset; while the actor's object is gone it stays put.
// Spawned from the pool and parented to nothing, so it outlives its actor and the level.
class ActorDebugView : public engine::Component {
public:
  static constexpr const char* kTemplatePath = "Prototype/ActorDebugger";

  // The label template: the authored one at kTemplatePath when the assets have it,
  // otherwise one built here (a world-space canvas with a text).
  static engine::TemplateRef LabelTemplate();
  // Lets authored templates name the component "ActorDebugView". Safe to call again.
  static void Register();

  void SetId(const std::string& id);
  const std::string& Id() const { return id_; }
  void SetOffset(engine::Vec3 offset) { offset_ = offset; }
  engine::Vec3 Offset() const { return offset_; }
  const std::shared_ptr<IActor>& Actor() const { return actor_; }
  void SetActor(std::shared_ptr<IActor> actor) { actor_ = std::move(actor); }

  // Where the label goes now: nothing while it has no actor or the actor's object is gone.
  void Follow();

protected:
  void LateUpdate() override { Follow(); }

private:
  engine::ui::Text* Label();

  engine::Ref<engine::ui::Text> label_;
  std::string id_;
  engine::Vec3 offset_{};
  std::shared_ptr<IActor> actor_;
};

} // namespace level
