// The phone chat on the shipped templates, answered with real fingers on its reply buttons:
// the keys in order, the typing dots, the end, a chat with nothing to say, a chat used again,
// and "Prefab@" messages kept inside the assets.
#include "level/mechanics/chat/Chat.h"

#include <map>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/ui/RectTransform.h"
#include "framework/localization/ILocalizationService.h"
#include "level/fixtures/MechanicStage.h"
#include "level/mechanics/chat/ChatTextView.h"
#include "level/mechanics/chat/ChatView.h"

namespace {

using level::mechanics::ChatTextView;
using level::mechanics::ChatView;
using Side = ChatView::Side;
using Texts = std::vector<std::string>;

// Every key reads as itself unless told otherwise.
class EchoLocalization final : public framework::ILocalizationService {
public:
  framework::Language CurrentLanguage() const override { return framework::Language::English; }
  void Register(framework::ILocalizable&) override {}
  void Unregister(framework::ILocalizable&) override {}
  void SetLanguage(framework::Language) override {}
  bool SupportLanguage(framework::Language) const override { return true; }
  void ApplyCurrentLanguage() override {}
  std::string GetLocalizedString(std::string_view id) const override {
    auto found = texts.find(std::string(id));
    return found == texts.end() ? std::string(id) : found->second;
  }
  std::string GetLocalizedString(std::string_view id, const std::vector<framework::FormatArg>&) const override {
    return GetLocalizedString(id);
  }
  void ClearListeners() override {}
  std::vector<framework::Language> GetSystemLanguages() const override { return {}; }

  std::map<std::string, std::string> texts;
};

// Puts the phone on the shared stage with its localization in place first, so text looked up from
// then on goes through the echo service.
class ChatStage : public mechanicstage::MechanicStage {
public:
  ChatStage() {
    Build();
    framework::ServiceLocator::Register<framework::ILocalizationService>(localization);
    phone = Actor("Phone", "Chat");
  }
  ~ChatStage() { TearDownStage(); }

  ChatView* View() const { return phone->SceneObject()->GetComponentInChildren<ChatView>(true); }
  // Reads the list as the player sees it. An entry without a text bubble is given by its object
  // name, which is how a prefab message shows up here.
  Texts Messages() const {
    Texts out;
    for (engine::GameObject* message : View()->Messages()) {
      auto* bubble = message->GetComponent<ChatTextView>();
      out.push_back(bubble && bubble->Content() ? bubble->Content()->GetText() : message->Name());
    }
    return out;
  }
  // Taps the middle of a reply button. Corners 0 and 2 lie diagonally opposite, so corners (100,
  // 200) and (300, 260) give the point (200, 230). Down and up land on the same spot, which makes
  // a click and not a drag.
  void Press(Side side) {
    const auto corners =
        View()->ReplyButton(side)->Owner()->GetComponent<engine::ui::RectTransform>()->GetWorldCorners();
    const engine::Vec2 centre((corners[0].x + corners[2].x) / 2, (corners[0].y + corners[2].y) / 2);
    DownScreen(centre);
    UpScreen(centre);
  }
  // Adding a half rounds to the nearest frame: 0.2 s gives 12 frames and 0.7 s gives 42. Plain
  // truncation could lose a frame when the float product falls just below a whole number.
  void Seconds(float seconds) { Frames(static_cast<int>(seconds * 60.0f + 0.5f)); }

