#pragma once

#include <gtest/gtest.h>

#include "engine/core/Clock.h"

namespace testsupport {

// The moment an ISO-8601 UTC text names; a text that names none fails the test.
inline engine::UtcTime At(const char* iso) {
  auto time = engine::Clock::ParseIso8601(iso);
  EXPECT_TRUE(time) << iso;
  return time.value_or(engine::UtcTime{});
}

} // namespace testsupport
