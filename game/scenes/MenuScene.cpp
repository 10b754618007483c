/*
 * Lets the base do its entry work, then drops the boot record.
 */
#include "game/scenes/MenuScene.h"

#include "game/scenes/BootScene.h"

namespace game {

void MenuScene::OnEnter() {
  BaseSceneController<GameContext>::OnEnter();
  Context()->ShortTermMemory().CheckAndForget<BootSceneMem>();
}

} // namespace game