  std::shared_ptr<EchoLocalization> localization = std::make_shared<EchoLocalization>();
  std::shared_ptr<level::IActor> phone;
};

// The last part of the key becomes the header. The whole key sits inside the message ids: the
// partner's end in the exchange number, the player's in the exchange number and then 0 for left or
// 1 for right.
const std::string kKey = "Chat_Hero_Mom";

TEST(ChatTest, TwoExchangesShowTheKeysInOrderAndCompleteAfterTheLastReply) {
  ChatStage s;
  auto chat = s.factory->Chat("Phone", kKey, 1000, 2, 2);
  auto run = chat->Execute();
  EXPECT_EQ(s.View()->Header()->GetText(), "Mom");
  EXPECT_FALSE(s.View()->RepliesShown());
  // The partner types for a second: one to four dots and round again.
  Texts dots;
  // Samples fall at 0, 0.2, 0.4, 0.6 and 0.8 s, so the fifth catches the count wrapping from four
  // dots back to one.
  for (int step = 0; step < 5; ++step) {
    dots.push_back(s.Messages().back());
    s.Seconds(0.2f);
  }
  EXPECT_EQ(dots, (Texts{".", "..", "...", "....", "."}));
  // The loop has used 60 frames, the partner's full 1000 ms. These two let that wait end and the
  // message take the place of the dots.
  s.Frames(2);
  EXPECT_EQ(s.Messages(), (Texts{"PartnerRequest_Chat_Hero_Mom_0", "."})) << "the player types next";
  EXPECT_FALSE(s.View()->RepliesShown());
  // The player's own typing is much shorter than the partner's second: 15 more frames are enough
  // to bring up the replies.
  s.Seconds(0.25f);
  ASSERT_TRUE(s.View()->RepliesShown());
  EXPECT_EQ(s.View()->ButtonText(Side::Left), "YouResponse_Chat_Hero_Mom_00");
  EXPECT_EQ(s.View()->ButtonText(Side::Right), "YouResponse_Chat_Hero_Mom_01");
  s.Press(Side::Right);
  EXPECT_FALSE(s.View()->RepliesShown());
  // Ninety frames cover the partner's second message, its full second of typing, and the player's
  // shorter typing after it.
  s.Seconds(1.5f);
  EXPECT_EQ(s.View()->ButtonText(Side::Left), "YouResponse_Chat_Hero_Mom_10");
  s.Press(Side::Left);
  s.Frames(2);
  EXPECT_TRUE(run.IsCompletedSuccessfully());
  // The dots are gone and just the chosen replies remain: right in exchange 0 ends in 01, left in
  // exchange 1 ends in 10.
  EXPECT_EQ(s.Messages(), (Texts{"PartnerRequest_Chat_Hero_Mom_0", "YouResponse_Chat_Hero_Mom_01",
                                 "PartnerRequest_Chat_Hero_Mom_1", "YouResponse_Chat_Hero_Mom_10"}));
  EXPECT_FALSE(s.View()->RepliesShown());
}

TEST(ChatTest, AChatThatCannotStartLogsItsFailureAndWaitsForAParentsCancel) {
  struct Case {
    const char* name;
    const char* key;
    int partner;
    int replies;
  };
  // Each row breaks one condition: a count of zero on either side, a key with one speaker too few,
  // or a second speaker the chat does not know.
  const Case cases[] = {
      {"no replies", "Chat_Hero_Mom", 2, 0},
      {"no partner messages", "Chat_Hero_Mom", 0, 2},
      {"one speaker", "Chat_Hero", 1, 1},
      {"an unknown speaker", "Chat_Hero_Nobody", 1, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ChatStage s;
    auto chat = s.factory->Chat("Phone", c.key, 200, c.partner, c.replies);
    auto run = chat->Execute();
    // Far longer than the 200 ms of typing, so a chat that had started would be showing its
    // replies by now. The run stays pending instead of faulting, and ends through the cancel
    // below.
    s.Seconds(1.0f);
    EXPECT_FALSE(chat->Failure().empty());
    EXPECT_FALSE(run.IsDone());
    EXPECT_FALSE(s.View()->RepliesShown());
    chat->Cancel();
    s.Frames(1);
    EXPECT_TRUE(run.IsCanceled());
  }
}

TEST(ChatTest, AChatUsedAgainAnswersEachPressOnce) {
  ChatStage s;
  auto first = s.factory->Chat("Phone", kKey, 200, 1, 1);
  auto firstRun = first->Execute();
  s.Seconds(0.7f);
  s.Press(Side::Left);
  ASSERT_TRUE(firstRun.IsDone());
  auto second = s.factory->Chat("Phone", kKey, 200, 2, 2);
  auto secondRun = second->Execute();
  s.Seconds(0.7f);
  s.Press(Side::Left);
  s.Seconds(0.7f);
  // One reply bubble for the press: the first chat's handler is gone.
  const Texts messages = s.Messages();
  // Both chats write the same id into the one list: one bubble from the first run and one from the
  // second. A handler left over from the first chat would add a third.
  EXPECT_EQ(std::count(messages.begin(), messages.end(), "YouResponse_Chat_Hero_Mom_00"), 2);
  EXPECT_TRUE(s.View()->RepliesShown()) << "the second exchange waits for its reply";
}

TEST(ChatTest, APrefabMessageShowsThatTemplateOnlyFromInsideTheAssets) {
  struct Case {
    const char* text;
    const char* path;
  };
  // The marker may follow other text. Parent steps, absolute paths, drive letters, a missing path
  // and a missing marker give an empty path.
  const Case cases[] = {
      {"Prefab@Prefabs/Props/Ball", "Prefabs/Props/Ball"},
      {"Look: Prefab@Prefabs/Props/Ball", "Prefabs/Props/Ball"},
      {"Prefab@../secret", ""},
      {"Prefab@Prefabs/../../secret", ""},
      {"Prefab@/etc/passwd", ""},
      {"Prefab@C:\\Windows\\win.ini", ""},
      {"Prefab@", ""},
      {"no marker", ""},
  };
  for (const Case& c : cases)
    EXPECT_EQ(ChatTextView::PrefabPath(c.text), c.path) << c.text;

  ChatStage s;
  s.localization->texts["PartnerRequest_Chat_Hero_Mom_0"] = "Prefab@Prefabs/Props/Ball";
  auto run = s.factory->Chat("Phone", kKey, 200, 1, 1)->Execute();
  // Eighteen frames outlast the 200 ms of typing, so the message has replaced the dots.
  s.Seconds(0.3f);
  const Texts messages = s.Messages();
  ASSERT_GE(messages.size(), 1u);
  EXPECT_EQ(messages.front(), "Ball") << "the ball is in the list instead of the bubble";
}

} // namespace
