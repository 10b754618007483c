/*
 * Runs a phone chat: a header, a list of bubbles made from two templates, and two reply buttons.
 * Awake loads the templates, GetChatView adds a bubble to the list, and Refresh then places the
 * active children and scrolls. Refresh is not called from GetChatView, so a caller has to run it
 * once a bubble has its size. Scene parts are held as references that may be empty or dead, so the
 * methods look each one up again and skip whatever is missing.
 */
#include "level/mechanics/chat/ChatView.h"

#include <utility>

#include "engine/core/Transform.h"
#include "engine/templates/ComponentRegistry.h"
#include "engine/templates/Templates.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "level/mechanics/chat/ChatParts.h"

namespace level::mechanics {

void ChatView::Register() {
  engine::RegisterComponent<ChatView>("ChatView", [](ChatView& view, engine::ComponentFields& f) {
    (void)f.Read("icon", view.icon_);
    (void)f.Read("idText", view.idText_);
    (void)f.Read("textButtonLeftText", view.textButtonLeftText_);
    (void)f.Read("textButtonRightText", view.textButtonRightText_);
    (void)f.Read("mainContent", view.mainContent_);
    (void)f.Read("btnLeft", view.btnLeft_);
    (void)f.Read("btnRight", view.btnRight_);
    (void)f.Read("partnerPrefab", view.partnerPath_);
    (void)f.Read("youPrefab", view.youPath_);
  });
}

// GetChatView relies on the templates loaded here. A path read from the component's fields wins
// over the built-in one, separately for each side.
void ChatView::Awake() {
  partnerPrefab_ = engine::Templates::Load(partnerPath_.empty() ? kPartnerTemplate : partnerPath_);
  youPrefab_ = engine::Templates::Load(youPath_.empty() ? kYouTemplate : youPath_);
}

engine::ui::Text* ChatView::TextOf(const engine::Ref<engine::GameObject>& object) {
  return PartComponent<engine::ui::Text>(object);
}

// The comparison is exact, so "partner" in lower case gives the player's bubble. The result is
// null when the template or the list is missing, and also when the new object holds no
// ChatTextView.
ChatTextView* ChatView::GetChatView(const std::string& type) {
  const engine::TemplateRef& templ = type == "Partner" ? partnerPrefab_ : youPrefab_;
  engine::GameObject* content = mainContent_.Get();
  if (!templ || content == nullptr) return nullptr;
  engine::GameObject* bubble = engine::Templates::Instantiate(templ, content->GetTransform());
  return bubble ? bubble->GetComponentInChildren<ChatTextView>(true) : nullptr;
}

void ChatView::LoadIconText(const std::string& iconPath, const std::string& text) {
  auto* image = PartComponent<engine::ui::Image>(icon_);
  // The portrait is centred only after its sprite was shown; the header text below is set either
  // way.
  if (image && ShowSpriteAt(*image, iconPath)) {
    if (auto* rect = image->GetRectTransform()) {
      rect->SetAnchorMin({0.5f, 0.5f});
      rect->SetAnchorMax({0.5f, 0.5f});
      rect->SetAnchoredPosition({0, 0});
    }
  }
  if (engine::ui::Text* header = TextOf(idText_)) header->SetText(text);
}

void ChatView::LoadButtonReply(const std::string& left, const std::string& right) {
  if (engine::ui::Text* text = TextOf(textButtonLeftText_)) text->SetText(left);
  if (engine::ui::Text* text = TextOf(textButtonRightText_)) text->SetText(right);
}

// Switches each label's parent object, which hides the whole reply and not just its text.
// RepliesShown reads the same parent, but only the left one.
void ChatView::ToggleButtonReply(bool show) {
  for (const auto* label : {&textButtonLeftText_, &textButtonRightText_}) {
    engine::GameObject* object = label->Get();
    engine::Transform* parent = object ? object->GetTransform()->Parent() : nullptr;
    if (parent) parent->Owner()->SetActive(show);
  }
}

bool ChatView::RepliesShown() const {
  engine::GameObject* object = textButtonLeftText_.Get();
  engine::Transform* parent = object ? object->GetTransform()->Parent() : nullptr;
  return parent && parent->Owner()->ActiveSelf();
}

std::string ChatView::ButtonText(Side side) const {
  engine::ui::Text* text = TextOf(side == Side::Left ? textButtonLeftText_ : textButtonRightText_);
  return text ? text->GetText() : "";
}

engine::ui::Button* ChatView::ReplyButton(Side side) const {
  engine::GameObject* object = (side == Side::Left ? btnLeft_ : btnRight_).Get();
  return object ? object->GetComponent<engine::ui::Button>() : nullptr;
}

// The buttons call whatever replyHandler_ holds at the time of the click. Assigning a new
// subscription over the stored one replaces the earlier one, and a missing button drops it.
void ChatView::SetReplyHandler(std::function<void(Side)> handler) {
  replyHandler_ = std::move(handler);
  // The callbacks hold a reference and not a bare pointer, so a click after the view is gone finds
  // null and does nothing.
  engine::Ref<ChatView> self(this);
  for (Side side : {Side::Left, Side::Right}) {
    engine::ui::Button* button = ReplyButton(side);
    engine::Subscription& click = side == Side::Left ? leftClick_ : rightClick_;
    if (button == nullptr) {
      click = {};
      continue;
    }
    click = button->onClick.Subscribe([self, side] {
      ChatView* view = self.Get();
      if (view && view->replyHandler_) view->replyHandler_(side);
    });
  }
}

// Children are read in list order, and inactive ones are left out, so Refresh leaves no gap for
// them.
std::vector<engine::GameObject*> ChatView::Messages() const {
  std::vector<engine::GameObject*> out;
  engine::GameObject* content = mainContent_.Get();
  if (content == nullptr) return out;
  engine::Transform* transform = content->GetTransform();
  for (std::size_t i = 0; i < transform->ChildCount(); ++i) {
    engine::GameObject* child = transform->GetChild(i)->Owner();
    if (child->ActiveSelf()) out.push_back(child);
  }
  return out;
}

void ChatView::Refresh() {
  engine::ui::RectTransform* content = PartComponent<engine::ui::RectTransform>(mainContent_);
  if (content == nullptr) return;
  // Top to bottom from the list's top edge; the list moves up once it overflows its parent.
  float y = -kSpacing;
  for (engine::GameObject* message : Messages()) {
    engine::ui::RectTransform* rect = PartComponent<engine::ui::RectTransform>(message);
    if (rect == nullptr) continue;
    rect->SetAnchorMin({0.5f, 1});
    rect->SetAnchorMax({0.5f, 1});
    rect->SetPivot({0.5f, 1});
    rect->SetAnchoredPosition({rect->AnchoredPosition().x, y});
    y -= rect->Rect().height + kSpacing;
  }
  engine::ui::RectTransform* viewport = content->ParentRect();
  // After the loop -y is the full height with spacing at both ends. Two bubbles of 50 give 16 + 66
  // + 66 = 148; in a parent 100 high the list moves up by 48, and in one 200 high it stays at 0.
  const float overflow = viewport ? -y - viewport->Rect().height : 0.0f;
  content->SetAnchoredPosition({content->AnchoredPosition().x, overflow > 0 ? overflow : 0.0f});
}

} // namespace level::mechanics
