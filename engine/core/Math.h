/*
 * Defines the small value types the engine computes with: vectors, a quaternion, a colour and a
 * 4x4 matrix, together with scalar helpers for clamping, blending and comparing. The types are
 * plain values without shared state, and their defaults are usable: zero vectors, identity
 * rotation and matrix, opaque white. The blends named Lerp limit t to 0..1 through Clamp01, while
 * the LerpUnclamped ones extrapolate. Equality operators compare components exactly, so computed
 * values need Approximately or a distance instead.
 */
#pragma once

#include <cmath>
#include <limits>

namespace engine {

// 32-bit float maths in the engine's conventions: degrees in the public API,
// left-handed rotations (positive z turns counter-clockwise seen from the camera).
namespace math {
inline constexpr float Pi = 3.14159265358979323846f;
inline constexpr float Deg2Rad = Pi / 180.0f;
inline constexpr float Rad2Deg = 180.0f / Pi;
// The smallest positive float ("float epsilon" in the game's rules).
inline constexpr float Epsilon = std::numeric_limits<float>::denorm_min();

// A clamp that is defined for lo > hi (tests lo first, then hi), unlike std::clamp.
inline float Clamp(float value, float lo, float hi) {
  // The order of the tests decides reversed bounds: with lo = 10 and hi = 0, a value of 5 returns
  // 10 and a value of 12 returns 0.
  if (value < lo) return lo;
  if (value > hi) return hi;
  // NaN fails both tests and passes through unchanged, so Clamp01 and Lerp hand it on too.
  return value;
}
inline int Clamp(int value, int lo, int hi) {
  if (value < lo) return lo;
  if (value > hi) return hi;
  return value;
}
inline float Clamp01(float value) { return Clamp(value, 0.0f, 1.0f); }
inline float Lerp(float a, float b, float t) { return a + (b - a) * Clamp01(t); }
// Goes past the ends: from 0 to 10 with t = 1.5 gives 15, where Lerp stops at 10.
inline float LerpUnclamped(float a, float b, float t) { return a + (b - a) * t; }
// The tolerance grows with the larger magnitude, about 0.001 for values near 1000. Below roughly
// 0.95 the fixed floor of about 9.5e-7 takes over, so values close to 0 can still match.
inline bool Approximately(float a, float b) {
  float scale = std::fmax(std::fabs(a), std::fabs(b));
  return std::fabs(b - a) < std::fmax(1e-6f * scale, std::numeric_limits<float>::epsilon() * 8.0f);
}
// Float to int with the out-of-range cases defined: clamps to the int range, NaN gives 0.
int ToIntClamped(double value);
// Float inputs are widened to double and go through ToIntClamped, so NaN and out-of-range values
// have defined results here as well.
int RoundToInt(float value);
int CeilToInt(float value);
int FloorToInt(float value);
// Wraps an angle in degrees into (-180, 180].
float DeltaAngle(float current, float target);
// Wraps t into the range from 0 to length; a length of 0 gives 0 instead of dividing by it.
float Repeat(float t, float length);
} // namespace math

struct Vec2 {
  float x = 0, y = 0;
  constexpr Vec2() = default;
  constexpr Vec2(float x_, float y_) : x(x_), y(y_) {}
  constexpr Vec2 operator+(Vec2 o) const { return {x + o.x, y + o.y}; }
  constexpr Vec2 operator-(Vec2 o) const { return {x - o.x, y - o.y}; }
  constexpr Vec2 operator-() const { return {-x, -y}; }
  constexpr Vec2 operator*(float s) const { return {x * s, y * s}; }
  constexpr Vec2 operator/(float s) const { return {x / s, y / s}; }
  Vec2& operator+=(Vec2 o) {
    x += o.x;
    y += o.y;
    return *this;
  }
  Vec2& operator-=(Vec2 o) {
    x -= o.x;
    y -= o.y;
    return *this;
  }
  constexpr bool operator==(const Vec2&) const = default;
  float Length() const { return std::sqrt(x * x + y * y); }
  float SqrLength() const { return x * x + y * y; }
  Vec2 Normalized() const {
    float l = Length();
    // Vectors no longer than 1e-5 give zero instead of dividing by a tiny length, so the result is
    // not guaranteed to have length 1.
    return l > 1e-5f ? *this / l : Vec2{};
  }
  static float Dot(Vec2 a, Vec2 b) { return a.x * b.x + a.y * b.y; }
  static float Distance(Vec2 a, Vec2 b) { return (a - b).Length(); }
  static Vec2 Lerp(Vec2 a, Vec2 b, float t) {
    t = math::Clamp01(t);
    return a + (b - a) * t;
  }
};

struct Vec3 {
  float x = 0, y = 0, z = 0;
  constexpr Vec3() = default;
  constexpr Vec3(float x_, float y_, float z_ = 0) : x(x_), y(y_), z(z_) {}
  // Deliberately usable as an implicit conversion: a Vec2 can be passed where a Vec3 is expected
  // and gets z = 0. The way back must be spelled out with xy(), because it drops z.
  constexpr Vec3(Vec2 v) : x(v.x), y(v.y), z(0) {}
  constexpr Vec2 xy() const { return {x, y}; }
  constexpr Vec3 operator+(Vec3 o) const { return {x + o.x, y + o.y, z + o.z}; }
  constexpr Vec3 operator-(Vec3 o) const { return {x - o.x, y - o.y, z - o.z}; }
  constexpr Vec3 operator-() const { return {-x, -y, -z}; }
  constexpr Vec3 operator*(float s) const { return {x * s, y * s, z * s}; }
  constexpr Vec3 operator/(float s) const { return {x / s, y / s, z / s}; }
  Vec3& operator+=(Vec3 o) {
    x += o.x;
    y += o.y;
    z += o.z;
    return *this;
  }
  Vec3& operator-=(Vec3 o) {
    x -= o.x;
    y -= o.y;
    z -= o.z;
    return *this;
  }
  constexpr bool operator==(const Vec3&) const = default;
  float Length() const { return std::sqrt(x * x + y * y + z * z); }
  float SqrLength() const { return x * x + y * y + z * z; }
  Vec3 Normalized() const {
    float l = Length();
    // Same 1e-5 limit as Vec2. AngleAxis relies on this to accept axes that are not unit length.
    return l > 1e-5f ? *this / l : Vec3{};
  }
  static constexpr Vec3 Scale(Vec3 a, Vec3 b) { return {a.x * b.x, a.y * b.y, a.z * b.z}; }
  static float Dot(Vec3 a, Vec3 b) { return a.x * b.x + a.y * b.y + a.z * b.z; }
  // Swapping the arguments flips the sign of the result; x cross y gives +z.
  static Vec3 Cross(Vec3 a, Vec3 b) { return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x}; }
  static float Distance(Vec3 a, Vec3 b) { return (a - b).Length(); }
  static Vec3 Lerp(Vec3 a, Vec3 b, float t) {
    t = math::Clamp01(t);
    return a + (b - a) * t;
  }
  static Vec3 LerpUnclamped(Vec3 a, Vec3 b, float t) { return a + (b - a) * t; }
  static constexpr Vec3 One() { return {1, 1, 1}; }
};

