/*
 * Presents an asynchronous operation as a loading step. The constructor replaces a null pointer
 * with an operation that is already done, so Progress and IsDone can call through the pointer
 * without a check.
 */
#include "framework/transitions/LoadingSceneOperation.h"

#include <utility>

namespace framework {

namespace {
class EmptyOperation final : public IAsyncOperation {
public:
  float Progress() const override { return 0; }
  bool IsDone() const override { return true; }
};
} // namespace

LoadingSceneOperation::LoadingSceneOperation(std::shared_ptr<const IAsyncOperation> asyncOperation)
    : asyncOperation_(asyncOperation ? std::move(asyncOperation) : std::make_shared<EmptyOperation>()) {}

const LoadingSceneOperation& LoadingSceneOperation::NullOperation() {
  static const LoadingSceneOperation instance(std::make_shared<EmptyOperation>());
  return instance;
}

// An operation reporting 0.5 gives 0.6 here; the empty one gives 0.1 even though it is done.
float LoadingSceneOperation::Progress() const { return asyncOperation_->Progress() + 0.1f; }

bool LoadingSceneOperation::IsDone() const { return asyncOperation_->IsDone(); }

} // namespace framework
