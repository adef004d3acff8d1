/*
 * Implements the engine's math types: scalar helpers, vectors, quaternions, colors, rectangles,
 * bounds, 4x4 matrices, animation curves and layer masks. Vectors of different sizes share
 * file-local templates for stepping, damping, clamping and angles, while the vector, quaternion
 * and color Lerp functions clamp t and hand over to an Unclamped twin. Quaternions are the hub for
 * rotations: Euler angles, axis and angle, and look directions are turned into them, and Matrix4x4
 * builds its rotation part from them for use on column vectors. Degenerate input such as a zero
 * vector or an empty range mostly gets a fixed fallback result, sometimes with a log line.
 */
#include "engine/core/Math.h"

#include <algorithm>
#include <climits>
#include <string>

#include <glm/gtc/quaternion.hpp>
#include <glm/mat4x4.hpp>
#include <glm/matrix.hpp>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

#include "engine/core/Log.h"

namespace engine {

namespace detail {
// Gives an out-of-range component access something valid to refer to, so the caller can still
// return a float reference after the error is logged.
float& badComponentIndex(const char* type, int index, int count) {
    Log::Error(std::string(type) + " index " + std::to_string(index) + " is out of range (expected 0.." +
               std::to_string(count - 1) + ")");
    thread_local float scratch = 0.0f;
    // Cleared on each call, so a value written through an earlier bad index isn't read back
    // through the next one. The variable is per thread, so threads don't share it.
    scratch = 0.0f;
    return scratch;
}
}  // namespace detail

// ---------------------------------------------------------------------------------------------------------------
// Scalars

namespace math {

int Abs(int i) {
    // Negating INT_MIN overflows int, so the result saturates at INT_MAX.
    if (i == INT_MIN) return INT_MAX;
    return i < 0 ? -i : i;
}

// Finds where value lies between a and b as a fraction from 0 to 1: 15 between 10 and 20 gives
// 0.5. It also works with a greater than b, since both differences change sign together.
float InverseLerp(float a, float b, float value) {
    // An empty range would divide by zero.
    if (a == b) return 0.0f;
    return Clamp01((value - a) / (b - a));
}

// Casting a NaN or an out-of-range float to int is undefined behavior, so those inputs are handled
// before the cast. The floor, ceil and round variants rely on this and saturate in the same way.
int TruncToInt(float f) {
    if (std::isnan(f)) return 0;
    // 2^31 is exact in float; everything at or past it would overflow the cast.
    if (f >= 2147483648.0f) return INT_MAX;
    if (f <= -2147483648.0f) return INT_MIN;
    return static_cast<int>(f);
}

// Differs from plain truncation for negative input: -1.5 gives -2 here and -1 from TruncToInt.
int FloorToInt(float f) { return TruncToInt(std::floor(f)); }
int CeilToInt(float f) { return TruncToInt(std::ceil(f)); }
int RoundToInt(float f) { return TruncToInt(std::nearbyint(f)); }

bool Approximately(float a, float b) {
    // The tolerance grows with the larger magnitude, about 1 in a million. The fixed Epsilon term
    // takes over near zero, where a purely relative tolerance would shrink to nothing.
    return std::fabs(b - a) < Max(1e-6f * Max(std::fabs(a), std::fabs(b)), Epsilon * 8.0f);
}

float MoveTowards(float current, float target, float maxDelta) {
    // Returning target itself makes the last step land exactly on it instead of overshooting. A
    // negative maxDelta never passes this test, so the value then moves away from target.
    if (std::fabs(target - current) <= maxDelta) return target;
    return current + Sign(target - current) * maxDelta;
}

float Repeat(float t, float length) {
    if (length == 0.0f) return 0.0f;
    // Using floor rather than fmod keeps negative input in the same period: t = -1 with length 3
    // gives -1 + 3 = 2.
    const float r = t - std::floor(t / length) * length;
    // Rounding can land a hair outside the period.
    if (length > 0.0f) return Clamp(r, 0.0f, length);
    return Clamp(r, length, 0.0f);
}

float PingPong(float t, float length) {
    // One full cycle is up and back, hence twice the length. For t = 5 and length 3, Repeat gives
    // 5 and the result is 3 - |5 - 3| = 1.
    t = Repeat(t, length * 2.0f);
    return length - std::fabs(t - length);
}

// Gives the shortest signed turn in degrees. From 350 to 10 the difference -340 wraps to 20; from
// 10 to 350 it is 340, which becomes -20. A half turn comes out as +180.
float DeltaAngle(float current, float target) {
    float delta = Repeat(target - current, 360.0f);
    if (delta > 180.0f) delta -= 360.0f;
    return delta;
}

float MoveTowardsAngle(float current, float target, float maxDelta) {
    const float delta = DeltaAngle(current, target);
    // Within reach, the caller's own target is returned rather than current + delta, so 350 moving
    // to 10 with a limit of 30 gives 10, not 370.
    if (-maxDelta < delta && delta < maxDelta) return target;
    // Steps along the short way without wrapping the result: 350 toward 10 with a limit of 5 gives
    // 355, and later steps may pass 360.
    return MoveTowards(current, current + delta, maxDelta);
}

// Follows the shorter arc and doesn't wrap the result: halfway from 350 to 10 is 360.
float LerpAngle(float a, float b, float t) { return a + DeltaAngle(a, b) * Clamp01(t); }

// Here from and to are output values, not edges of an input range. The curve 3t^2 - 2t^3 has zero
// slope at both ends; t = 0.25 becomes 0.15625, so going from 0 to 10 gives 1.5625.
float SmoothStep(float from, float to, float t) {
    t = Clamp01(t);
    t = -2.0f * t * t * t + 3.0f * t * t;
    return to * t + from * (1.0f - t);
}

namespace {
// Both strictly positive or both strictly negative: the product test without the product's underflow.
bool sameStrictSign(float a, float b) { return (a > 0.0f && b > 0.0f) || (a < 0.0f && b < 0.0f); }
}  // namespace

// Moves current toward target like a critically damped spring. The velocity is state that the
// caller must keep between calls and pass back for the same value; each call reads it and then
// replaces it.
float SmoothDamp(float current, float target, float& velocity, float smoothTime, float maxSpeed, float deltaTime) {
    if (!(deltaTime > 0.0f)) return current;  // paused frame (or nonsense dt): nothing moves
    // The floor on smoothTime keeps omega finite when the caller passes zero or a negative time.
    const float T = Max(0.0001f, smoothTime);
    const float omega = 2.0f / T;
    const float x = omega * deltaTime;
    const float k = 1.0f / (1.0f + x + 0.48f * x * x + 0.235f * x * x * x);
    float change = current - target;
    const float originalTo = target;
    // A negative speed limit would flip the clamp; treat it as "no movement allowed".
    const float maxChange = maxSpeed < 0.0f ? 0.0f : maxSpeed * T;
    change = Clamp(change, -maxChange, maxChange);
    // The working target is pulled to within maxChange of current, which is how the speed limit
    // acts. The real target stays in originalTo for the overshoot test below.
    target = current - change;
    const float temp = (velocity + omega * change) * deltaTime;
    // temp was built from the old velocity, so it has to be computed before this line overwrites
    // it.
    velocity = (velocity - omega * temp) * k;
    float out = target + (change + temp) * k;
    // The result overshot if it lies beyond the target on the side away from current. It then
    // snaps to the target and drops its velocity, so that it doesn't swing back.
    if (sameStrictSign(originalTo - current, out - originalTo)) {
        out = originalTo;
        velocity = 0.0f;
    }
    return out;
}

// An infinite speed makes the clamp range infinite, so the change passes through unlimited.
float SmoothDamp(float current, float target, float& velocity, float smoothTime, float deltaTime) {
    return SmoothDamp(current, target, velocity, smoothTime, Infinity, deltaTime);
}

float SmoothDampAngle(float current, float target, float& velocity, float smoothTime, float maxSpeed,
                      float deltaTime) {
    // Replaces target with the equivalent angle nearest to current, so the scalar version takes
    // the short way: from 350 to 10 it aims for 370. The result isn't wrapped to 0..360.
    target = current + DeltaAngle(current, target);
    return SmoothDamp(current, target, velocity, smoothTime, maxSpeed, deltaTime);
}

float SmoothDampAngle(float current, float target, float& velocity, float smoothTime, float deltaTime) {
    return SmoothDampAngle(current, target, velocity, smoothTime, Infinity, deltaTime);
}

}  // namespace math

// ---------------------------------------------------------------------------------------------------------------
// Vectors

namespace {
// Vectors of this length or shorter count as having no direction; dividing by so small a length
// would mostly magnify rounding error.
constexpr float kNormalizeMin = 1e-5f;

// Vector SmoothDamp shared by 2D and 3D: the scalar formula with the change clamped by length.
template <class V>
V smoothDampVector(const V& current, V target, V& velocity, float smoothTime, float maxSpeed, float deltaTime) {
    // Written as a negated comparison so that a NaN deltaTime also returns current and leaves
    // velocity untouched.
    if (!(deltaTime > 0.0f)) return current;
    const float T = math::Max(0.0001f, smoothTime);
    const float omega = 2.0f / T;
    const float x = omega * deltaTime;
    const float k = 1.0f / (1.0f + x + 0.48f * x * x + 0.235f * x * x * x);
    V change = current - target;
    const V originalTo = target;
    const float maxChange = maxSpeed < 0.0f ? 0.0f : maxSpeed * T;
    // Clamping the length rather than each component keeps the direction of travel. With an
    // infinite limit the vector passes through unchanged.
    change = V::ClampMagnitude(change, maxChange);
    target = current - change;
    const V temp = (velocity + change * omega) * deltaTime;
    velocity = (velocity - temp * omega) * k;
    V out = target + (change + temp) * k;
    // A positive dot product means the result lies past the target as seen from current, the
    // vector form of the scalar sign test.
    if (V::Dot(originalTo - current, out - originalTo) > 0.0f) {
        out = originalTo;
        velocity = V::zero();
    }
    return out;
}

template <class V>
V moveTowardsVector(const V& current, const V& target, float maxDelta) {
    const V to = target - current;
    const float dist = to.magnitude();
    // The zero test matters when maxDelta is negative: the first test then fails even at the
    // target, and the division below would be 0 / 0.
    if (dist <= maxDelta || dist == 0.0f) return target;
    return current + to / dist * maxDelta;
}

template <class V>
float angleBetween(const V& a, const V& b) {
    const float denom = std::sqrt(a.sqrMagnitude() * b.sqrMagnitude());
    // Without a usable length there is no angle to measure, so a zero vector gives 0 degrees
    // instead of NaN.
    if (denom < 1e-15f) return 0.0f;
    // Rounding can push the cosine of parallel vectors slightly past 1, where acos returns NaN.
    const float c = math::Clamp(V::Dot(a, b) / denom, -1.0f, 1.0f);
    return std::acos(c) * math::Rad2Deg;
}

template <class V>
V clampMagnitude(const V& v, float maxLength) {
    const float sq = v.sqrMagnitude();
    // Comparing squares skips the square root for vectors already short enough. A zero vector
    // never passes the strict test, so the division by len can't be by zero.
    if (sq > maxLength * maxLength) {
        const float len = std::sqrt(sq);
        return v / len * maxLength;
    }
    return v;
}

// Direction a turned toward direction b by `step` radians in their common plane (a, b unit length).
Vector3 turnToward(const Vector3& a, const Vector3& b, float step) {
    // Removes from b its part along a, leaving the direction in their plane at right angles to a.
    // The cosine and sine below then mix two perpendicular unit vectors, so the result also has
    // unit length.
    Vector3 perp = b - a * Vector3::Dot(a, b);
    const float len = perp.magnitude();
    if (len < 1e-6f) {
        // Parallel or opposite: any perpendicular plane is as good as another.
        perp = Vector3::AnyPerpendicular(a);
    } else {
        perp = perp / len;
    }
    return a * std::cos(step) + perp * std::sin(step);
}
}  // namespace

Vector2 Vector2::normalized() const {
    const float len = magnitude();
    if (len > kNormalizeMin) return *this / len;
    return zero();
}
Vector2 Vector2::Lerp(const Vector2& a, const Vector2& b, float t) { return LerpUnclamped(a, b, math::Clamp01(t)); }
Vector2 Vector2::LerpUnclamped(const Vector2& a, const Vector2& b, float t) {
    return {a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t};
}
Vector2 Vector2::MoveTowards(const Vector2& current, const Vector2& target, float maxDelta) {
    return moveTowardsVector(current, target, maxDelta);
}
float Vector2::Angle(const Vector2& a, const Vector2& b) { return angleBetween(a, b); }
float Vector2::SignedAngle(const Vector2& a, const Vector2& b) {
    // The sign is that of the 2D cross product, so a turn from +x toward +y is positive.
    return Angle(a, b) * math::Sign(a.x * b.y - a.y * b.x);
}
Vector2 Vector2::Min(const Vector2& a, const Vector2& b) { return {math::Min(a.x, b.x), math::Min(a.y, b.y)}; }
Vector2 Vector2::Max(const Vector2& a, const Vector2& b) { return {math::Max(a.x, b.x), math::Max(a.y, b.y)}; }
Vector2 Vector2::ClampMagnitude(const Vector2& v, float maxLength) { return clampMagnitude(v, maxLength); }
Vector2 Vector2::Reflect(const Vector2& direction, const Vector2& normal) {
    // Subtracts twice the part along the normal, which must have unit length: direction (1, -1) on
    // normal (0, 1) gives (1, 1).
    return normal * (-2.0f * Dot(normal, direction)) + direction;
}
Vector2 Vector2::SmoothDamp(const Vector2& current, const Vector2& target, Vector2& velocity, float smoothTime,
                            float maxSpeed, float deltaTime) {
    return smoothDampVector(current, target, velocity, smoothTime, maxSpeed, deltaTime);
}
Vector2 Vector2::SmoothDamp(const Vector2& current, const Vector2& target, Vector2& velocity, float smoothTime,
                            float deltaTime) {
    return smoothDampVector(current, target, velocity, smoothTime, math::Infinity, deltaTime);
}

Vector3 Vector3::normalized() const {
    const float len = magnitude();
    if (len > kNormalizeMin) return *this / len;
    return zero();
}
Vector3 Vector3::Lerp(const Vector3& a, const Vector3& b, float t) { return LerpUnclamped(a, b, math::Clamp01(t)); }
Vector3 Vector3::LerpUnclamped(const Vector3& a, const Vector3& b, float t) {
    return {a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t, a.z + (b.z - a.z) * t};
}
Vector3 Vector3::MoveTowards(const Vector3& current, const Vector3& target, float maxDelta) {
    return moveTowardsVector(current, target, maxDelta);
}
float Vector3::Angle(const Vector3& a, const Vector3& b) { return angleBetween(a, b); }
// The angle's size doesn't depend on axis; axis just picks the sign, by whether it points to the
// same side as the cross product of a and b.
float Vector3::SignedAngle(const Vector3& a, const Vector3& b, const Vector3& axis) {
    return Angle(a, b) * math::Sign(Dot(axis, Cross(a, b)));
}
Vector3 Vector3::Min(const Vector3& a, const Vector3& b) {
    return {math::Min(a.x, b.x), math::Min(a.y, b.y), math::Min(a.z, b.z)};
}
Vector3 Vector3::Max(const Vector3& a, const Vector3& b) {
    return {math::Max(a.x, b.x), math::Max(a.y, b.y), math::Max(a.z, b.z)};
}
Vector3 Vector3::ClampMagnitude(const Vector3& v, float maxLength) { return clampMagnitude(v, maxLength); }
// Dividing by the squared length means onNormal needn't be normalized. A near-zero onNormal gives
// zero, and ProjectOnPlane then returns v unchanged.
Vector3 Vector3::Project(const Vector3& v, const Vector3& onNormal) {
    const float sq = Dot(onNormal, onNormal);
    if (sq < 1e-15f) return zero();
    return onNormal * (Dot(v, onNormal) / sq);
}
Vector3 Vector3::ProjectOnPlane(const Vector3& v, const Vector3& planeNormal) { return v - Project(v, planeNormal); }
Vector3 Vector3::Reflect(const Vector3& direction, const Vector3& normal) {
    return normal * (-2.0f * Dot(normal, direction)) + direction;
}

Vector3 Vector3::AnyPerpendicular(const Vector3& v) {
    const Vector3 n = v.normalized();
    // A vector too short to have a direction is perpendicular to nothing in particular, so callers
    // get a fixed unit vector.
    if (n == zero()) return up();
    Vector3 p = up() - n * Dot(n, up());
    // When v runs almost along up, what is left of up is too short to normalize well. The right
    // vector is then far from parallel to v and takes its place.
    if (p.sqrMagnitude() < 1e-6f) p = right() - n * Dot(n, right());
    return p.normalized();
}

Vector3 Vector3::Slerp(const Vector3& a, const Vector3& b, float t) { return SlerpUnclamped(a, b, math::Clamp01(t)); }

// Turns the direction and interpolates the length separately, so the length changes evenly while
// the vector swings. A t outside 0..1 keeps turning past the ends.
Vector3 Vector3::SlerpUnclamped(const Vector3& a, const Vector3& b, float t) {
    const float lenA = a.magnitude();
    const float lenB = b.magnitude();
    // Without a direction at one end there is no arc to follow, so the path is a straight line.
    if (lenA <= kNormalizeMin || lenB <= kNormalizeMin) return LerpUnclamped(a, b, t);
    const Vector3 dirA = a / lenA;
    const Vector3 dirB = b / lenB;
    const float angle = std::acos(math::Clamp(Dot(dirA, dirB), -1.0f, 1.0f));
    const Vector3 dir = turnToward(dirA, dirB, angle * t);
    return dir * math::LerpUnclamped(lenA, lenB, t);
}

// Direction and length have separate limits: maxRadians bounds the turn and maxMagnitudeDelta the
// change in length.
Vector3 Vector3::RotateTowards(const Vector3& current, const Vector3& target, float maxRadians,
                               float maxMagnitudeDelta) {
    const float lenC = current.magnitude();
    const float lenT = target.magnitude();
    if (lenC <= kNormalizeMin || lenT <= kNormalizeMin) return MoveTowards(current, target, maxMagnitudeDelta);
    const Vector3 dirC = current / lenC;
    const Vector3 dirT = target / lenT;
    const float angle = std::acos(math::Clamp(Dot(dirC, dirT), -1.0f, 1.0f));
    // Never past the target; a negative step turns away, but never past the opposite direction.
    const float step = math::Max(math::Min(maxRadians, angle), angle - math::PI);
    // A full step uses dirT itself, so the turn ends exactly on the target direction with no error
    // from the sine and cosine.
    const Vector3 dir = step >= angle ? dirT : turnToward(dirC, dirT, step);
    return dir * math::MoveTowards(lenC, lenT, maxMagnitudeDelta);
}

Vector3 Vector3::SmoothDamp(const Vector3& current, const Vector3& target, Vector3& velocity, float smoothTime,
                            float maxSpeed, float deltaTime) {
    return smoothDampVector(current, target, velocity, smoothTime, maxSpeed, deltaTime);
}
Vector3 Vector3::SmoothDamp(const Vector3& current, const Vector3& target, Vector3& velocity, float smoothTime,
                            float deltaTime) {
    return smoothDampVector(current, target, velocity, smoothTime, math::Infinity, deltaTime);
}

Vector4 Vector4::normalized() const {
    const float len = magnitude();
    if (len > kNormalizeMin) return *this / len;
    return zero();
}
Vector4 Vector4::Lerp(const Vector4& a, const Vector4& b, float t) { return LerpUnclamped(a, b, math::Clamp01(t)); }
Vector4 Vector4::LerpUnclamped(const Vector4& a, const Vector4& b, float t) {
    return {a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t, a.z + (b.z - a.z) * t, a.w + (b.w - a.w) * t};
}
Vector4 Vector4::MoveTowards(const Vector4& current, const Vector4& target, float maxDelta) {
    return moveTowardsVector(current, target, maxDelta);
}
Vector4 Vector4::Min(const Vector4& a, const Vector4& b) {
    return {math::Min(a.x, b.x), math::Min(a.y, b.y), math::Min(a.z, b.z), math::Min(a.w, b.w)};
}
Vector4 Vector4::Max(const Vector4& a, const Vector4& b) {
    return {math::Max(a.x, b.x), math::Max(a.y, b.y), math::Max(a.z, b.z), math::Max(a.w, b.w)};
}
Vector4 Vector4::Project(const Vector4& v, const Vector4& onNormal) {
    const float sq = Dot(onNormal, onNormal);
    if (sq < 1e-15f) return zero();
    return onNormal * (Dot(v, onNormal) / sq);
}

// ---------------------------------------------------------------------------------------------------------------
// Quaternion

namespace {
// These helpers work on raw components and don't normalize; callers do that where they need a unit
// quaternion.
Quaternion scaled(const Quaternion& q, float s) { return {q.x * s, q.y * s, q.z * s, q.w * s}; }
Quaternion added(const Quaternion& a, const Quaternion& b) { return {a.x + b.x, a.y + b.y, a.z + b.z, a.w + b.w}; }
Quaternion negated(const Quaternion& q) { return {-q.x, -q.y, -q.z, -q.w}; }
// For a unit quaternion this is the inverse rotation; Inverse also divides by the squared length
// to cover other lengths.
Quaternion conjugate(const Quaternion& q) { return {-q.x, -q.y, -q.z, q.w}; }

// [0, 360), with -0 and values that round up to 360 folded to 0.
float wrap360(float degrees) {
    // fmod keeps the sign of its input, so -30 stays -30 and needs the added turn to become 330.
    float r = std::fmod(degrees, 360.0f);
    if (r < 0.0f) r += 360.0f;
    if (r >= 360.0f || r == 0.0f) r = 0.0f;
    return r;
}

// Orthonormal basis (columns right, up, forward) to quaternion.
Quaternion fromBasis(const Vector3& r, const Vector3& u, const Vector3& f) {
    // The first digit is the row and the second the column, so each basis vector fills one column.
    const float m00 = r.x, m10 = r.y, m20 = r.z;
    const float m01 = u.x, m11 = u.y, m21 = u.z;
    const float m02 = f.x, m12 = f.y, m22 = f.z;
    const float trace = m00 + m11 + m22;
    Quaternion q;
    // Each branch takes the root for a component that is large in that case, and the others are
    // divided by it. Always using w would divide by nearly zero for rotations close to a half
    // turn.
    if (trace > 0.0f) {
        const float s = std::sqrt(trace + 1.0f) * 2.0f;
        q = {(m21 - m12) / s, (m02 - m20) / s, (m10 - m01) / s, 0.25f * s};
    } else if (m00 > m11 && m00 > m22) {
        const float s = std::sqrt(1.0f + m00 - m11 - m22) * 2.0f;
        q = {0.25f * s, (m01 + m10) / s, (m02 + m20) / s, (m21 - m12) / s};
    } else if (m11 > m22) {
        const float s = std::sqrt(1.0f + m11 - m00 - m22) * 2.0f;
        q = {(m01 + m10) / s, 0.25f * s, (m12 + m21) / s, (m02 - m20) / s};
    } else {
        const float s = std::sqrt(1.0f + m22 - m00 - m11) * 2.0f;
        q = {(m02 + m20) / s, (m12 + m21) / s, 0.25f * s, (m10 - m01) / s};
    }
    return q.normalized();
}
}  // namespace

// Angles are in degrees. On a vector the rotation about z acts first, then x, then y; eulerAngles
// assumes this same order, so the two must change together.
Quaternion Quaternion::Euler(float x, float y, float z) {
    const float a = x * math::Deg2Rad * 0.5f;
    const float b = y * math::Deg2Rad * 0.5f;
    const float c = z * math::Deg2Rad * 0.5f;
    const float sa = std::sin(a), ca = std::cos(a);
    const float sb = std::sin(b), cb = std::cos(b);
    const float sc = std::sin(c), cc = std::cos(c);
    // Expanded product Ry(b) * Rx(a) * Rz(c).
    return {sa * cb * cc + ca * sb * sc, ca * sb * cc - sa * cb * sc, ca * cb * sc - sa * sb * cc,
            ca * cb * cc + sa * sb * sc};
}

Vector3 Quaternion::eulerAngles() const {
    // With half angles a, b, c of x, y, z (x taken in [-90, 90]):
    //   w + x = (cos a + sin a) cos((b - c)),   y - z = (cos a + sin a) sin((b - c))
    //   w - x = (cos a - sin a) cos((b + c)),   y + z = (cos a - sin a) sin((b + c))
    // Working from these sums keeps the answer stable right up to gimbal lock.
    const float p = w + x, q = y - z;
    // The sums p and q depend on (y - z) / 2 and m and n on (y + z) / 2, so yaw and roll can be
    // recovered separately below.
    const float m = w - x, n = y + z;
    const float aa = p * p + q * q;  // (cos a + sin a)^2 = 1 + sin x  (times |q|^2)
    const float bb = m * m + n * n;  // (cos a - sin a)^2 = 1 - sin x
    const float scale = aa + bb;
    // A zero or NaN quaternion holds no rotation, so the angles are reported as zero.
    if (!(scale > 0.0f)) return Vector3::zero();
    // The two arguments are sin x and cos x times the same scale. The second is never negative,
    // which holds pitch to -90..90 before wrapping; a pitch of -30 is returned as 330.
    const float pitch = std::atan2(aa - bb, 2.0f * std::sqrt(aa) * std::sqrt(bb));
    float half_diff = std::atan2(q, p);  // (y - z) / 2
    float half_sum = std::atan2(n, m);   // (y + z) / 2
    // At the lock only y - z (x = +90) or y + z (x = -90) is defined; put it all in y.
    constexpr float kLock = 1e-12f;
    // Near x = +90, m and n are almost zero and their angle is noise. Copying half_diff makes roll
    // zero and puts the whole of y - z into yaw.
    if (bb <= kLock * scale) half_sum = half_diff;
    else if (aa <= kLock * scale) half_diff = half_sum;
    const float yaw = half_sum + half_diff;
    const float roll = half_sum - half_diff;
    return {wrap360(pitch * math::Rad2Deg), wrap360(yaw * math::Rad2Deg), wrap360(roll * math::Rad2Deg)};
}

// The axis needn't have unit length. An axis too short to normalize gives no rotation.
Quaternion Quaternion::AngleAxis(float degrees, const Vector3& axis) {
    const Vector3 n = axis.normalized();
    if (n == Vector3::zero()) return identity();
    const float half = degrees * math::Deg2Rad * 0.5f;
    const float s = std::sin(half);
    return {n.x * s, n.y * s, n.z * s, std::cos(half)};
}

// The angle comes out between 0 and 360. It exceeds 180 when w is negative, since the quaternion's
// sign isn't flipped first.
void Quaternion::ToAngleAxis(float& angleDegrees, Vector3& axis) const {
    const Quaternion q = normalized();
    const float len = std::sqrt(q.x * q.x + q.y * q.y + q.z * q.z);
    angleDegrees = 2.0f * std::atan2(len, q.w) * math::Rad2Deg;
    // With no rotation the axis is undefined, so a fixed one is returned with an angle of exactly
    // 0.
    if (len < 1e-7f) {
        axis = Vector3::right();
        angleDegrees = 0.0f;
    } else {
        axis = Vector3(q.x, q.y, q.z) / len;
    }
}

// Builds a rotation that carries the forward axis onto forward and keeps the up axis as close to
// up as that allows. Neither argument needs unit length.
Quaternion Quaternion::LookRotation(const Vector3& forward, const Vector3& up) {
    const Vector3 f = forward.normalized();
    if (f == Vector3::zero()) {
        Log::Warning("Look rotation viewing vector is zero");
        return identity();
    }
    Vector3 r = Vector3::Cross(up, f);
    const float rl = r.magnitude();
    // When up is zero or parallel to forward it can't fix the roll, so the direct turn from the
    // forward axis is used.
    if (rl < 1e-6f) return FromToRotation(Vector3::forward(), f);
    r = r / rl;
    // The given up may lean toward forward, so the real up is rebuilt from the two perpendicular
    // unit vectors; fromBasis needs an orthonormal basis.
    const Vector3 u = Vector3::Cross(f, r);
    return fromBasis(r, u, f);
}

Quaternion Quaternion::FromToRotation(const Vector3& from, const Vector3& to) {
    const Vector3 a = from.normalized();
    const Vector3 b = to.normalized();
    if (a == Vector3::zero() || b == Vector3::zero()) return identity();
    const Vector3 c = Vector3::Cross(a, b);
    // The cross product has length sin(angle) and the last part is 1 + cos(angle), which is the
    // half-angle quaternion times a common factor. For a quarter turn, a vector part of length 1
    // and w = 1 normalize to about 0.707 each.
    const Quaternion q{c.x, c.y, c.z, 1.0f + Vector3::Dot(a, b)};
    // For opposite directions both parts vanish and can't be normalized.
    if (Dot(q, q) < 1e-12f) {
        // Opposite directions: half a turn about any perpendicular axis.
        const Vector3 axis = Vector3::AnyPerpendicular(a);
        return {axis.x, axis.y, axis.z, 0.0f};
    }
    return q.normalized();
}

// A quaternion too short to scale becomes identity, so callers get a valid rotation instead of a
// division by zero.
Quaternion Quaternion::normalized() const {
    const float len = std::sqrt(Dot(*this, *this));
    if (len < 1e-7f) return identity();
    return scaled(*this, 1.0f / len);
}

Quaternion Quaternion::Inverse(const Quaternion& q) {
    const float sq = Dot(q, q);
    if (!(sq > 0.0f)) return identity();
    // Dividing by the squared length makes this a true inverse for non-unit quaternions as well.
    return scaled(conjugate(q), 1.0f / sq);
}

float Quaternion::Angle(const Quaternion& a, const Quaternion& b) {
    // From the relative rotation: atan2 stays accurate near 0, where acos(dot) loses everything.
    const Quaternion r = conjugate(a) * b;
    const float s = std::sqrt(r.x * r.x + r.y * r.y + r.z * r.z);
    // The absolute value picks the shorter way, since q and -q are the same rotation, so the
    // result lies in 0..180. atan2 depends on the ratio alone, so the inputs needn't have unit
    // length.
    return 2.0f * std::atan2(s, std::fabs(r.w)) * math::Rad2Deg;
}

Quaternion Quaternion::LerpUnclamped(const Quaternion& a, const Quaternion& b, float t) {
    // q and -q are the same rotation, but blending toward the one with a negative dot product
    // would take the long way round.
    const Quaternion bb = Dot(a, b) < 0.0f ? negated(b) : b;
    return added(scaled(a, 1.0f - t), scaled(bb, t)).normalized();
}
Quaternion Quaternion::Lerp(const Quaternion& a, const Quaternion& b, float t) {
    return LerpUnclamped(a, b, math::Clamp01(t));
}

Quaternion Quaternion::SlerpUnclamped(const Quaternion& a0, const Quaternion& b0, float t) {
    const Quaternion a = a0.normalized();
    Quaternion b = b0.normalized();
    float d = Dot(a, b);
    if (d < 0.0f) {
        b = negated(b);
        d = -d;
    }
    if (d > 0.9995f) {
        // Nearly the same: the arc is a line to float precision.
        return added(scaled(a, 1.0f - t), scaled(b, t)).normalized();
    }
    const float theta = std::acos(math::Min(d, 1.0f));
    // Here d lies in 0..0.9995, so theta is at least about 0.03 radians and s is far enough from
    // zero to divide by.
    const float s = std::sin(theta);
    const float wa = std::sin((1.0f - t) * theta) / s;
    const float wb = std::sin(t * theta) / s;
    return added(scaled(a, wa), scaled(b, wb)).normalized();
}
Quaternion Quaternion::Slerp(const Quaternion& a, const Quaternion& b, float t) {
    return SlerpUnclamped(a, b, math::Clamp01(t));
}

Quaternion Quaternion::RotateTowards(const Quaternion& from, const Quaternion& to, float maxDegrees) {
    const float angle = Angle(from, to);
    // The angle test comes first so that equal rotations don't lead to a division by zero below.
    if (angle == 0.0f || maxDegrees >= angle) return to;
    // Turns the angular limit into a fraction of the whole arc: 30 degrees out of 90 gives t =
    // 1/3. A negative limit gives a negative t and turns away from the target.
    return SlerpUnclamped(from, to, maxDegrees / angle);
}

Vector3 Quaternion::operator*(const Vector3& v) const {
    const Vector3 u{x, y, z};
    // Gives the same result as q * v * conjugate(q) with two cross products. It holds for unit
    // quaternions only; other lengths would distort the vector.
    const Vector3 t = Vector3::Cross(u, v) * 2.0f;
    return v + t * w + Vector3::Cross(u, t);
}

// ---------------------------------------------------------------------------------------------------------------
// Colors

Color Color::LerpUnclamped(const Color& a, const Color& b, float t) {
    return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t, a.a + (b.a - a.a) * t};
}
Color Color::Lerp(const Color& a, const Color& b, float t) { return LerpUnclamped(a, b, math::Clamp01(t)); }

