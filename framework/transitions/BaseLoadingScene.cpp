/*
 * Keeps a loading screen's object alive across scene loads from Awake on; the start and end hooks
 * do nothing by default.
 */
#include "framework/transitions/BaseLoadingScene.h"

#include "engine/core/SceneManager.h"

namespace framework {

BaseLoadingScene::BaseLoadingScene() = default;
BaseLoadingScene::~BaseLoadingScene() = default;

void BaseLoadingScene::Awake() { engine::DontDestroyOnLoad(Owner()); }

void BaseLoadingScene::StartLoading(BaseContext&) {}

void BaseLoadingScene::EndLoading() {}

} // namespace framework
