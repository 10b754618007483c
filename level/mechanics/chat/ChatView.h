#pragma once

#include <functional>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "engine/templates/Template.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "level/mechanics/MechanicsNamespace.h"
#include "level/mechanics/chat/ChatTextView.h"

namespace level::mechanics {

// A phone chat: a header with the partner's portrait and name, a list of bubbles kept
// scrolled to its newest, and two reply buttons.
class ChatView : public engine::Component {
public:
  static constexpr const char* kPartnerTemplate = "Objects/Chat/ChatTextPartner";
  static constexpr const char* kYouTemplate = "Objects/Chat/ChatTextYou";
  static constexpr float kSpacing = 16.0f;

  enum class Side { Left, Right };

  // Registers "ChatView" (fields "icon", "idText", "textButtonLeftText",
  // "textButtonRightText", "mainContent", "btnLeft", "btnRight" (paths), "partnerPrefab",
  // "youPrefab" (template paths)).
  static void Register();

  // A new bubble at the end of the list: the partner's for "Partner", the player's otherwise.
  ChatTextView* GetChatView(const std::string& type);
  void LoadIconText(const std::string& iconPath, const std::string& text);
  void LoadButtonReply(const std::string& left, const std::string& right);
  void ToggleButtonReply(bool show);
  // Lays the bubbles out top to bottom and scrolls so the newest shows.
  void Refresh();
  // The one reply handler: a new one replaces the last, so a chat used again answers once.
  void SetReplyHandler(std::function<void(Side)> handler);

  std::string ButtonText(Side side) const;
  bool RepliesShown() const;
  engine::ui::Text* Header() const { return TextOf(idText_); }
  engine::ui::Button* ReplyButton(Side side) const;
  // The bubbles and shown templates in the list, oldest first.
  std::vector<engine::GameObject*> Messages() const;

protected:
  void Awake() override;

private:
  static engine::ui::Text* TextOf(const engine::Ref<engine::GameObject>& object);

  engine::Ref<engine::GameObject> icon_;
  engine::Ref<engine::GameObject> idText_;
  engine::Ref<engine::GameObject> textButtonLeftText_;
  engine::Ref<engine::GameObject> textButtonRightText_;
  engine::Ref<engine::GameObject> mainContent_;
  engine::Ref<engine::GameObject> btnLeft_;
  engine::Ref<engine::GameObject> btnRight_;
  std::string partnerPath_;
  std::string youPath_;
  engine::TemplateRef partnerPrefab_;
  engine::TemplateRef youPrefab_;
  std::function<void(Side)> replyHandler_;
  engine::Subscription leftClick_;
  engine::Subscription rightClick_;
};

} // namespace level::mechanics
