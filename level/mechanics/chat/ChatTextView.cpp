/*
 * Shows one chat message, either as text in a bubble fitted to it or as a pooled template in the
 * bubble's place. Load decides by looking for the prefab marker. For text it fills the visible
 * text and a hidden-purpose twin, the mask, then AutoSize measures the mask and resizes the
 * bubble. For a template it checks the path with PrefabPath, spawns the object next to the bubble
 * and deactivates the bubble.
 */
#include "level/mechanics/chat/ChatTextView.h"

#include <algorithm>

#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/templates/ComponentRegistry.h"
#include "engine/templates/Templates.h"
#include "engine/ui/RectTransform.h"
#include "framework/ServiceLocator.h"
#include "framework/pool/IPoolService.h"
#include "level/mechanics/chat/ChatParts.h"

namespace level::mechanics {
namespace {

using Axis = engine::ui::RectTransform::Axis;

} // namespace

void ChatTextView::Register() {
  // Read results are dropped on purpose: a field the template leaves out is no error, and the
  // users of these parts check for null.
  engine::RegisterComponent<ChatTextView>("ChatTextView", [](ChatTextView& view, engine::ComponentFields& f) {
    (void)f.Read("icon", view.icon_);
    (void)f.Read("content", view.content_);
    (void)f.Read("mask", view.mask_);
    (void)f.Read("background", view.background_);
    (void)f.Read("paddingLeft", view.paddingLeft_);
    (void)f.Read("marginTextTop", view.marginTextTop_);
    (void)f.Read("marginTextBottom", view.marginTextBottom_);
    (void)f.Read("marginTextLeft", view.marginTextLeft_);
    (void)f.Read("marginTextRight", view.marginTextRight_);
  });
}

engine::ui::Text* ChatTextView::TextOf(const engine::Ref<engine::GameObject>& object) {
  return PartComponent<engine::ui::Text>(object);
}

engine::ui::Image* ChatTextView::Icon() const { return PartComponent<engine::ui::Image>(icon_); }

engine::ui::Image* ChatTextView::Background() const { return PartComponent<engine::ui::Image>(background_); }

// Returns what follows the marker, or an empty string when there is no marker or the path is
// refused.
std::string ChatTextView::PrefabPath(const std::string& content) {
  const std::size_t marker = content.find(kPrefabMarker);
  if (marker == std::string::npos) return {};
  const std::string path = content.substr(marker + std::char_traits<char>::length(kPrefabMarker));
  // Paths are relative to the assets and stay there.
  if (path.empty() || path.front() == '/' || path.find('\\') != std::string::npos ||
      path.find(':') != std::string::npos) {
    return {};
  }
  std::size_t from = 0;
  // The `<=` makes a trailing slash count: "a/" leaves an empty last part and is refused, as are
  // "a//b" and "a/../b".
  while (from <= path.size()) {
    const std::size_t slash = path.find('/', from);
    const std::string part = path.substr(from, slash == std::string::npos ? std::string::npos : slash - from);
    if (part.empty() || part == "." || part == "..") return {};
    if (slash == std::string::npos) break;
    from = slash + 1;
  }
  return path;
}

void ChatTextView::Load(const std::string& iconPath, const std::string& content) {
  if (content.find(kPrefabMarker) != std::string::npos) {
    const std::string path = PrefabPath(content);
    if (path.empty()) {
      // The bubble keeps what it showed before, dots included.
      engine::Log::Error("Chat: the message names no template inside the assets: " + content);
      return;
    }
    auto templ = engine::Templates::Load(path);
    auto pool = framework::ServiceLocator::GetService<framework::IPoolService>();
    if (!templ || !pool) return;
    engine::GameObject* shown = pool->Spawn(templ);
    if (shown == nullptr) return;
    // The new object becomes a sibling of the bubble, so deactivating the bubble below does not
    // hide it.
    shown->GetTransform()->SetParent(GetTransform()->Parent(), false);
    shown->GetTransform()->SetLocalPosition({0, 0, 0});
    shown->GetTransform()->SetLocalScale(engine::Vec3::One());
    shown_ = shown;
    Owner()->SetActive(false);
    return;
  }
  if (engine::ui::Image* icon = Icon()) static_cast<void>(ShowSpriteAt(*icon, iconPath)); // no icon: none shown
  if (engine::ui::Text* text = Content()) text->SetText(content);
  // The mask needs the same text, because AutoSize takes its measurements from it.
  if (engine::ui::Text* mask = TextOf(mask_)) mask->SetText(content);
  // An earlier template message may have deactivated the bubble.
  Owner()->SetActive(true);
  AutoSize();
}

// Does nothing when the mask, text or background is missing. Width is settled first, then height,
// and both go to the background, the text and the bubble itself.
void ChatTextView::AutoSize() {
  engine::ui::Text* mask = TextOf(mask_);
  engine::ui::Text* text = Content();
  engine::ui::RectTransform* background = PartComponent<engine::ui::RectTransform>(background_);
  if (mask == nullptr || text == nullptr || background == nullptr) return;
  // The order is left, top, right, bottom, so margin.x is the left margin and margin.w the bottom
  // one.
  const engine::Vec4 margin{marginTextLeft_, marginTextTop_, marginTextRight_, marginTextBottom_};
  mask->SetMargin(margin);
  text->SetMargin(margin);
  engine::ui::RectTransform* parent =
      PartComponent<engine::ui::RectTransform>(GetTransform()->Parent() ? GetTransform()->Parent()->Owner() : nullptr);
  // A parent 600 wide with a left margin of 20 and padding of 30 leaves 550: a text wanting 700
  // gets 550, one wanting 200 keeps 200. Without a parent rect the preferred width stands.
  const float room = parent ? parent->Rect().width - margin.x - paddingLeft_ : mask->PreferredWidth();
  // The floor of 0 keeps a narrow parent from giving a negative width.
  const float width = std::min(mask->PreferredWidth(), std::max(0.0f, room));
  engine::ui::RectTransform* maskRect = mask->GetRectTransform();
  // Must come before the height is read, since the narrower the mask, the more lines the text
  // wraps to.
  if (maskRect) maskRect->SetSizeWithCurrentAnchors(Axis::Horizontal, width);
  float height = mask->PreferredHeight() + margin.w;
  // A text too short for the minimum keeps the background's current height.
  if (height < kMinHeight) height = background->Rect().height;
  for (engine::ui::RectTransform* rect :
       {background, text->GetRectTransform(), PartComponent<engine::ui::RectTransform>(Owner())}) {
    if (rect == nullptr) continue;
    rect->SetSizeWithCurrentAnchors(Axis::Horizontal, width);
    rect->SetSizeWithCurrentAnchors(Axis::Vertical, height);
  }
}

} // namespace level::mechanics