namespace {
// Clamping first keeps the rounded value within 0..255, so the narrowing cast doesn't wrap. An
// input of 0.5 gives 127.5, which rounds to 128.
uint8_t toByte(float v) { return static_cast<uint8_t>(math::RoundToInt(math::Clamp01(v) * 255.0f)); }
uint8_t lerpByte(uint8_t a, uint8_t b, float t) {
    // The bytes are promoted to int before subtracting, so a falling channel works: 200 to 100 at
    // t = 0.25 gives 175.
    return static_cast<uint8_t>(math::Clamp(math::RoundToInt(a + (b - a) * t), 0, 255));
}
}  // namespace

Color32::Color32(const Color& c) : r(toByte(c.r)), g(toByte(c.g)), b(toByte(c.b)), a(toByte(c.a)) {}

Color32 Color32::Lerp(const Color32& x, const Color32& y, float t) {
    t = math::Clamp01(t);
    return {lerpByte(x.r, y.r, t), lerpByte(x.g, y.g, t), lerpByte(x.b, y.b, t), lerpByte(x.a, y.a, t)};
}

// ---------------------------------------------------------------------------------------------------------------
// Rect, RectOffset, Bounds

bool Rect::Contains(const Vector2& point) const {
    // Ordering the edges first lets a rect with negative width or height contain the same area.
    // The low edge is inside and the high edge outside, so adjoining rects don't both claim a
    // point on their shared edge.
    const float x0 = math::Min(xMin(), xMax()), x1 = math::Max(xMin(), xMax());
    const float y0 = math::Min(yMin(), yMax()), y1 = math::Max(yMin(), yMax());
    return point.x >= x0 && point.x < x1 && point.y >= y0 && point.y < y1;
}

