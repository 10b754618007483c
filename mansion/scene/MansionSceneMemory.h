#pragma once

#include <optional>
#include <string>
#include <typeindex>
#include <utility>

#include "framework/controllers/ISceneMemory.h"
#include "game/scenes/MenuScene.h"
#include "game/scenes/SceneRoutes.h"

namespace mansion {

// A renter has just been accepted: the mansion scene (after a level) or the menu's
// acceptance screen (at home) shows it moving in.
class AcceptNewRenter : public framework::ISceneMemory {
public:
  AcceptNewRenter(std::string renterId, std::string roomId, std::type_index currentSceneType)
      : currentSceneType_(currentSceneType), renterId_(std::move(renterId)), roomId_(std::move(roomId)) {}

  const std::string& RenterId() const { return renterId_; }
  const std::string& RoomId() const { return roomId_; }
  std::type_index CurrentSceneType() const { return currentSceneType_; }

  // Accepted in the menu.
  bool AtHome() const { return currentSceneType_ == std::type_index(typeid(game::MenuScene)); }
  // Accepted on a level's complete screen, in the gameplay scene.
  bool AtLevelComplete() const {
    const std::optional<std::type_index> gameplay = game::SceneRoutes::Gameplay();
    return gameplay && currentSceneType_ == *gameplay;
  }

private:
  std::type_index currentSceneType_;
  std::string renterId_;
  std::string roomId_;
};

} // namespace mansion
