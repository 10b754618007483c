#pragma once

// Comparisons of points and rotations that allow for float rounding, with the values in
// the failure message.

#include <cmath>

#include <gtest/gtest.h>

#include "engine/core/Math.h"

namespace testsupport {

// Each coordinate within `tolerance` of the expected one.
inline void ExpectNear(engine::Vec3 actual, engine::Vec3 expected, float tolerance = 1e-4f) {
  EXPECT_NEAR(actual.x, expected.x, tolerance);
  EXPECT_NEAR(actual.y, expected.y, tolerance);
  EXPECT_NEAR(actual.z, expected.z, tolerance);
}

// Within `tolerance` of the expected point.
inline ::testing::AssertionResult Near(engine::Vec3 actual, engine::Vec3 expected, float tolerance = 1e-3f) {
  if (engine::Vec3::Distance(actual, expected) <= tolerance) return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure() << "(" << actual.x << ", " << actual.y << ", " << actual.z << ") is not ("
                                       << expected.x << ", " << expected.y << ", " << expected.z << ")";
}

// q and -q are the same rotation.
inline ::testing::AssertionResult SameRotation(const engine::Quat& actual, const engine::Quat& expected) {
  if (std::fabs(engine::Quat::Dot(actual.Normalized(), expected.Normalized())) > 1.0f - 1e-5f) {
    return ::testing::AssertionSuccess();
  }
  engine::Vec3 a = actual.EulerAngles(), e = expected.EulerAngles();
  return ::testing::AssertionFailure() << "euler (" << a.x << ", " << a.y << ", " << a.z << ") is not (" << e.x << ", "
                                       << e.y << ", " << e.z << ")";
}

} // namespace testsupport