bool Rect::Overlaps(const Rect& o) const {
    const float ax0 = math::Min(xMin(), xMax()), ax1 = math::Max(xMin(), xMax());
    const float ay0 = math::Min(yMin(), yMax()), ay1 = math::Max(yMin(), yMax());
    const float bx0 = math::Min(o.xMin(), o.xMax()), bx1 = math::Max(o.xMin(), o.xMax());
    const float by0 = math::Min(o.yMin(), o.yMax()), by1 = math::Max(o.yMin(), o.yMax());
    // The strict comparisons mean that rects touching just along an edge don't overlap.
    return bx1 > ax0 && bx0 < ax1 && by1 > ay0 && by0 < ay1;
}

// Grows the rect outward by the offsets. Remove is the reverse, and can leave a negative size if
// the offsets exceed the rect.
Rect RectOffset::Add(const Rect& r) const {
    return {r.x - left, r.y - top, r.width + horizontal(), r.height + vertical()};
}
Rect RectOffset::Remove(const Rect& r) const {
    return {r.x + left, r.y + top, r.width - horizontal(), r.height - vertical()};
}

// Expects mn to be the lower corner on each axis, as swapped corners would give negative extents.
// The center is derived from the extents, so they have to be set first.
void Bounds::SetMinMax(const Vector3& mn, const Vector3& mx) {
    extents = (mx - mn) * 0.5f;
    center = mn + extents;
}
// The old corners are read into temporaries before SetMinMax overwrites the center and extents.
void Bounds::Encapsulate(const Vector3& point) { SetMinMax(Vector3::Min(min(), point), Vector3::Max(max(), point)); }
void Bounds::Encapsulate(const Bounds& other) {
    SetMinMax(Vector3::Min(min(), other.min()), Vector3::Max(max(), other.max()));
}
void Bounds::Expand(float amount) {
    // The amount is added to the full size, so half of it goes on each side: 2 makes every side 1
    // unit farther out.
    const float h = amount * 0.5f;
    extents += Vector3(h, h, h);
}
bool Bounds::Contains(const Vector3& p) const {
    const Vector3 mn = min(), mx = max();
    // Both faces count as inside, unlike Rect::Contains, which leaves out the high edge.
    return p.x >= mn.x && p.x <= mx.x && p.y >= mn.y && p.y <= mx.y && p.z >= mn.z && p.z <= mx.z;
}
bool Bounds::Intersects(const Bounds& o) const {
    const Vector3 amn = min(), amx = max(), bmn = o.min(), bmx = o.max();
    // Boxes overlap when their ranges meet on all three axes; touching faces count.
    return amn.x <= bmx.x && amx.x >= bmn.x && amn.y <= bmx.y && amx.y >= bmn.y && amn.z <= bmx.z &&
           amx.z >= bmn.z;
}
Vector3 Bounds::ClosestPoint(const Vector3& p) const {
    const Vector3 mn = min(), mx = max();
    return {math::Clamp(p.x, mn.x, mx.x), math::Clamp(p.y, mn.y, mx.y), math::Clamp(p.z, mn.z, mx.z)};
}
// A point inside the box is its own closest point, so its distance is 0.
float Bounds::SqrDistance(const Vector3& p) const { return (ClosestPoint(p) - p).sqrMagnitude(); }

