#pragma once

#include <memory>

namespace framework {

// What the engine's asynchronous operations report while they run.
class IAsyncOperation {
public:
  virtual ~IAsyncOperation() = default;
  virtual float Progress() const = 0;
  virtual bool IsDone() const = 0;
};

// One engine asynchronous operation seen as a loading step: its progress shifted up by
// 0.1, and its done flag.
class LoadingSceneOperation {
public:
  explicit LoadingSceneOperation(std::shared_ptr<const IAsyncOperation> asyncOperation);

  // Wraps an empty operation, which has made no progress and has nothing to wait for.
  static const LoadingSceneOperation& NullOperation();

  float Progress() const;
  bool IsDone() const;

private:
  std::shared_ptr<const IAsyncOperation> asyncOperation_;
};

} // namespace framework
