/*
 * Turns the off-to-on change of a transition's done flag into one EndTransition call; starting
 * clears the flag, so a reused instance can end again.
 */
#include "framework/transitions/BaseSceneTransition.h"

#include "engine/core/SceneManager.h"

namespace framework {

BaseSceneTransition::BaseSceneTransition() = default;
BaseSceneTransition::~BaseSceneTransition() = default;

void BaseSceneTransition::StartTransition() {
  isDone_ = false;
  engine::DontDestroyOnLoad(Owner());
}

void BaseSceneTransition::SetDone(bool done) {
  const bool turnsOn = done && !isDone_;
  isDone_ = done;
  if (turnsOn) EndTransition();
}

} // namespace framework