// ---------------------------------------------------------------------------------------------------------------
// Matrix4x4

Matrix4x4 Matrix4x4::identity() {
    // Like the other builders here, this writes just the nonzero cells and relies on a default
    // matrix being all zero.
    Matrix4x4 r;
    for (int i = 0; i < 4; ++i) r(i, i) = 1.0f;
    return r;
}

Matrix4x4 Matrix4x4::Scale(const Vector3& s) {
    Matrix4x4 r;
    r(0, 0) = s.x;
    r(1, 1) = s.y;
    r(2, 2) = s.z;
    r(3, 3) = 1.0f;
    return r;
}

Matrix4x4 Matrix4x4::Translate(const Vector3& t) {
    Matrix4x4 r = identity();
    r(0, 3) = t.x;
    r(1, 3) = t.y;
    r(2, 3) = t.z;
    return r;
}

// Normalizes first because these formulas give a pure rotation for a unit quaternion only.
Matrix4x4 Matrix4x4::Rotate(const Quaternion& rotation) {
    const Quaternion q = rotation.normalized();
    const float x = q.x, y = q.y, z = q.z, w = q.w;
    Matrix4x4 r;
    r(0, 0) = 1.0f - 2.0f * (y * y + z * z);
    r(0, 1) = 2.0f * (x * y - w * z);
    r(0, 2) = 2.0f * (x * z + w * y);
    r(1, 0) = 2.0f * (x * y + w * z);
    r(1, 1) = 1.0f - 2.0f * (x * x + z * z);
    r(1, 2) = 2.0f * (y * z - w * x);
    r(2, 0) = 2.0f * (x * z - w * y);
    r(2, 1) = 2.0f * (y * z + w * x);
    r(2, 2) = 1.0f - 2.0f * (x * x + y * y);
    r(3, 3) = 1.0f;
    return r;
}

