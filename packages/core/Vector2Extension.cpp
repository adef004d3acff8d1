/*
 * Supplies component-wise arithmetic, random picks, rotation, interpolation and damping for 2D
 * vectors. The plain forms take the vector by value or const reference and return a new one, while
 * the Local forms write their result into the first argument. Interpolation and damping are handed
 * to the engine's Vector2, and the shorter SmoothDamp overloads fill in the frame's delta time
 * and, where needed, an unlimited speed.
 */
#include "packages/core/Vector2Extension.h"

#include <cmath>

#include "engine/core/Random.h"
#include "engine/core/Time.h"

namespace zorv {

using engine::Vector2;
using engine::Vector3;

void Vector2Extension::SetLocal(Vector2& v, float x, float y) {
    v.x = x;
    v.y = y;
}
void Vector2Extension::SetXYLocal(Vector2& v, float x, float y) { SetLocal(v, x, y); }
// v is a copy, so the caller's vector keeps its old x; SetXLocal is the form that changes it.
Vector2 Vector2Extension::SetX(Vector2 v, float f) { return {f, v.y}; }
void Vector2Extension::SetXLocal(Vector2& v, float f) { v.x = f; }
Vector2 Vector2Extension::SetY(Vector2 v, float f) { return {v.x, f}; }
void Vector2Extension::SetYLocal(Vector2& v, float f) { v.y = f; }
// Widens to three dimensions, since a Vector2 has no z to set.
Vector3 Vector2Extension::SetZ(Vector2 v, float f) { return {v.x, v.y, f}; }

Vector2 Vector2Extension::AddX(Vector2 v, float f) { return {v.x + f, v.y}; }
void Vector2Extension::AddXLocal(Vector2& v, float f) { v.x += f; }
Vector2 Vector2Extension::AddY(Vector2 v, float f) { return {v.x, v.y + f}; }
void Vector2Extension::AddYLocal(Vector2& v, float f) { v.y += f; }
Vector2 Vector2Extension::Add(Vector2 v, const Vector2& b) { return {v.x + b.x, v.y + b.y}; }
void Vector2Extension::AddLocal(Vector2& v, const Vector2& b) {
    v.x += b.x;
    v.y += b.y;
}
Vector2 Vector2Extension::Add(Vector2 v, float x, float y) { return {v.x + x, v.y + y}; }
void Vector2Extension::AddLocal(Vector2& v, float x, float y) {
    v.x += x;
    v.y += y;
}

Vector2 Vector2Extension::MulX(Vector2 v, float f) { return {v.x * f, v.y}; }
void Vector2Extension::MulXLocal(Vector2& v, float f) { v.x *= f; }
Vector2 Vector2Extension::MulY(Vector2 v, float f) { return {v.x, v.y * f}; }
void Vector2Extension::MulYLocal(Vector2& v, float f) { v.y *= f; }
// The divisor is not checked: with IEEE floats, dividing by zero gives an infinity, or NaN for 0 /
// 0, and the same goes for the other Div forms.
Vector2 Vector2Extension::DivX(Vector2 v, float f) { return {v.x / f, v.y}; }
void Vector2Extension::DivXLocal(Vector2& v, float f) { v.x /= f; }
Vector2 Vector2Extension::DivY(Vector2 v, float f) { return {v.x, v.y / f}; }
void Vector2Extension::DivYLocal(Vector2& v, float f) { v.y /= f; }
// Multiplies component by component, not as a dot product: (2, 3) and (4, 5) give (8, 15).
Vector2 Vector2Extension::Mul(Vector2 v, const Vector2& b) { return {v.x * b.x, v.y * b.y}; }
void Vector2Extension::MulLocal(Vector2& v, const Vector2& b) {
    v.x *= b.x;
    v.y *= b.y;
}
Vector2 Vector2Extension::Div(Vector2 v, const Vector2& b) { return {v.x / b.x, v.y / b.y}; }
void Vector2Extension::DivLocal(Vector2& v, const Vector2& b) {
    v.x /= b.x;
    v.y /= b.y;
}

Vector3 Vector2Extension::ToVector3(const Vector2& v) { return {v.x, v.y, 0}; }
Vector3 Vector2Extension::ToVector3(const Vector2& v, float z) { return {v.x, v.y, z}; }

Vector2 Vector2Extension::Random(float minX, float maxX, float minY, float maxY) {
    // Two separate draws, x first; swapping them would change which component gets which value
    // from a given random sequence.
    const float x = engine::Random::Range(minX, maxX);
    const float y = engine::Random::Range(minY, maxY);
    return {x, y};
}
// Here the vector is a range, not a point: x is passed as the minimum and y as the maximum, and
// one number comes back.
float Vector2Extension::Random(const Vector2& v) { return engine::Random::Range(v.x, v.y); }

// Positive angles turn from +x towards +y: (1, 0) by 90 degrees gives c = 0 and s = 1, hence (0,
// 1) up to float rounding.
Vector2 Vector2Extension::Rotate(const Vector2& v, float degrees) {
    // Degrees to radians, pi / 180, because std::cos and std::sin expect radians.
    const float a = degrees * 0.017453292f;
    const float c = std::cos(a);
    const float s = std::sin(a);
    return {v.x * c - v.y * s, v.x * s + v.y * c};
}

// The old value of from is the starting point and is then overwritten, so repeated calls with the
// same t cover a share of the remaining distance each time, not of the original one.
void Vector2Extension::LerpLocal(Vector2& from, const Vector2& to, float t) { from = Vector2::Lerp(from, to, t); }
// Leaves both end points alone and writes only to cache, so t can be measured from a fixed start.
void Vector2Extension::LerpLocal(Vector2& cache, const Vector2& from, const Vector2& to, float t) {
    cache = Vector2::Lerp(from, to, t);
}
Vector2 Vector2Extension::Lerp(const Vector3& from, const Vector2& to, float t) {
    // Drops the z of from and calls LerpUnclamped, whereas the LerpLocal forms call Lerp.
    return Vector2::LerpUnclamped(Vector2(from.x, from.y), to, t);
}

Vector2 Vector2Extension::SmoothDamp(const Vector2& current, const Vector2& target, Vector2& currentVelocity,
                                     float smoothTime) {
    // Infinity as the maximum speed means no speed limit. The time step is read from the engine's
    // clock, so this overload suits one call per frame; pass deltaTime explicitly for any other
    // step.
    return Vector2::SmoothDamp(current, target, currentVelocity, smoothTime, engine::math::Infinity,
                               engine::Time::deltaTime());
}
Vector2 Vector2Extension::SmoothDamp(const Vector2& current, const Vector2& target, Vector2& currentVelocity,
                                     float smoothTime, float maxSpeed) {
    return Vector2::SmoothDamp(current, target, currentVelocity, smoothTime, maxSpeed, engine::Time::deltaTime());
}
Vector2 Vector2Extension::SmoothDamp(const Vector2& current, const Vector2& target, Vector2& currentVelocity,
                                     float smoothTime, float maxSpeed, float deltaTime) {
    return Vector2::SmoothDamp(current, target, currentVelocity, smoothTime, maxSpeed, deltaTime);
}
void Vector2Extension::SmoothDampLocal(Vector2& current, const Vector2& target, Vector2& currentVelocity,
                                       float smoothTime) {
    // The old position is read before the result replaces it. The velocity is the caller's
    // variable, passed by reference through to the engine, so keep one per damped value and hand
    // in the same one on each call.
    current = SmoothDamp(current, target, currentVelocity, smoothTime);
}
void Vector2Extension::SmoothDampLocal(Vector2& current, const Vector2& target, Vector2& currentVelocity,
                                       float smoothTime, float maxSpeed) {
    current = SmoothDamp(current, target, currentVelocity, smoothTime, maxSpeed);
}
void Vector2Extension::SmoothDampLocal(Vector2& current, const Vector2& target, Vector2& currentVelocity,
                                       float smoothTime, float maxSpeed, float deltaTime) {
    current = SmoothDamp(current, target, currentVelocity, smoothTime, maxSpeed, deltaTime);
}

std::vector<Vector3> Vector2Extension::ToVector3Array(const std::vector<Vector2>& array) {
    std::vector<Vector3> out;
    // One output per input in the same order, so a single reservation suffices; an empty input
    // gives an empty result.
    out.reserve(array.size());
    for (const Vector2& v : array) out.emplace_back(v.x, v.y, 0.0f);
    return out;
}

}  // namespace zorv
