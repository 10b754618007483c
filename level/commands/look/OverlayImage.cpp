/*
 * Keeps a reference to a scene object and looks up its UI image afresh on each use, so no image
 * pointer is stored that could go stale. Register connects the template field "image" to
 * SetImageObject.
 */
#include "level/commands/look/OverlayImage.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/templates/ComponentFields.h"
#include "engine/templates/ComponentRegistry.h"
#include "engine/ui/Image.h"

namespace level::commands {

void OverlayImage::SetImageObject(engine::GameObject* object) { image_ = engine::Ref<engine::GameObject>(object); }

engine::ui::Image* OverlayImage::Image() const {
  engine::GameObject* object = image_.Get();
  return object ? object->GetComponent<engine::ui::Image>() : nullptr;
}

void OverlayImage::SetImage(std::shared_ptr<engine::Sprite> sprite) {
  if (engine::ui::Image* image = Image()) {
    image->SetSprite(std::move(sprite));
    return;
  }
  engine::Log::Error("OverlayImage: no UI image to show the picture in");
}

void OverlayImage::Register() {
  if (engine::ComponentRegistry::Global().Contains("OverlayImage")) return;
  engine::RegisterComponent<OverlayImage>("OverlayImage", [](OverlayImage& overlay, engine::ComponentFields& fields) {
    engine::Ref<engine::GameObject> object;
    // When the field cannot be read, the component keeps no image object and SetImage only logs an
    // error.
    if (fields.Read("image", object)) overlay.SetImageObject(object.Get());
  });
}

} // namespace level::commands