// Equals Translate * Rotate * Scale without the full products: scaling the columns of the rotation
// applies scale before rotation, and the position goes in the last column.
Matrix4x4 Matrix4x4::TRS(const Vector3& position, const Quaternion& rotation, const Vector3& scale) {
    Matrix4x4 r = Rotate(rotation);
    for (int row = 0; row < 3; ++row) {
        r(row, 0) *= scale.x;
        r(row, 1) *= scale.y;
        r(row, 2) *= scale.z;
    }
    r(0, 3) = position.x;
    r(1, 3) = position.y;
    r(2, 3) = position.z;
    return r;
}

Matrix4x4 Matrix4x4::Perspective(float fovDegrees, float aspect, float zNear, float zFar) {
    const float tanHalf = std::tan(fovDegrees * math::Deg2Rad * 0.5f);
    // Each of these would lead to a division by zero or to infinite or NaN cells, so the matrix
    // falls back to identity after logging.
    if (aspect == 0.0f || zNear == zFar || tanHalf == 0.0f || !std::isfinite(tanHalf) || !std::isfinite(aspect)) {
        Log::Error("Matrix4x4::Perspective: degenerate projection (fov " + std::to_string(fovDegrees) + ", aspect " +
                   std::to_string(aspect) + ", near " + std::to_string(zNear) + ", far " + std::to_string(zFar) +
                   "); expected fov in (0, 180), aspect != 0, near != far. Using identity");
        return identity();
    }
    const float f = 1.0f / tanHalf;
    Matrix4x4 r;
    r(0, 0) = f / aspect;
    r(1, 1) = f;
    // The camera looks along -z and depth maps to -1..1. With near 1 and far 3 the two depth cells
    // are -2 and -3: z = -1 gives -1 / 1 = -1, and z = -3 gives 3 / 3 = 1.
    r(2, 2) = (zFar + zNear) / (zNear - zFar);
    r(2, 3) = 2.0f * zFar * zNear / (zNear - zFar);
    // Copies -z into w, so the later divide by w shrinks distant points.
    r(3, 2) = -1.0f;
    return r;
}

