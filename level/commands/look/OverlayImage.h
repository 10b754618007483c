#pragma once

#include <memory>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/render/Sprite.h"

namespace engine {
class GameObject;
namespace ui {
class Image;
}
} // namespace engine

namespace level::commands {

// Sits on an overlay actor's template and shows a picture in the UI image it names.
// Templates give it as {"type": "OverlayImage", "image": "path/to/the/image/object"}.
class OverlayImage : public engine::Component {
public:
  // The object whose UI image shows the picture.
  void SetImageObject(engine::GameObject* object);
  // Null when the named object is gone or carries no UI image.
  engine::ui::Image* Image() const;
  // Null clears the picture.
  void SetImage(std::shared_ptr<engine::Sprite> sprite);

  // Lets templates name the component; safe to call more than once.
  static void Register();

private:
  engine::Ref<engine::GameObject> image_;
};

} // namespace level::commands
