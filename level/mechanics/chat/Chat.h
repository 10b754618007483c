#pragma once

#include <cstdint>
#include <deque>
#include <memory>
#include <string>

#include "engine/async/CancellationToken.h"
#include "engine/core/Object.h"
#include "game/data/SheetRecords.h"
#include "level/mechanics/MechanicsNamespace.h"
#include "level/mechanics/chat/ChatView.h"
#include "level/runtime/commands/BaseCommand.h"
#include "level/runtime/world/World.h"

namespace level::mechanics {

// A phone conversation: the partner types (dots for `responseDotMs`), sends message i (key
// "PartnerRequest_<localizeId>_<i>"), and the player answers with one of two replies
// ("YouResponse_<localizeId>_<i><0 or 1>") on the reply buttons; exchange after exchange
// until either list runs out, when the chat completes. `localizeId` reads
// "<anything>_<player row>_<partner row>": the two actor rows give the portraits, and the
// partner's row id is the header. A plain command: only a parent's cancel stops it.
//
// A set-up that fails (a bad id, a missing row or actor, a first exchange with nothing to
// say) is logged and the chat waits without reply buttons until it is cancelled.
class Chat : public BaseCommand {
  KELVRA_COMMAND(Chat)

public:
  static constexpr int kDotStepMs = 200;
  static constexpr int kYouDotMs = 100;

  // `sheet` answers rows by id; the factory hands it over.
  using RowLookup = std::function<std::shared_ptr<const game::ActorData>(const std::string&)>;

  Chat(std::string chatId, level::WorldRef world, std::string localizeId, std::int32_t responseDotMs,
       RowLookup sheetActor, std::int32_t countPartnerRequest, std::int32_t countYouResponse);
  void Cancel() noexcept override;

  // The reply on that button, as a press gives it.
  void LoadResponse(ChatView::Side button);

  bool Complete() const { return complete_; }
  // Set when the set-up failed.
  const std::string& Failure() const { return failure_; }

protected:
  engine::Task<void> OnExecute() override;
  engine::Task<void> OnUndo() override { co_return; }

private:
  engine::Task<void> LoadRequestAndAnswer(std::shared_ptr<Chat> self);
  engine::Task<void> Dots(engine::Ref<ChatTextView> bubble, std::string iconPath, int waitMs);
  engine::Task<void> SetUp(std::shared_ptr<Chat> self);
  static std::string Take(std::deque<std::string>& queue, const char* what);

  std::string chatId_;
  level::WorldRef world_;
  std::string localizeId_;
  std::int32_t responseDotMs_;
  RowLookup sheetActor_;
  bool complete_ = false;
  std::int32_t countYouResponse_;
  std::int32_t countPartnerRequest_;
  engine::Ref<ChatView> chatView_;
  std::string iconPartner_;
  std::string iconPath_;
  std::deque<std::string> contentsPartnerRequest_;
  std::deque<std::string> contentsYouResponse_;
  engine::Ref<ChatTextView> ctvYouCurrent_;
  engine::CancellationTokenSource cancelSource_;
  std::string failure_;
};

} // namespace level::mechanics