Matrix4x4 Matrix4x4::Ortho(float left, float right, float bottom, float top, float zNear, float zFar) {
    if (left == right || bottom == top || zNear == zFar) {
        Log::Error("Matrix4x4::Ortho: degenerate volume (left " + std::to_string(left) + ", right " +
                   std::to_string(right) + ", bottom " + std::to_string(bottom) + ", top " + std::to_string(top) +
                   ", near " + std::to_string(zNear) + ", far " + std::to_string(zFar) +
                   "); expected non-zero width, height and depth. Using identity");
        return identity();
    }
    Matrix4x4 r;
    // Scale and offset map each range onto -1..1. For left 0 and right 10 they are 0.2 and -1, so
    // x = 0 gives -1 and x = 10 gives 1.
    r(0, 0) = 2.0f / (right - left);
    r(1, 1) = 2.0f / (top - bottom);
    r(2, 2) = -2.0f / (zFar - zNear);
    r(0, 3) = -(right + left) / (right - left);
    r(1, 3) = -(top + bottom) / (top - bottom);
    r(2, 3) = -(zFar + zNear) / (zFar - zNear);
    r(3, 3) = 1.0f;
    return r;
}

// On a column vector the right-hand matrix acts first, so swapping the operands changes the
// result.
Matrix4x4 Matrix4x4::operator*(const Matrix4x4& o) const {
    Matrix4x4 r;
    for (int row = 0; row < 4; ++row) {
        for (int col = 0; col < 4; ++col) {
            float sum = 0.0f;
            for (int k = 0; k < 4; ++k) sum += m(row, k) * o.m(k, col);
            r(row, col) = sum;
        }
    }
    return r;
}

