/*
 * Adds two components to the global component registry by name.
 */
#include "level/mechanics/MechanicComponents.h"

#include "engine/templates/ComponentRegistry.h"
#include "level/mechanics/eraser/Eraser.h"
#include "level/mechanics/hint/ShowMechanicHintView.h"

namespace level::mechanics {

void RegisterMechanicComponents() {
  auto& registry = engine::ComponentRegistry::Global();
  // Each name is checked on its own, so one already registered does not block the other.
  if (!registry.Contains("Eraser")) Eraser::Register();
  if (!registry.Contains("ShowMechanicHintView")) ShowMechanicHintView::Register();
}

} // namespace level::mechanics
