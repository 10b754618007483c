/*
 * Schedules the object's return to the pool when loading ends, after the base hook.
 */
#include "framework/transitions/NullLoadingScene.h"

#include "framework/transitions/PoolAccess.h"

namespace framework {

void NullLoadingScene::EndLoading() {
  BaseLoadingScene::EndLoading();
  ReturnToPoolLater(engine::Ref<engine::GameObject>(Owner()), 0.1f);
}

} // namespace framework