Vector4 Matrix4x4::operator*(const Vector4& v) const {
    Vector4 r;
    for (int row = 0; row < 4; ++row) {
        r[row] = m(row, 0) * v.x + m(row, 1) * v.y + m(row, 2) * v.z + m(row, 3) * v.w;
    }
    return r;
}

// Divides by the resulting w, which projection matrices need. MultiplyPoint3x4 skips that work.
Vector3 Matrix4x4::MultiplyPoint(const Vector3& p) const {
    const Vector4 r = *this * Vector4(p.x, p.y, p.z, 1.0f);
    if (r.w == 0.0f) return {r.x, r.y, r.z};  // point at infinity: no divide
    const float inv = 1.0f / r.w;
    return {r.x * inv, r.y * inv, r.z * inv};
}

// Ignores the bottom row, so it matches MultiplyPoint just for matrices whose bottom row is 0, 0,
// 0, 1, such as those from TRS.
Vector3 Matrix4x4::MultiplyPoint3x4(const Vector3& p) const {
    return {m(0, 0) * p.x + m(0, 1) * p.y + m(0, 2) * p.z + m(0, 3),
            m(1, 0) * p.x + m(1, 1) * p.y + m(1, 2) * p.z + m(1, 3),
            m(2, 0) * p.x + m(2, 1) * p.y + m(2, 2) * p.z + m(2, 3)};
}

// Leaves out the last column, so directions aren't moved by translation.
Vector3 Matrix4x4::MultiplyVector(const Vector3& v) const {
    return {m(0, 0) * v.x + m(0, 1) * v.y + m(0, 2) * v.z, m(1, 0) * v.x + m(1, 1) * v.y + m(1, 2) * v.z,
            m(2, 0) * v.x + m(2, 1) * v.y + m(2, 2) * v.z};
}

float Matrix4x4::determinant() const { return glm::determinant(toGlm()); }

Matrix4x4 Matrix4x4::inverse() const {
    const glm::mat4 g = toGlm();
    // A singular matrix has no inverse and gets the zero matrix. The test is for exactly zero, so
    // a nearly singular matrix is still inverted, with very large cells.
    if (glm::determinant(g) == 0.0f) return zero();
    return fromGlm(glm::inverse(g));
}

Matrix4x4 Matrix4x4::transpose() const {
    Matrix4x4 r;
    for (int row = 0; row < 4; ++row)
        for (int col = 0; col < 4; ++col) r(col, row) = m(row, col);
    return r;
}

// In a matrix from TRS, column 3 holds the position and columns 0 to 2 the scaled axes.
Vector4 Matrix4x4::GetColumn(int col) const { return {m(0, col), m(1, col), m(2, col), m(3, col)}; }
Vector4 Matrix4x4::GetRow(int row) const { return {m(row, 0), m(row, 1), m(row, 2), m(row, 3)}; }
void Matrix4x4::SetColumn(int col, const Vector4& v) {
    for (int row = 0; row < 4; ++row) m(row, col) = v[row];
}
void Matrix4x4::SetRow(int row, const Vector4& v) {
    for (int col = 0; col < 4; ++col) m(row, col) = v[col];
}

