#pragma once

#include <memory>
#include <vector>

namespace engine {

namespace detail {
struct CancelState {
  bool cancelled = false;
  std::vector<std::shared_ptr<CancelState>> parents; // linked sources
  bool IsCancelled() const;
};
} // namespace detail

// A view of a source's cancel flag. A default token can never be cancelled.
class CancellationToken {
public:
  CancellationToken() = default;
  explicit CancellationToken(std::shared_ptr<detail::CancelState> state) : state_(std::move(state)) {}

  static CancellationToken None() { return {}; }
  bool CanBeCanceled() const { return state_ != nullptr; }
  bool IsCancellationRequested() const { return state_ && state_->IsCancelled(); }
  // Throws OperationCanceledException when cancelled.
  void ThrowIfCancellationRequested() const;

private:
  friend class CancellationTokenSource;
  std::shared_ptr<detail::CancelState> state_;
};

// Cancel only marks the source: a waiting task notices at its next frame step, never
// inside Cancel. Copies share one flag (a shallow copy of a command shares its wait).
class CancellationTokenSource {
public:
  CancellationTokenSource() : state_(std::make_shared<detail::CancelState>()) {}

  // A source that also counts as cancelled when any of `tokens` is.
  static CancellationTokenSource CreateLinked(std::initializer_list<CancellationToken> tokens);

  void Cancel() { state_->cancelled = true; }
  bool IsCancellationRequested() const { return state_->IsCancelled(); }
  CancellationToken Token() const { return CancellationToken(state_); }
  bool SharesStateWith(const CancellationTokenSource& other) const { return state_ == other.state_; }

private:
  std::shared_ptr<detail::CancelState> state_;
};

} // namespace engine
