#pragma once

// What the chat list and its bubbles both do with the parts their templates name.

#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Object.h"

namespace engine::ui {
class Image;
}

namespace level::mechanics {

// The component T of a part, or null when the part or its component is gone.
template <class T> T* PartComponent(engine::GameObject* part) { return part ? part->GetComponent<T>() : nullptr; }
template <class T> T* PartComponent(const engine::Ref<engine::GameObject>& part) {
  return PartComponent<T>(part.Get());
}

// Shows the first sprite at `path` in `image` at the sprite's own size; false (the image as it
// was) when the path is empty or holds no sprite.
bool ShowSpriteAt(engine::ui::Image& image, const std::string& path);

} // namespace level::mechanics
