/*
 * Hangs a spawned line renderer under the actor's "Graphic" child and gives the actor a graphic
 * over both. If the spawn fails or the line is missing, the actor keeps no graphic of its own.
 */
#include "level/runtime/actors/builders/BridgeBuilder.h"

#include "engine/core/Log.h"
#include "engine/render/LineRenderer.h"
#include "framework/transitions/PoolAccess.h"
#include "level/runtime/actors/graphics/BridgeGraphic.h"

namespace level {

void BridgeBuilder::MakeGraphic(engine::GameObject& graphicObject) {
  engine::GameObject* instance = SpawnActorTemplate(Actor()->Id(), ResourcePath());
  if (instance == nullptr) return;
  auto* line = instance->GetComponent<engine::LineRenderer>();
  if (line == nullptr) {
    engine::Log::Error("Actor " + Actor()->Id() + ": the template \"" + ResourcePath() + "\" has no line renderer");
    // Not parented to the actor yet, so it has to be returned here.
    framework::ReturnToPool(instance);
    return;
  }
  instance->GetTransform()->SetParent(graphicObject.GetTransform(), true);
  Actor()->SetGraphic(std::make_shared<BridgeGraphic>(graphicObject.GetTransform(), line));
}

} // namespace level