glm::vec2 Vector2::toGlm() const { return {x, y}; }
Vector2 Vector2::fromGlm(const glm::vec2& v) { return {v.x, v.y}; }
glm::vec3 Vector3::toGlm() const { return {x, y, z}; }
Vector3 Vector3::fromGlm(const glm::vec3& v) { return {v.x, v.y, v.z}; }
glm::vec4 Vector4::toGlm() const { return {x, y, z, w}; }
Vector4 Vector4::fromGlm(const glm::vec4& v) { return {v.x, v.y, v.z, v.w}; }
glm::quat Quaternion::toGlm() const {
    // Components are set by name because GLM's quaternion constructor takes w first, unlike the
    // order used here.
    glm::quat q;
    q.x = x;
    q.y = y;
    q.z = z;
    q.w = w;
    return q;
}
Quaternion Quaternion::fromGlm(const glm::quat& q) { return {q.x, q.y, q.z, q.w}; }

glm::mat4 Matrix4x4::toGlm() const {
    glm::mat4 g(0.0f);
    for (int col = 0; col < 4; ++col)
        for (int row = 0; row < 4; ++row) g[col][row] = m(row, col);  // GLM indexes [column][row]
    return g;
}

// Must mirror the index swap in toGlm; otherwise a round trip, as in inverse, would return the
// transpose.
Matrix4x4 Matrix4x4::fromGlm(const glm::mat4& g) {
    Matrix4x4 r;
    for (int col = 0; col < 4; ++col)
        for (int row = 0; row < 4; ++row) r(row, col) = g[col][row];
    return r;
}

// ---------------------------------------------------------------------------------------------------------------
// AnimationCurve

namespace {
// Compares time alone, strictly, so keys at the same time count as equal in the sorts and
// searches.
bool keyBefore(const Keyframe& a, const Keyframe& b) { return a.time < b.time; }
}  // namespace

AnimationCurve::AnimationCurve(std::initializer_list<Keyframe> k) : keys(k) {
    // The stable sort keeps keys with equal times in the order given, which decides which of them
    // Evaluate uses.
    std::stable_sort(keys.begin(), keys.end(), keyBefore);
}
AnimationCurve::AnimationCurve(std::vector<Keyframe> k) : keys(std::move(k)) {
    std::stable_sort(keys.begin(), keys.end(), keyBefore);
}

// Keeps the keys sorted and returns the key's index. With keys at 0, 1 and 2, adding one at 1
// replaces that key and returns 1; adding one at 1.5 inserts it and returns 2. The binary search
// needs the keys to be sorted already.
int AnimationCurve::AddKey(const Keyframe& key) {
    auto it = std::lower_bound(keys.begin(), keys.end(), key, keyBefore);
    if (it != keys.end() && it->time == key.time) {
        *it = key;
    } else {
        it = keys.insert(it, key);
    }
    return static_cast<int>(it - keys.begin());
}

float AnimationCurve::Evaluate(float time) const {
    if (keys.empty()) return 0.0f;
    // The check walks the keys on every call because keys can be changed from outside. Unsorted
    // keys cost a copy and a sort each time, as the curve itself is left as it was.
    if (!std::is_sorted(keys.begin(), keys.end(), keyBefore)) {
        // Someone pushed keys out of order; answer as if they were sorted rather than read garbage.
        AnimationCurve sorted(keys);
        return sorted.Evaluate(time);
    }
    const Keyframe& first = keys.front();
    const Keyframe& last = keys.back();
    // Outside the keys the curve holds its end values, and NaN is treated as before the start.
    // With these cases gone, time lies strictly between the first and last key.
    if (std::isnan(time) || time <= first.time) return first.value;
    if (time >= last.time) return last.value;
    // Finds the first key strictly later than time. It can't be the first key or the end, so the
    // key before it exists. Among keys with equal times that earlier key is the last one, so dt
    // can't be zero.
    const auto next = std::upper_bound(keys.begin(), keys.end(), time,
                                       [](float t, const Keyframe& k) { return t < k.time; });
    const Keyframe& k1 = *next;
    const Keyframe& k0 = *(next - 1);
    const float dt = k1.time - k0.time;  // > 0: k0.time <= time < k1.time
    // A non-finite tangent on either side makes the segment a step: it holds k0's value until k1's
    // time.
    if (!std::isfinite(k0.outTangent) || !std::isfinite(k1.inTangent)) return k0.value;
    const float s = (time - k0.time) / dt;
    const float s2 = s * s;
    const float s3 = s2 * s;
    const float h00 = 2.0f * s3 - 3.0f * s2 + 1.0f;
    const float h10 = s3 - 2.0f * s2 + s;
    const float h01 = -2.0f * s3 + 3.0f * s2;
    const float h11 = s3 - s2;
    // Cubic Hermite blend. Tangents are slopes per unit of time, so they are multiplied by dt to
    // fit s, which runs from 0 to 1. At s = 0.5 both values weigh 0.5 and the tangent terms 0.125
    // and -0.125.
    return h00 * k0.value + h10 * dt * k0.outTangent + h01 * k1.value + h11 * dt * k1.inTangent;
}

AnimationCurve AnimationCurve::Linear(float timeStart, float valueStart, float timeEnd, float valueEnd) {
    // A zero-length span would divide by zero in the slope, so it becomes a single key with the
    // start value.
    if (timeStart == timeEnd) return AnimationCurve{Keyframe{timeStart, valueStart}};
    const float slope = (valueEnd - valueStart) / (timeEnd - timeStart);
    // Giving every tangent the slope of the line makes the cubic collapse to a straight line.
    // Reversed times also work, as the constructor sorts the keys and the slope is the same either
    // way.
    return AnimationCurve{Keyframe{timeStart, valueStart, slope, slope}, Keyframe{timeEnd, valueEnd, slope, slope}};
}

AnimationCurve AnimationCurve::EaseInOut(float timeStart, float valueStart, float timeEnd, float valueEnd) {
    if (timeStart == timeEnd) return AnimationCurve{Keyframe{timeStart, valueStart}};
    // Passes no tangents, so the shape between the keys follows from Keyframe's default tangents.
    return AnimationCurve{Keyframe{timeStart, valueStart}, Keyframe{timeEnd, valueEnd}};
}

AnimationCurve AnimationCurve::Constant(float timeStart, float timeEnd, float value) {
    if (timeStart == timeEnd) return AnimationCurve{Keyframe{timeStart, value}};
    return AnimationCurve{Keyframe{timeStart, value}, Keyframe{timeEnd, value}};
}

// ---------------------------------------------------------------------------------------------------------------
// LayerMask

LayerMask LayerMask::FromLayer(int layer) {
    // Unlike Layers::Mask, which wraps the number modulo 32, this rejects it: layer 32 logs an
    // error and gives a default mask instead of layer 0's bit.
    if (layer < 0 || layer > 31) {
        Log::Error("LayerMask: layer " + std::to_string(layer) + " is out of range (expected 0..31)");
        return {};
    }
    // The shift is done on an unsigned value so that layer 31 can use the top bit; as an int that
    // mask is negative.
    return LayerMask(static_cast<int>(1u << layer));
}

}  // namespace engine
