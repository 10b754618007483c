/*
 * Clamps an object's position to a rectangle, turns picture path patterns into per-language paths,
 * and sets an image's sprite, placement and alpha. The path builder asks the language check first
 * and falls back to English, and the image functions ignore a null image. The parts share no
 * state.
 */
#include "screens/common/ScreenHelpers.h"

#include <memory>

#include <nlohmann/json.hpp>

#include "engine/core/Log.h"
#include "engine/core/Math.h"
#include "engine/core/Transform.h"
#include "engine/render/SpriteLoading.h"
#include "engine/ui/RectTransform.h"

namespace screens {
void BoundPosition::LateUpdate() {
  engine::Transform* transform = GetTransform();
  engine::Vec3 position = transform->Position();
  const engine::Vec3 clamped{engine::math::Clamp(position.x, bounds_.XLow, bounds_.XHigh),
                             engine::math::Clamp(position.y, bounds_.YLow, bounds_.YHigh), position.z};
  // Written only when an axis really moved, so an object already inside its bounds is left alone.
  // The z value passes through unchanged.
  if (clamped.x != position.x || clamped.y != position.y) transform->SetPosition(clamped);
}

void BoundPosition::ReadFields(BoundPosition& bound, engine::ComponentFields& fields) {
  const nlohmann::json* bounds = fields.Raw("bounds");
  if (!bounds) return;
  if (!bounds->is_object()) {
    fields.Warn("\"bounds\" is not an object");
    return;
  }
  // A missing key keeps the bound it had; a value that is not a number keeps it too, but warns.
  // One bad side therefore doesn't stop the other three from being read.
  auto read = [&](const char* key, float& out) {
    auto it = bounds->find(key);
    if (it == bounds->end()) return;
    if (it->is_number()) {
      out = it->get<float>();
    } else {
      fields.Warn(std::string("\"bounds.") + key + "\" is not a number");
    }
  };
  read("XLow", bound.bounds_.XLow);
  read("XHigh", bound.bounds_.XHigh);
  read("YLow", bound.bounds_.YLow);
  read("YHigh", bound.bounds_.YHigh);
}

bool LocalizationPathUI::HasPictures(framework::Language language) {
  using framework::Language;
  switch (language) {
  case Language::English:
  case Language::French:
  case Language::Portuguese:
  case Language::Spanish:
  case Language::Vietnamese: return true;
  default: return false;
  }
}

std::string LocalizationPathUI::Path(std::string_view pattern, framework::Language language) {
  const std::string name = framework::LanguageName(HasPictures(language) ? language : framework::Language::English);
  std::string path(pattern);
  constexpr std::string_view kSlot = "{0}";
  // The search resumes after the inserted name, so inserted text is never scanned again. With a
  // seven-letter name, a slot found at 2 is replaced and the next search starts at 9.
  for (std::size_t at = path.find(kSlot); at != std::string::npos; at = path.find(kSlot, at + name.size()))
    path.replace(at, kSlot.size(), name);
  return path;
}

void ImageExtension::SetNativeCenter(engine::ui::Image* image, std::string_view pathSprite) {
  if (!image) return;
  // Shared with every other image of that picture, and warned about when there is none.
  image->SetSprite(engine::LoadSpriteRef(pathSprite));
  // The native size comes from the sprite, so the sprite must be set before this.
  image->SetNativeSize();
  if (engine::ui::RectTransform* rect = image->GetRectTransform()) {
    rect->SetAnchorMin({0.5f, 0.5f});
    rect->SetAnchorMax({0.5f, 0.5f});
    rect->SetAnchoredPosition({0, 0});
  }
  image->GetTransform()->SetLocalScale(engine::Vec3::One());
}

void ImageExtension::SetAlpha(engine::ui::Image* image, float alpha) {
  if (!image) return;
  engine::Color color = image->GetColor();
  color.a = alpha;
  image->SetColor(color);
}

} // namespace screens
