/*
 * Creates Chat commands for level scripts and registers the factory method. The speakers' rows are
 * copied out of the sheet into a lookup that the chat owns.
 */
#include <map>
#include <memory>
#include <string>

#include "level/mechanics/PuzzleMechanics.h"
#include "level/mechanics/chat/Chat.h"
#include "level/runtime/factory/CommandFactory.h"

namespace level {

std::shared_ptr<mechanics::Chat> CommandFactory::Chat(const std::string& chatId, const std::string& localizeId,
                                                      std::int32_t responseDotMs, std::int32_t countPartnerRequest,
                                                      std::int32_t countYouResponse) const {
  // The speakers' rows are read now, while the sheet is at hand: the chat may outlive it.
  std::map<std::string, std::shared_ptr<const game::ActorData>> rows;
  std::size_t from = 0;
  // Walks at most three parts: "talk_5_9" skips "talk" and looks up "5" and "9". The `<=` lets a
  // trailing underscore yield an empty last part.
  for (int index = 0; index < 3 && from <= localizeId.size(); ++index) {
    const std::size_t at = localizeId.find('_', from);
    const std::string part = localizeId.substr(from, at == std::string::npos ? std::string::npos : at - from);
    // The second part is the player's row, the third the partner's.
    if (index > 0) {
      // A missing row is not an error here; the lookup returns null for it and Chat's set-up fails
      // with a message.
      if (auto row = context_.ActorRepo().Get(part)) rows.emplace(part, row);
    }
    if (at == std::string::npos) break;
    from = at + 1;
  }
  // The map moves into the lambda, so the rows live as long as the chat's lookup.
  auto lookup = [rows = std::move(rows)](const std::string& id) -> std::shared_ptr<const game::ActorData> {
    auto found = rows.find(id);
    return found == rows.end() ? nullptr : found->second;
  };
  return commands::MakeCommand<mechanics::Chat>(chatId, world_, localizeId, responseDotMs, std::move(lookup),
                                                countPartnerRequest, countYouResponse);
}

} // namespace level

namespace level::mechanics {

void BindChat(FactoryClass& factory) {
  // No methods of its own are bound, so scripts use what BaseCommand offers.
  engine::script::Class<Chat>("Chat").Base<BaseCommand>();
  factory.Method("Chat", &CommandFactory::Chat);
}

} // namespace level::mechanics
