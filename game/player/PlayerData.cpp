/*
 * Gives a new player state one clock reading for both of its times.
 */
#include "game/player/PlayerData.h"

namespace game {

// FirstOpenTime must stay declared before LastTimePlayGame, which copies it.
PlayerData::PlayerData() : FirstOpenTime(engine::Clock::UtcNow()), LastTimePlayGame(FirstOpenTime) {}

} // namespace game
