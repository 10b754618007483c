/*
 * Hands out the one EmptyState, built on the first call.
 */
#include "framework/state/EmptyState.h"

namespace framework {

EmptyState& EmptyState::NullState() {
  static EmptyState instance;
  return instance;
}

} // namespace framework
