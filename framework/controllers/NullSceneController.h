#pragma once

#include <vector>

#include "framework/controllers/ISceneController.h"

namespace framework {

// The controller of no scene: never initialized or entered, every call does nothing.
// Stands in while the real controller's scene is being replaced.
class NullSceneController final : public ISceneController {
public:
  static NullSceneController& Instance();

  bool IsInitialized() const override { return false; }
  bool IsEnter() const override { return false; }
  void Initialize(BaseContext&) override {}
  void RequestAssets() override {}
  void Enter() override {}
  void Exit(bool) override {}
  void Execute() override {}
  void Focus() override {}
  void Unfocus() override {}
  void InitializeUI() {}
  // No loading progress to report.
  const std::vector<float>& ProgressValues() const { return progressValues_; }

private:
  std::vector<float> progressValues_;
};

} // namespace framework
