/*
 * Plays a scripted conversation as alternating partner messages and player replies. SetUp fills
 * two queues of texts, finds the portraits and the view, and awaits the first exchange.
 * LoadRequestAndAnswer takes one message and two replies from the queues and shows the buttons; a
 * press reaches LoadResponse, which starts the next exchange or sets complete_. OnExecute waits on
 * that flag.
 */
#include "level/mechanics/chat/Chat.h"

#include <stdexcept>
#include <utility>
#include <vector>

#include "engine/async/Awaitables.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/ui/GraphicRaycaster.h"
#include "framework/ServiceLocator.h"
#include "framework/localization/ILocalizationService.h"
#include "level/commands/motion/MotionSupport.h"
#include "level/mechanics/drag/MechanicSupport.h"

namespace level::mechanics {
namespace {

// Keeps empty pieces: "a__b" gives "a", "" and "b", and an empty text gives one empty piece. The
// result therefore has at least one element.
std::vector<std::string> Split(const std::string& text, char separator) {
  std::vector<std::string> parts;
  std::size_t from = 0;
  while (true) {
    const std::size_t at = text.find(separator, from);
    parts.push_back(text.substr(from, at == std::string::npos ? std::string::npos : at - from));
    if (at == std::string::npos) return parts;
    from = at + 1;
  }
}

// Without a localization service the key itself is shown.
std::string Localized(const std::string& key) {
  auto localization = framework::ServiceLocator::GetService<framework::ILocalizationService>();
  return localization ? localization->GetLocalizedString(key) : key;
}

} // namespace

Chat::Chat(std::string chatId, level::WorldRef world, std::string localizeId, std::int32_t responseDotMs,
           RowLookup sheetActor, std::int32_t countPartnerRequest, std::int32_t countYouResponse)
    : chatId_(std::move(chatId)), world_(std::move(world)), localizeId_(std::move(localizeId)),
      responseDotMs_(responseDotMs), sheetActor_(std::move(sheetActor)), countYouResponse_(countYouResponse),
      countPartnerRequest_(countPartnerRequest) {}

// Removes and returns the front text; `what` only words the error thrown on an empty queue.
std::string Chat::Take(std::deque<std::string>& queue, const char* what) {
  if (queue.empty()) throw std::runtime_error(std::string("Chat: no ") + what + " left");
  std::string text = std::move(queue.front());
  queue.pop_front();
  return text;
}

engine::Task<void> Chat::SetUp(std::shared_ptr<Chat> self) {
  auto actor = RequireActor(world_, chatId_);
  // "talk_5_9" gives "talk", "5" and "9": the player is parts[1] and the partner parts[2].
  const std::vector<std::string> parts = Split(localizeId_, '_');
  if (parts.size() < 3) throw std::runtime_error("Chat: " + localizeId_ + " does not name both speakers");
  // Cleared so that running the command again does not add to texts left from before.
  contentsPartnerRequest_.clear();
  contentsYouResponse_.clear();
  for (std::int32_t i = 0; i < countPartnerRequest_; ++i) {
    contentsPartnerRequest_.push_back(Localized("PartnerRequest_" + localizeId_ + "_" + std::to_string(i)));
  }
  for (std::int32_t i = 0; i < countYouResponse_; ++i) {
    // Replies go in as left and right pairs: two responses give keys ending in 00, 01, 10 and 11.
    // LoadRequestAndAnswer relies on this order.
    for (int option = 0; option < 2; ++option) {
      contentsYouResponse_.push_back(
          Localized("YouResponse_" + localizeId_ + "_" + std::to_string(i) + std::to_string(option)));
    }
  }
  auto partner = sheetActor_ ? sheetActor_(parts[2]) : nullptr;
  auto you = sheetActor_ ? sheetActor_(parts[1]) : nullptr;
  if (!partner || !you) throw std::runtime_error("Chat: the sheet has no row for " + parts[1] + " or " + parts[2]);
  iconPartner_ = partner->IconPath();
  iconPath_ = you->IconPath();
  engine::GameObject* object = actor->SceneObject();
  ChatView* view = object ? object->GetComponentInChildren<ChatView>(true) : nullptr;
  if (view == nullptr) throw std::runtime_error("Chat: " + chatId_ + " has no chat view");
  chatView_ = view;
  // A chat shown before may have been left locked.
  if (auto* raycaster = object->GetComponentInChildren<engine::ui::GraphicRaycaster>(true)) {
    raycaster->SetEnabled(true);
  }
  view->LoadIconText(iconPartner_, parts[2]);
  view->ToggleButtonReply(false);
  auto exchange = LoadRequestAndAnswer(self);
  // Awaited here so that an error in the first exchange reaches the catch in OnExecute.
  co_await exchange;
  // The view holds the handler, which must not keep the chat alive.
  std::weak_ptr<Chat> weak = self;
  view->SetReplyHandler([weak](ChatView::Side side) {
    if (auto chat = weak.lock()) chat->LoadResponse(side);
  });
}

engine::Task<void> Chat::OnExecute() {
  auto self = SelfAs<Chat>();
  auto setUp = SetUp(self);
  try {
    co_await setUp;
  } catch (const engine::OperationCanceledException&) {
    // A cancel has to end the run; the handler below would record it as a failed set-up and go on
    // to wait.
    throw;
  } catch (const std::exception& error) {
    failure_ = error.what();
    engine::Log::Error(std::string("Chat ") + chatId_ + ": " + error.what());
  }
  auto wait = engine::WaitForFlag(FlagOf(complete_), cancelSource_.Token());
  co_await wait;
}

// Icon path and bubble are taken by value, as the coroutine outlives its call's arguments. Time
// rounds up to whole steps: 500 ms gives (500 + 199) / 200 = 3 steps, or 600 ms.
engine::Task<void> Chat::Dots(engine::Ref<ChatTextView> bubble, std::string iconPath, int waitMs) {
  // One dot to four and round again, a step every 200 ms, for at least one step.
  const int steps = waitMs <= 0 ? 1 : (waitMs + kDotStepMs - 1) / kDotStepMs;
  for (int step = 0; step < steps; ++step) {
    // Looked up again at each step, because the bubble may be destroyed during the delay.
    ChatTextView* view = bubble.Get();
    if (view == nullptr) co_return;
    view->Load(iconPath, std::string(static_cast<std::size_t>(step % 4 + 1), '.'));
    if (ChatView* chat = chatView_.Get()) chat->Refresh();
    co_await engine::Delay(kDotStepMs);
  }
}

// `self` is held in the coroutine's frame, so the chat lives until the exchange ends even when
// nobody awaits it.
engine::Task<void> Chat::LoadRequestAndAnswer(std::shared_ptr<Chat> self) {
  ChatView* view = chatView_.Get();
  if (view == nullptr) co_return;
  engine::Ref<ChatTextView> partner(view->GetChatView("Partner"));
  if (!partner) throw std::runtime_error("Chat: no partner bubble");
  auto dots = Dots(partner, iconPartner_, responseDotMs_);
  co_await dots;
  // The pointer from before the wait may be stale, so the view is fetched again.
  view = chatView_.Get();
  if (view == nullptr || !partner) co_return;
  // Two separate statements fix the order; as arguments of one call the two takes could run in
  // either order and swap the buttons.
  const std::string left = Take(contentsYouResponse_, "reply");
  const std::string right = Take(contentsYouResponse_, "reply");
  view->LoadButtonReply(left, right);
  partner->Load(iconPartner_, Take(contentsPartnerRequest_, "partner message"));
  view->ToggleButtonReply(false);
  view->Refresh();
  // LoadResponse later replaces the dots in this same bubble with the chosen reply.
  ctvYouCurrent_ = view->GetChatView("You");
  // 100 ms rounds up to one step, so a single dot shows for 200 ms.
  auto youDots = Dots(ctvYouCurrent_, iconPath_, kYouDotMs);
  co_await youDots;
  if (ChatView* live = chatView_.Get()) live->ToggleButtonReply(true);
  (void)self;
}

void Chat::LoadResponse(ChatView::Side button) {
  ChatTextView* you = ctvYouCurrent_.Get();
  ChatView* view = chatView_.Get();
  // Ignores a press made while the buttons are hidden or after the bubble was used.
  if (you == nullptr || view == nullptr || !view->RepliesShown()) return;
  you->Load(iconPath_, view->ButtonText(button));
  view->ToggleButtonReply(false);
  // Until the next exchange sets a new bubble, further presses stop at the guard above.
  ctvYouCurrent_.Reset();
  // Another exchange needs one message and a full pair of replies. With two messages but one pair,
  // the chat ends after the first reply.
  if (!contentsPartnerRequest_.empty() && contentsYouResponse_.size() >= 2) {
    LoadRequestAndAnswer(SelfAs<Chat>()).Forget();
    return;
  }
  view->Refresh();
  view->ToggleButtonReply(false);
  // Releases the wait in OnExecute.
  complete_ = true;
}

void Chat::Cancel() noexcept {
  // The token ends OnExecute's wait; an exchange already started does not watch it.
  BaseCommand::Cancel();
  cancelSource_.Cancel();
}

} // namespace level::mechanics
