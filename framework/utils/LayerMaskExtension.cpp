/*
 * Tests an object's layer against a mask through the integer overload of Contains.
 */
#include "framework/utils/LayerMaskExtension.h"

#include "engine/core/GameObject.h"

namespace framework {

bool LayerMaskExtension::Contains(std::int32_t mask, const engine::GameObject& object) {
  return Contains(mask, object.Layer());
}

} // namespace framework
