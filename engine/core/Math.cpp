/*
 * Turns floats into ints, wraps angles, and builds, combines and reads back rotations and
 * transform matrices. Angles cross the public functions in degrees and become half-angle radians
 * just before the trigonometry. Products apply the right-hand operand first, and Euler,
 * EulerAngles, the quaternion products and TRS share that order and the same signs, so changing
 * one alone breaks the round trip between them. Degenerate input gets a fixed result: NaN becomes
 * 0, a near-zero quaternion or a singular matrix becomes identity.
 */
#include "engine/core/Math.h"

#include <algorithm>
#include <cmath>

namespace engine {
namespace math {

int ToIntClamped(double value) {
  // NaN fails both range tests below and would reach the cast, which is undefined for it.
  if (std::isnan(value)) return 0;
  // Both int limits are exact in double, while float would round 2147483647 up to 2147483648. An
  // input of 3e9 stops here.
  if (value >= static_cast<double>(std::numeric_limits<int>::max())) return std::numeric_limits<int>::max();
  if (value <= static_cast<double>(std::numeric_limits<int>::min())) return std::numeric_limits<int>::min();
  return static_cast<int>(value);
}

// Rounds half to even, as the game's rounding does.
int RoundToInt(float value) { return ToIntClamped(std::nearbyint(static_cast<double>(value))); }
int CeilToInt(float value) { return ToIntClamped(std::ceil(static_cast<double>(value))); }
// Goes toward minus infinity: -1.5 gives -2, where a plain cast gives -1.
int FloorToInt(float value) { return ToIntClamped(std::floor(static_cast<double>(value))); }

float Repeat(float t, float length) {
  if (length == 0.0f) return 0.0f;
  // The floor makes negative input wrap upward: t = -30 with length 360 gives -30 + 360 = 330. The
  // clamp catches rounding that lands just outside the range, so length itself can come back.
  return Clamp(t - std::floor(t / length) * length, 0.0f, length);
}

float DeltaAngle(float current, float target) {
  float delta = Repeat(target - current, 360.0f);
  // Picks the shorter way round: from 10 to 350 the wrapped 340 becomes -20. Exactly 180 stays
  // positive.
  if (delta > 180.0f) delta -= 360.0f;
  return delta;
}

} // namespace math

Quat Quat::Euler(float xDeg, float yDeg, float zDeg) {
  float hx = xDeg * math::Deg2Rad * 0.5f, hy = yDeg * math::Deg2Rad * 0.5f, hz = zDeg * math::Deg2Rad * 0.5f;
  float cx = std::cos(hx), sx = std::sin(hx);
  float cy = std::cos(hy), sy = std::sin(hy);
  float cz = std::cos(hz), sz = std::sin(hz);
  Quat qx{sx, 0, 0, cx}, qy{0, sy, 0, cy}, qz{0, 0, sz, cz};
  // The rightmost factor acts first. EulerAngles() solves for exactly this order, so the two must
  // change together.
  return (qy * qx) * qz;
}

Quat Quat::AngleAxis(float deg, Vec3 axis) {
  Vec3 n = axis.Normalized();
  float h = deg * math::Deg2Rad * 0.5f;
  float s = std::sin(h);
  return {n.x * s, n.y * s, n.z * s, std::cos(h)};
}

namespace {
float NormalizeAngle(float deg) {
  // fmod keeps the sign of its input, so -30 stays -30 here and becomes 330 on the next line.
  float a = std::fmod(deg, 360.0f);
  if (a < 0) a += 360.0f;
  // A tiny negative such as -1e-6 plus 360 rounds to exactly 360 in float, which would break the
  // half-open range.
  if (a >= 360.0f) a -= 360.0f;
  // Snap values that are a rounding hair below a full turn.
  if (360.0f - a < 1e-4f) a = 0.0f;
  return a;
}
} // namespace

Vec3 Quat::EulerAngles() const {
  // Inverse of Euler(): R = Ry * Rx * Rz.
  Quat q = Normalized();
  float sinX = 2.0f * (q.w * q.x - q.y * q.z);
  // Rounding can push the sine just past 1, and asin would then return NaN.
  sinX = math::Clamp(sinX, -1.0f, 1.0f);
  float ex, ey, ez;
  // Within about 0.26 degrees of straight up or down, y and z turn about the same axis and can't
  // be told apart. The whole turn goes into y and z becomes 0: Euler(90, 30, 10) reads back as
  // (90, 20, 0), the same rotation.
  if (std::fabs(sinX) > 0.99999f) {
    ex = std::copysign(90.0f, sinX);
    ey = std::atan2(2.0f * (q.x * q.z - q.w * q.y), 1.0f - 2.0f * (q.y * q.y + q.z * q.z)) * math::Rad2Deg;
    ey = -ey;
    ez = 0.0f;
  } else {
    ex = std::asin(sinX) * math::Rad2Deg;
    ey = std::atan2(2.0f * (q.x * q.z + q.w * q.y), 1.0f - 2.0f * (q.x * q.x + q.y * q.y)) * math::Rad2Deg;
    ez = std::atan2(2.0f * (q.x * q.y + q.w * q.z), 1.0f - 2.0f * (q.x * q.x + q.z * q.z)) * math::Rad2Deg;
  }
  return {NormalizeAngle(ex), NormalizeAngle(ey), NormalizeAngle(ez)};
}

Quat Quat::operator*(const Quat& o) const {
  // Hamilton product, which is not commutative: a * b rotates by b first, then by a.
  return {w * o.x + x * o.w + y * o.z - z * o.y, w * o.y - x * o.z + y * o.w + z * o.x,
          w * o.z + x * o.y - y * o.x + z * o.w, w * o.w - x * o.x - y * o.y - z * o.z};
}

// Expands q * v * inverse(q) into two cross products, which holds for unit quaternions only. For
// 90 degrees about z and v = (1, 0, 0), t is (0, 1.414, 0) and the sum is (0, 1, 0).
Vec3 Quat::operator*(Vec3 v) const {
  Vec3 u{x, y, z};
  Vec3 t = Vec3::Cross(u, v) * 2.0f;
  return v + t * w + Vec3::Cross(u, t);
}

Quat Quat::Normalized() const {
  float l = std::sqrt(x * x + y * y + z * z + w * w);
  if (l < 1e-8f) return Identity();
  return {x / l, y / l, z / l, w / l};
}

float Quat::Angle(const Quat& a, const Quat& b) {
  // q and -q are the same rotation, hence the absolute value. The upper bound keeps acos from
  // returning NaN after rounding.
  float d = std::min(std::fabs(Dot(a, b)), 1.0f);
  // acos is imprecise near 1, so rotations less than about 0.16 degrees apart report 0.
  return d > 0.999999f ? 0.0f : std::acos(d) * 2.0f * math::Rad2Deg;
}

Quat Quat::Slerp(const Quat& a, const Quat& bIn, float t) {
  t = math::Clamp01(t);
  Quat b = bIn;
  float d = Dot(a, b);
  // Negating b leaves its rotation unchanged but makes the blend take the shorter arc.
  if (d < 0) {
    b = {-b.x, -b.y, -b.z, -b.w};
    d = -d;
  }
  // For nearly equal rotations sin(theta) gets close to 0 and the division below loses precision.
  // A straight blend is accurate enough there but shortens the quaternion, so it is normalized
  // again.
  if (d > 0.9995f) {
    Quat r{a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t, a.z + (b.z - a.z) * t, a.w + (b.w - a.w) * t};
    return r.Normalized();
  }
  float theta = std::acos(d);
  float s = std::sin(theta);
  float wa = std::sin((1 - t) * theta) / s, wb = std::sin(t * theta) / s;
  return {a.x * wa + b.x * wb, a.y * wa + b.y * wb, a.z * wa + b.z * wb, a.w * wa + b.w * wb};
}

Mat4 Mat4::TRS(Vec3 t, const Quat& r, Vec3 s) {
  Quat q = r.Normalized();
  float xx = q.x * q.x, yy = q.y * q.y, zz = q.z * q.z;
  float xy = q.x * q.y, xz = q.x * q.z, yz = q.y * q.z;
  float wx = q.w * q.x, wy = q.w * q.y, wz = q.w * q.z;
  Mat4 o;
  // Each column is a rotated axis times its scale, so a point is scaled first, then rotated, then
  // moved. The bottom row keeps its default 0, 0, 0, 1.
  o.At(0, 0) = (1 - 2 * (yy + zz)) * s.x;
  o.At(1, 0) = (2 * (xy + wz)) * s.x;
  o.At(2, 0) = (2 * (xz - wy)) * s.x;
  o.At(0, 1) = (2 * (xy - wz)) * s.y;
  o.At(1, 1) = (1 - 2 * (xx + zz)) * s.y;
  o.At(2, 1) = (2 * (yz + wx)) * s.y;
  o.At(0, 2) = (2 * (xz + wy)) * s.z;
  o.At(1, 2) = (2 * (yz - wx)) * s.z;
  o.At(2, 2) = (1 - 2 * (xx + yy)) * s.z;
  o.At(0, 3) = t.x;
  o.At(1, 3) = t.y;
  o.At(2, 3) = t.z;
  return o;
}

// Applies o first, then this matrix, so a parent's matrix goes on the left of its child's.
Mat4 Mat4::operator*(const Mat4& o) const {
  Mat4 r;
  for (int row = 0; row < 4; ++row) {
    for (int col = 0; col < 4; ++col) {
      float sum = 0;
      for (int k = 0; k < 4; ++k)
        sum += At(row, k) * o.At(k, col);
      r.At(row, col) = sum;
    }
  }
  return r;
}

Vec3 Mat4::MultiplyPoint(Vec3 p) const {
  return {At(0, 0) * p.x + At(0, 1) * p.y + At(0, 2) * p.z + At(0, 3),
          At(1, 0) * p.x + At(1, 1) * p.y + At(1, 2) * p.z + At(1, 3),
          At(2, 0) * p.x + At(2, 1) * p.y + At(2, 2) * p.z + At(2, 3)};
}

// Leaves out the translation column, so directions and offsets turn and scale but do not move.
Vec3 Mat4::MultiplyVector(Vec3 v) const {
  return {At(0, 0) * v.x + At(0, 1) * v.y + At(0, 2) * v.z, At(1, 0) * v.x + At(1, 1) * v.y + At(1, 2) * v.z,
          At(2, 0) * v.x + At(2, 1) * v.y + At(2, 2) * v.z};
}

Mat4 Mat4::Inverse() const {
  // General 4x4 inverse (cofactor expansion); singular matrices give identity.
  const float* a = m;
  float inv[16];
  // Fills inv with the transposed cofactors, still undivided. The indices address the flat array
  // directly, not through At().
  inv[0] = a[5] * a[10] * a[15] - a[5] * a[11] * a[14] - a[9] * a[6] * a[15] + a[9] * a[7] * a[14] +
           a[13] * a[6] * a[11] - a[13] * a[7] * a[10];
  inv[4] = -a[4] * a[10] * a[15] + a[4] * a[11] * a[14] + a[8] * a[6] * a[15] - a[8] * a[7] * a[14] -
           a[12] * a[6] * a[11] + a[12] * a[7] * a[10];
  inv[8] = a[4] * a[9] * a[15] - a[4] * a[11] * a[13] - a[8] * a[5] * a[15] + a[8] * a[7] * a[13] +
           a[12] * a[5] * a[11] - a[12] * a[7] * a[9];
  inv[12] = -a[4] * a[9] * a[14] + a[4] * a[10] * a[13] + a[8] * a[5] * a[14] - a[8] * a[6] * a[13] -
            a[12] * a[5] * a[10] + a[12] * a[6] * a[9];
  inv[1] = -a[1] * a[10] * a[15] + a[1] * a[11] * a[14] + a[9] * a[2] * a[15] - a[9] * a[3] * a[14] -
           a[13] * a[2] * a[11] + a[13] * a[3] * a[10];
  inv[5] = a[0] * a[10] * a[15] - a[0] * a[11] * a[14] - a[8] * a[2] * a[15] + a[8] * a[3] * a[14] +
           a[12] * a[2] * a[11] - a[12] * a[3] * a[10];
  inv[9] = -a[0] * a[9] * a[15] + a[0] * a[11] * a[13] + a[8] * a[1] * a[15] - a[8] * a[3] * a[13] -
           a[12] * a[1] * a[11] + a[12] * a[3] * a[9];
  inv[13] = a[0] * a[9] * a[14] - a[0] * a[10] * a[13] - a[8] * a[1] * a[14] + a[8] * a[2] * a[13] +
            a[12] * a[1] * a[10] - a[12] * a[2] * a[9];
  inv[2] = a[1] * a[6] * a[15] - a[1] * a[7] * a[14] - a[5] * a[2] * a[15] + a[5] * a[3] * a[14] + a[13] * a[2] * a[7] -
           a[13] * a[3] * a[6];
  inv[6] = -a[0] * a[6] * a[15] + a[0] * a[7] * a[14] + a[4] * a[2] * a[15] - a[4] * a[3] * a[14] -
           a[12] * a[2] * a[7] + a[12] * a[3] * a[6];
  inv[10] = a[0] * a[5] * a[15] - a[0] * a[7] * a[13] - a[4] * a[1] * a[15] + a[4] * a[3] * a[13] +
            a[12] * a[1] * a[7] - a[12] * a[3] * a[5];
  inv[14] = -a[0] * a[5] * a[14] + a[0] * a[6] * a[13] + a[4] * a[1] * a[14] - a[4] * a[2] * a[13] -
            a[12] * a[1] * a[6] + a[12] * a[2] * a[5];
  inv[3] = -a[1] * a[6] * a[11] + a[1] * a[7] * a[10] + a[5] * a[2] * a[11] - a[5] * a[3] * a[10] - a[9] * a[2] * a[7] +
           a[9] * a[3] * a[6];
  inv[7] = a[0] * a[6] * a[11] - a[0] * a[7] * a[10] - a[4] * a[2] * a[11] + a[4] * a[3] * a[10] + a[8] * a[2] * a[7] -
           a[8] * a[3] * a[6];
  inv[11] = -a[0] * a[5] * a[11] + a[0] * a[7] * a[9] + a[4] * a[1] * a[11] - a[4] * a[3] * a[9] - a[8] * a[1] * a[7] +
            a[8] * a[3] * a[5];
  inv[15] = a[0] * a[5] * a[10] - a[0] * a[6] * a[9] - a[4] * a[1] * a[10] + a[4] * a[2] * a[9] + a[8] * a[1] * a[6] -
            a[8] * a[2] * a[5];
  float det = a[0] * inv[0] + a[1] * inv[4] + a[2] * inv[8] + a[3] * inv[12];
  Mat4 r;
  // r is still identity here. A uniform scale of 1e-7 has a determinant of 1e-21 and ends up here,
  // while 1e-6 is still inverted.
  if (std::fabs(det) < 1e-20f) return r;
  float invDet = 1.0f / det;
  for (int i = 0; i < 16; ++i)
    r.m[i] = inv[i] * invDet;
  return r;
}

} // namespace engine
