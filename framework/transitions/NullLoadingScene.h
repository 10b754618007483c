#pragma once

#include "framework/transitions/BaseLoadingScene.h"

namespace framework {

// A loading screen that shows nothing; it goes back to the pool 0.1 s after it ends.
class NullLoadingScene final : public BaseLoadingScene {
public:
  void LoadingProgress(float) override {}
  void EndLoading() override;
};

} // namespace framework