struct Vec4 {
  float x = 0, y = 0, z = 0, w = 0;
  constexpr bool operator==(const Vec4&) const = default;
};

// Unit quaternion rotation.
struct Quat {
  // w = 1 makes the default the identity rotation; all zeros would be no rotation at all.
  float x = 0, y = 0, z = 0, w = 1;
  constexpr Quat() = default;
  constexpr Quat(float x_, float y_, float z_, float w_) : x(x_), y(y_), z(z_), w(w_) {}
  static constexpr Quat Identity() { return {}; }
  // Rotation by Euler angles in degrees, applied z first, then x, then y.
  static Quat Euler(float xDeg, float yDeg, float zDeg);
  static Quat Euler(Vec3 deg) { return Euler(deg.x, deg.y, deg.z); }
  static Quat AngleAxis(float deg, Vec3 axis);
  // Euler angles in degrees, each in [0, 360).
  Vec3 EulerAngles() const;
  Quat operator*(const Quat& o) const;
  Vec3 operator*(Vec3 v) const;
  // The conjugate equals the inverse only at unit length; call Normalized() first if the
  // quaternion may have drifted.
  Quat Inverse() const { return {-x, -y, -z, w}; }
  Quat Normalized() const;
  // For unit quaternions this is the cosine of half the angle between them, and its sign depends
  // on which of q and -q is stored.
  static float Dot(const Quat& a, const Quat& b) { return a.x * b.x + a.y * b.y + a.z * b.z + a.w * b.w; }
  static float Angle(const Quat& a, const Quat& b);
  static Quat Slerp(const Quat& a, const Quat& b, float t);
  // Componentwise, so q and -q compare unequal although they rotate alike; Angle() treats them as
  // the same.
  constexpr bool operator==(const Quat&) const = default;
};

struct Color {
  float r = 1, g = 1, b = 1, a = 1;
  constexpr Color() = default;
  constexpr Color(float r_, float g_, float b_, float a_ = 1) : r(r_), g(g_), b(b_), a(a_) {}
  constexpr bool operator==(const Color&) const = default;
  static constexpr Color White() { return {1, 1, 1, 1}; }
  static constexpr Color Black() { return {0, 0, 0, 1}; }
  static constexpr Color Clear() { return {0, 0, 0, 0}; }
  static Color Lerp(Color a, Color b, float t) {
    t = math::Clamp01(t);
    // Alpha blends like the other channels, without weighting them: halfway from Clear to White
    // gives 0.5 in all four.
    return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t, a.a + (b.a - a.a) * t};
  }
};

// Column-major affine 4x4 matrix for transform hierarchies.
struct Mat4 {
  // Stored column after column, so the translation sits in m[12], m[13] and m[14].
  float m[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
  static Mat4 TRS(Vec3 t, const Quat& r, Vec3 s);
  Mat4 operator*(const Mat4& o) const;
  Vec3 MultiplyPoint(Vec3 p) const;
  Vec3 MultiplyVector(Vec3 v) const;
  Mat4 Inverse() const;
  // Row first in the arguments, column first in memory: At(0, 3) reads m[12].
  float At(int row, int col) const { return m[col * 4 + row]; }
  float& At(int row, int col) { return m[col * 4 + row]; }
};

} // namespace engine
