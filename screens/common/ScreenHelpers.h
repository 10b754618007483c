#pragma once

#include <string>
#include <string_view>

#include "engine/core/Component.h"
#include "engine/templates/ComponentFields.h"
#include "engine/ui/Image.h"
#include "framework/localization/Language.h"
#include "framework/utils/MathUtils.h"

namespace screens {

// Keeps its object's world x and y inside the bounds once every frame's updates are done.
class BoundPosition : public engine::Component {
public:
  const framework::Bound2D& Bounds() const { return bounds_; }
  void SetBounds(const framework::Bound2D& bounds) { bounds_ = bounds; }

  // "bounds": {"XLow": .., "XHigh": .., "YLow": .., "YHigh": ..} (world units).
  static void ReadFields(BoundPosition& bound, engine::ComponentFields& fields);

protected:
  void LateUpdate() override;

private:
  framework::Bound2D bounds_;
};

// Marks a point of a screen layout; it does nothing.
class PointView : public engine::Component {};

// The per-language pictures of the buttons; {0} is the language's name.
struct LocalizationPathUI {
  static constexpr std::string_view TapToStart = "Objects/SelectLanguage/UI/{0}/Home/TapToStart";
  static constexpr std::string_view Confirm = "Objects/SelectLanguage/UI/{0}/Home/Confirm";
  static constexpr std::string_view Levels = "Objects/SelectLanguage/UI/{0}/Home/Levels";
  static constexpr std::string_view Skins = "Objects/SelectLanguage/UI/{0}/Home/Skins";
  static constexpr std::string_view ButtonPlay = "Objects/SelectLanguage/UI/{0}/SelectLanguage/ButtonPlay";
  static constexpr std::string_view On = "Objects/SelectLanguage/UI/{0}/Settings/On";
  static constexpr std::string_view Off = "Objects/SelectLanguage/UI/{0}/Settings/Off";
  static constexpr std::string_view NextLevel = "Objects/SelectLanguage/UI/{0}/SkinGallery/NextLevel";
  static constexpr std::string_view Free = "Objects/SelectLanguage/Defeat/{0}/Free";

  // The pattern with the language's name for {0}. Only the game's five languages have
  // pictures; any other language reads as English, so no other text reaches a path.
  static std::string Path(std::string_view pattern, framework::Language language);
  // The game's own languages, by the names their picture folders carry.
  static bool HasPictures(framework::Language language);
};

class ImageExtension {
public:
  // The sprite at `pathSprite` on the image at its native size, centred on its parent
  // with scale 1. A path that holds no sprite leaves the image without one.
  static void SetNativeCenter(engine::ui::Image* image, std::string_view pathSprite);
  // The image's colour with another alpha.
  static void SetAlpha(engine::ui::Image* image, float alpha);
};

} // namespace screens
