#pragma once

#include <string>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "level/mechanics/MechanicsNamespace.h"

namespace level::mechanics {

// One chat bubble: a portrait, the text, and a background sized to the text within the width
// the list leaves it. A text holding "Prefab@" followed by a template path under the assets
// shows that template in the list instead of a bubble.
class ChatTextView : public engine::Component {
public:
  static constexpr const char* kPrefabMarker = "Prefab@";
  static constexpr float kMinHeight = 50.0f;

  // Registers "ChatTextView" (fields "icon", "content", "mask", "background" (paths),
  // "paddingLeft", "marginTextTop", "marginTextBottom", "marginTextLeft", "marginTextRight").
  static void Register();

  void Load(const std::string& iconPath, const std::string& content);
  // Sizes the background and the text to the text, at most as wide as the list allows.
  void AutoSize();

  // The template path a "Prefab@" text names, or empty when it names none that may be shown:
  // only the part after the marker counts, and it must stay inside the assets.
  static std::string PrefabPath(const std::string& content);

  engine::ui::Text* Content() const { return TextOf(content_); }
  engine::ui::Image* Icon() const;
  engine::ui::Image* Background() const;
  // What a "Prefab@" text showed, while it lives.
  engine::GameObject* Shown() const { return shown_.Get(); }

private:
  static engine::ui::Text* TextOf(const engine::Ref<engine::GameObject>& object);

  float paddingLeft_ = 100;
  float marginTextTop_ = 20;
  float marginTextBottom_ = 20;
  float marginTextLeft_ = 45;
  float marginTextRight_ = 45;
  engine::Ref<engine::GameObject> icon_;
  engine::Ref<engine::GameObject> content_;
  engine::Ref<engine::GameObject> mask_;
  engine::Ref<engine::GameObject> background_;
  engine::Ref<engine::GameObject> shown_;
};

} // namespace level::mechanics
