/*
 * Stateless arithmetic on engine vectors, taken component by component. The shorter overloads
 * mostly fill in a default and pass on: the one-corner and no-argument random forms end in the
 * two-corner one, and each Local damping form assigns the result of its copying namesake. The
 * copying damping forms choose the speed limit and the frame time, then hand the step to the
 * engine. What a damped motion remembers between frames lives in the caller's currentVelocity, so
 * the same variable has to come back on each call.
 */
#include "packages/core/Vector3Extension.h"

#include <cmath>

#include "engine/core/Random.h"
#include "engine/core/Time.h"

namespace zorv {

using engine::Vector2;
using engine::Vector3;

// The sign is dropped per component: (-1, 2, -3) becomes (1, 2, 3). A NaN component stays NaN.
Vector3 Vector3Extension::Abs(const Vector3& v) { return {std::fabs(v.x), std::fabs(v.y), std::fabs(v.z)}; }

// The copying forms take v by value and build a new vector, so the result must be used; the
// caller's own vector does not move.
Vector3 Vector3Extension::SetX(Vector3 v, float x) { return {x, v.y, v.z}; }
void Vector3Extension::SetXLocal(Vector3& v, float x) { v.x = x; }
Vector3 Vector3Extension::SetY(Vector3 v, float y) { return {v.x, y, v.z}; }
void Vector3Extension::SetYLocal(Vector3& v, float y) { v.y = y; }
Vector3 Vector3Extension::SetZ(Vector3 v, float z) { return {v.x, v.y, z}; }
void Vector3Extension::SetZLocal(Vector3& v, float z) { v.z = z; }
Vector3 Vector3Extension::SetXY(Vector3 v, float x, float y) { return {x, y, v.z}; }
void Vector3Extension::SetXYLocal(Vector3& v, float x, float y) {
    v.x = x;
    v.y = y;
}
Vector3 Vector3Extension::SetXY(Vector3 v, const Vector2& param) { return {param.x, param.y, v.z}; }
Vector3 Vector3Extension::SetYZ(Vector3 v, float y, float z) { return {v.x, y, z}; }
void Vector3Extension::SetYZLocal(Vector3& v, float y, float z) {
    v.y = y;
    v.z = z;
}
Vector3 Vector3Extension::SetXZ(Vector3 v, float x, float z) { return {x, v.y, z}; }
void Vector3Extension::SetXZLocal(Vector3& v, float x, float z) {
    v.x = x;
    v.z = z;
}
// Gives the same result as SetXY with a Vector2: z comes from v, as b has none to offer.
Vector3 Vector3Extension::Set(Vector3 v, const Vector2& b) { return {b.x, b.y, v.z}; }
void Vector3Extension::SetLocal(Vector3& v, const Vector2& b) {
    v.x = b.x;
    v.y = b.y;
}
Vector3 Vector3Extension::Set(Vector3 v, float x, float y) { return {x, y, v.z}; }
void Vector3Extension::SetLocal(Vector3& v, float x, float y) {
    v.x = x;
    v.y = y;
}
// Unlike the two-component overloads above, this one replaces z too, so nothing of the old vector
// remains.
void Vector3Extension::SetLocal(Vector3& v, float x, float y, float z) { v = {x, y, z}; }

Vector3 Vector3Extension::AddX(Vector3 v, float f) { return {v.x + f, v.y, v.z}; }
void Vector3Extension::AddXLocal(Vector3& v, float f) { v.x += f; }
Vector3 Vector3Extension::AddY(Vector3 v, float f) { return {v.x, v.y + f, v.z}; }
void Vector3Extension::AddYLocal(Vector3& v, float f) { v.y += f; }
Vector3 Vector3Extension::AddZ(Vector3 v, float f) { return {v.x, v.y, v.z + f}; }
void Vector3Extension::AddZLocal(Vector3& v, float f) { v.z += f; }
Vector3 Vector3Extension::AddXY(Vector3 v, float x, float y) { return {v.x + x, v.y + y, v.z}; }
Vector3 Vector3Extension::Add(Vector3 v, float x, float y) { return {v.x + x, v.y + y, v.z}; }
void Vector3Extension::AddLocal(Vector3& v, float x, float y) {
    v.x += x;
    v.y += y;
}
Vector3 Vector3Extension::Add(Vector3 v, const Vector2& b) { return {v.x + b.x, v.y + b.y, v.z}; }
void Vector3Extension::AddLocal(Vector3& v, const Vector2& b) {
    v.x += b.x;
    v.y += b.y;
}
// b may be v itself, since each component is read and written on its own: (1, 2, 3) added to
// itself becomes (2, 4, 6).
void Vector3Extension::AddLocal(Vector3& v, const Vector3& b) {
    v.x += b.x;
    v.y += b.y;
    v.z += b.z;
}
void Vector3Extension::SubLocal(Vector3& v, const Vector3& b) {
    v.x -= b.x;
    v.y -= b.y;
    v.z -= b.z;
}
Vector3 Vector3Extension::SubX(Vector3 v, float f) { return {v.x - f, v.y, v.z}; }
Vector3 Vector3Extension::SubY(Vector3 v, float f) { return {v.x, v.y - f, v.z}; }

Vector3 Vector3Extension::MulX(Vector3 v, float f) { return {v.x * f, v.y, v.z}; }
void Vector3Extension::MulXLocal(Vector3& v, float f) { v.x *= f; }
Vector3 Vector3Extension::MulY(Vector3 v, float f) { return {v.x, v.y * f, v.z}; }
void Vector3Extension::MulYLocal(Vector3& v, float f) { v.y *= f; }
Vector3 Vector3Extension::MulZ(Vector3 v, float f) { return {v.x, v.y, v.z * f}; }
void Vector3Extension::MulZLocal(Vector3& v, float f) { v.z *= f; }
// y passes through unscaled: (2, 3, 4) with x = 10 and z = 0.5 gives (20, 3, 2).
Vector3 Vector3Extension::MulXZ(Vector3 v, float x, float z) { return {v.x * x, v.y, v.z * z}; }
Vector3 Vector3Extension::DivX(Vector3 v, float f) { return {v.x / f, v.y, v.z}; }
void Vector3Extension::DivXLocal(Vector3& v, float f) { v.x /= f; }
Vector3 Vector3Extension::DivY(Vector3 v, float f) { return {v.x, v.y / f, v.z}; }
void Vector3Extension::DivYLocal(Vector3& v, float f) { v.y /= f; }
Vector3 Vector3Extension::DivZ(Vector3 v, float f) { return {v.x, v.y, v.z / f}; }
void Vector3Extension::DivZLocal(Vector3& v, float f) { v.z /= f; }
Vector3 Vector3Extension::Mul(Vector3 v, const Vector3& b) { return {v.x * b.x, v.y * b.y, v.z * b.z}; }
Vector3 Vector3Extension::Div(Vector3 v, const Vector3& b) { return {v.x / b.x, v.y / b.y, v.z / b.z}; }
Vector3 Vector3Extension::Mul(Vector3 v, const Vector2& b) { return {v.x * b.x, v.y * b.y, v.z}; }
Vector3 Vector3Extension::Div(Vector3 v, const Vector2& b) { return {v.x / b.x, v.y / b.y, v.z}; }

// The three draws are separate statements so that their order is plain. Reordering them would give
// a different vector from the same generator state.
Vector3 Vector3Extension::Random(const Vector3& close, const Vector3& far) {
    const float x = engine::Random::Range(close.x, far.x);
    const float y = engine::Random::Range(close.y, far.y);
    const float z = engine::Random::Range(close.z, far.z);
    return {x, y, z};
}
Vector3 Vector3Extension::Random(const Vector3& v) { return Random(Vector3::zero(), v); }
Vector3 Vector3Extension::Random() { return Random(Vector3::zero(), Vector3::one()); }

Vector2 Vector3Extension::ToVector2(const Vector3& v) { return {v.x, v.y}; }

// The old value of backingField plays no part unless it is also passed as from or to.
void Vector3Extension::LerpLocal(Vector3& backingField, const Vector3& from, const Vector3& to, float t) {
    backingField = Vector3::Lerp(from, to, t);
}
// The start is overwritten, so repeated calls with the same t cover a share of what is left rather
// than an even path: from 0 to 10 with t = 0.5 gives 5, then 7.5, then 8.75.
void Vector3Extension::LerpLocal(Vector3& from, const Vector3& to, float t) { from = Vector3::Lerp(from, to, t); }
void Vector3Extension::LerpLocal(Vector3& from, const Vector2& to, float t) {
    // Interpolating a 2D copy of x and y leaves from.z out of the calculation, so it keeps its
    // exact value.
    const Vector2 xy = Vector2::Lerp(Vector2(from.x, from.y), to, t);
    from.x = xy.x;
    from.y = xy.y;
}
// Differs from LerpLocal outside [0, 1]: from 0 to 10 with t = 1.5 this returns 15, where
// LerpLocal stops at 10.
Vector3 Vector3Extension::Lerp(const Vector3& from, const Vector3& to, float t) {
    return Vector3::LerpUnclamped(from, to, t);
}
Vector3 Vector3Extension::SmoothStep(const Vector3& fromTarget, const Vector3& toTarget, float t) {
    // The curve below only eases inside [0, 1]. Without the clamp, t = 2 would give s = 12 - 16 =
    // -4 and throw the result far behind the start.
    t = engine::math::Clamp01(t);
    // The slope is 0 at both ends, so motion starts and stops gently. For t = 0.25, s = 0.1875 -
    // 0.03125 = 0.15625, which takes 0 toward 10 only as far as 1.5625; t = 0.5 gives exactly
    // half.
    const float s = 3.0f * t * t - 2.0f * t * t * t;
    return fromTarget + (toTarget - fromTarget) * s;
}

// Meant for one call per frame, as the step length is the current frame's time. Resetting
// currentVelocity between calls would make the motion start from rest each time.
Vector3 Vector3Extension::SmoothDamp(const Vector3& current, const Vector3& target, Vector3& currentVelocity,
                                     float smoothTime) {
    return Vector3::SmoothDamp(current, target, currentVelocity, smoothTime, engine::math::Infinity,
                               engine::Time::deltaTime());
}
Vector3 Vector3Extension::SmoothDamp(const Vector3& current, const Vector3& target, Vector3& currentVelocity,
                                     float smoothTime, float maxSpeed) {
    return Vector3::SmoothDamp(current, target, currentVelocity, smoothTime, maxSpeed, engine::Time::deltaTime());
}
// The caller supplies the step length here, which suits updates that do not run once per rendered
// frame.
Vector3 Vector3Extension::SmoothDamp(const Vector3& current, const Vector3& target, Vector3& currentVelocity,
                                     float smoothTime, float maxSpeed, float deltaTime) {
    return Vector3::SmoothDamp(current, target, currentVelocity, smoothTime, maxSpeed, deltaTime);
}
// Using unscaled time keeps the motion going while the time scale is 0, when the scaled forms
// stand still.
Vector3 Vector3Extension::SmoothDampUnscaled(const Vector3& current, const Vector3& target, Vector3& currentVelocity,
                                             float smoothTime) {
    return Vector3::SmoothDamp(current, target, currentVelocity, smoothTime, engine::math::Infinity,
                               engine::Time::unscaledDeltaTime());
}
Vector3 Vector3Extension::SmoothDampUnscaled(const Vector3& current, const Vector3& target, Vector3& currentVelocity,
                                             float smoothTime, float maxSpeed) {
    return Vector3::SmoothDamp(current, target, currentVelocity, smoothTime, maxSpeed,
                               engine::Time::unscaledDeltaTime());
}
// current is both input and output: the step is worked out from the old position and then stored
// over it, while currentVelocity is updated by the inner call.
void Vector3Extension::SmoothDampLocal(Vector3& current, const Vector3& target, Vector3& currentVelocity,
                                       float smoothTime) {
    current = SmoothDamp(current, target, currentVelocity, smoothTime);
}
void Vector3Extension::SmoothDampLocal(Vector3& current, const Vector3& target, Vector3& currentVelocity,
                                       float smoothTime, float maxSpeed) {
    current = SmoothDamp(current, target, currentVelocity, smoothTime, maxSpeed);
}
void Vector3Extension::SmoothDampLocal(Vector3& current, const Vector3& target, Vector3& currentVelocity,
                                       float smoothTime, float maxSpeed, float deltaTime) {
    current = SmoothDamp(current, target, currentVelocity, smoothTime, maxSpeed, deltaTime);
}
void Vector3Extension::SmoothDampUnscaledLocal(Vector3& current, const Vector3& target, Vector3& currentVelocity,
                                               float smoothTime) {
    current = SmoothDampUnscaled(current, target, currentVelocity, smoothTime);
}
void Vector3Extension::SmoothDampUnscaledLocal(Vector3& current, const Vector3& target, Vector3& currentVelocity,
                                               float smoothTime, float maxSpeed) {
    current = SmoothDampUnscaled(current, target, currentVelocity, smoothTime, maxSpeed);
}

// The sign tells the turn from a to b: (1, 0) and (0, 1) give 1, swapped they give -1, and
// parallel vectors give 0. Both z components are ignored.
float Vector3Extension::Cross(const Vector3& a, const Vector3& b) { return a.x * b.y - a.y * b.x; }
// Not the same as the minus operator or SubLocal, which subtract z as well: (5, 5, 5) and (1, 2,
// 3) give (4, 3, 5) here.
Vector3 Vector3Extension::Sub(const Vector3& a, const Vector3& b) { return {a.x - b.x, a.y - b.y, a.z}; }
// z counts here, unlike in Cross and Sub. The root is not taken, so compare with a squared limit:
// a distance of 5 returns 25.
float Vector3Extension::SqrDistance(const Vector3& a, const Vector3& b) { return (a - b).sqrMagnitude(); }

// With multiplier 10, 1.26 becomes 12.6, rounds to 13 and returns as 1.3. The multiplier must not
// be 0, which ends in 0 / 0 and makes each component NaN. Products beyond the int range saturate,
// so with multiplier 1000 components past about 2.1 million are cut to that limit.
Vector3 Vector3Extension::Compress(const Vector3& v, int multiplier) {
    const float m = static_cast<float>(multiplier);
    // The float product rounded in double is the same whole number as rounded in float; RoundToInt ties to
    // even and saturates (NaN gives 0) instead of the undefined conversion of an out-of-range value.
    auto snap = [m](float c) { return static_cast<float>(engine::math::RoundToInt(c * m)) / m; };
    return {snap(v.x), snap(v.y), snap(v.z)};
}

// Lists and arrays are both std::vector here, so one loop serves both names.
std::vector<Vector2> Vector3Extension::ToVector2List(const std::vector<Vector3>& list) { return ToVector2Array(list); }
// z is filled with 0, so a trip to 2D and back loses depth: (1, 2, 3) returns as (1, 2, 0).
std::vector<Vector3> Vector3Extension::ToVector3List(const std::vector<Vector2>& list) {
    std::vector<Vector3> out;
    out.reserve(list.size());
    for (const Vector2& v : list) out.emplace_back(v.x, v.y, 0.0f);
    return out;
}
// Order and count are kept, and an empty input gives an empty result. Reserving first avoids
// regrowth while appending.
std::vector<Vector2> Vector3Extension::ToVector2Array(const std::vector<Vector3>& array) {
    std::vector<Vector2> out;
    out.reserve(array.size());
    for (const Vector3& v : array) out.emplace_back(v.x, v.y);
    return out;
}

}  // namespace zorv
