/*
 * Builds the full-screen ad panel out of plain UI objects and ties its life to one C++ object.
 * Open creates the root and its canvas, adds the backdrop, title and two buttons through the
 * layout helpers, then subscribes the handlers the caller gave. The object holds the subscriptions
 * along with references to the root and buttons, so dropping the pointer that Open returns
 * silences the clicks and removes the panel.
 */
#include "engine/sdk/ads/AdOverlay.h"

#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Transform.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/GraphicRaycaster.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

namespace engine::sdk {
namespace {

using ui::RectTransform;

// Pins both anchors to one point of the parent, so size is the rect's own size and position is the
// offset of its pivot from that point.
void Place(RectTransform* rect, Vec2 anchor, Vec2 pivot, Vec2 size, Vec2 position) {
  rect->SetAnchorMin(anchor);
  rect->SetAnchorMax(anchor);
  rect->SetPivot(pivot);
  rect->SetSizeDelta(size);
  rect->SetAnchoredPosition(position);
}

// Anchors at opposite corners with no extra size make the rect follow its parent, whatever size
// that has.
void Stretch(RectTransform* rect) {
  rect->SetAnchorMin({0, 0});
  rect->SetAnchorMax({1, 1});
  rect->SetPivot({0.5f, 0.5f});
  rect->SetSizeDelta({0, 0});
  rect->SetAnchoredPosition({0, 0});
}

ui::Text* AddLabel(GameObject* parent, std::string_view name, std::string text, float size) {
  GameObject* object = CreateGameObject(std::string(name), parent->GetTransform());
  auto* label = object->AddComponent<ui::Text>();
  label->SetText(std::move(text));
  label->SetFontSize(size);
  label->SetAlignment(ui::TextAlignment::MiddleCenter);
  // The label covers its whole parent, so as a raycast target it would take the touches meant for
  // the button beneath.
  label->SetRaycastTarget(false);
  Stretch(label->GetRectTransform());
  return label;
}

// The name doubles as the caption: passing WatchName gives an object called Watch that also reads
// Watch.
GameObject* AddButton(GameObject* parent, std::string_view name, Color color, Vec2 anchor, Vec2 pivot, Vec2 size,
                      Vec2 position) {
  GameObject* object = CreateGameObject(std::string(name), parent->GetTransform());
  auto* image = object->AddComponent<ui::Image>();
  image->SetColor(color);
  Place(image->GetRectTransform(), anchor, pivot, size, position);
  object->AddComponent<ui::Button>();
  AddLabel(object, "Label", std::string(name), 40);
  return object;
}

} // namespace

std::unique_ptr<AdOverlay> AdOverlay::Open(std::string_view title, Handlers handlers) {
  GameObject* root = CreateGameObject(std::string(RootName));
  if (!root) {
    Log::Error("The ad overlay needs a scene to be shown in");
    return nullptr;
  }
  DontDestroyOnLoad(root);
  auto* canvas = root->AddComponent<ui::Canvas>();
  canvas->SetSortingOrder(SortingOrder);
  root->AddComponent<ui::GraphicRaycaster>();

  // The backdrop covers the screen and is a raycast target, so no touch reaches the game.
  GameObject* backdrop = CreateGameObject("Backdrop", root->GetTransform());
  auto* shade = backdrop->AddComponent<ui::Image>();
  shade->SetColor({0.04f, 0.04f, 0.07f, 0.94f});
  Stretch(shade->GetRectTransform());
  backdrop->AddComponent<ui::Button>();

  GameObject* heading = CreateGameObject("Title", root->GetTransform());
  auto* text = heading->AddComponent<ui::Text>();
  text->SetText(std::string(title));
  text->SetFontSize(52);
  text->SetAlignment(ui::TextAlignment::MiddleCenter);
  text->SetRaycastTarget(false);
  Place(text->GetRectTransform(), {0.5f, 0.5f}, {0.5f, 0.5f}, {640, 140}, {0, 220});

  GameObject* watch =
      AddButton(root, WatchName, {0.18f, 0.62f, 0.32f, 1}, {0.5f, 0.5f}, {0.5f, 0.5f}, {340, 120}, {0, -120});
  // Anchor and pivot at {1, 1} with an offset of -24 keep the button 24 units inside the top right
  // corner.
  GameObject* close = AddButton(root, CloseName, {0.45f, 0.45f, 0.5f, 1}, {1, 1}, {1, 1}, {180, 90}, {-24, -24});

  std::unique_ptr<AdOverlay> overlay(new AdOverlay());
  overlay->root_ = root;
  overlay->watch_ = watch;
  overlay->close_ = close;
  // Each click runs a copy of its handler: the handler may end the overlay that holds it.
  auto subscribe = [&overlay](GameObject* object, std::function<void()> fn) {
    // An empty handler gets no subscription, since calling an empty std::function throws.
    if (!fn) return;
    overlay->clicks_.push_back(object->GetComponent<ui::Button>()->onClick.Subscribe([fn] { fn(); }));
  };
  subscribe(watch, std::move(handlers.onWatch));
  subscribe(close, std::move(handlers.onClose));
  subscribe(backdrop, std::move(handlers.onClick));
  return overlay;
}

AdOverlay::~AdOverlay() {
  // Subscriptions go first, so no click can reach a handler while the objects are being destroyed.
  clicks_.clear();
  Destroy(root_);
}

} // namespace engine::sdk
