#pragma once
// Small edits of 2D vectors: single components replaced, added to, multiplied or divided, conversions to 3D,
// random vectors, rotation, interpolation and the damped smoothing step. A member ending in Local changes
// the vector it is given; the same name without Local returns a changed copy. Plain float arithmetic, no
// checks: a zero divisor gives infinity or NaN.
#include <vector>

#include "engine/core/Math.h"

namespace zorv {

class Vector2Extension {
public:
    using Vector2 = engine::Vector2;
    using Vector3 = engine::Vector3;

    static void SetLocal(Vector2& v, float x, float y);
    static void SetXYLocal(Vector2& v, float x, float y);
    static Vector2 SetX(Vector2 v, float f);
    static void SetXLocal(Vector2& v, float f);
    static Vector2 SetY(Vector2 v, float f);
    static void SetYLocal(Vector2& v, float f);
    static Vector3 SetZ(Vector2 v, float f);

    static Vector2 AddX(Vector2 v, float f);
    static void AddXLocal(Vector2& v, float f);
    static Vector2 AddY(Vector2 v, float f);
    static void AddYLocal(Vector2& v, float f);
    static Vector2 Add(Vector2 v, const Vector2& b);
    static void AddLocal(Vector2& v, const Vector2& b);
    static Vector2 Add(Vector2 v, float x, float y);
    static void AddLocal(Vector2& v, float x, float y);

    static Vector2 MulX(Vector2 v, float f);
    static void MulXLocal(Vector2& v, float f);
    static Vector2 MulY(Vector2 v, float f);
    static void MulYLocal(Vector2& v, float f);
    static Vector2 DivX(Vector2 v, float f);
    static void DivXLocal(Vector2& v, float f);
    static Vector2 DivY(Vector2 v, float f);
    static void DivYLocal(Vector2& v, float f);
    static Vector2 Mul(Vector2 v, const Vector2& b);
    static void MulLocal(Vector2& v, const Vector2& b);
    static Vector2 Div(Vector2 v, const Vector2& b);
    static void DivLocal(Vector2& v, const Vector2& b);

    static Vector3 ToVector3(const Vector2& v);
    static Vector3 ToVector3(const Vector2& v, float z);

    // x drawn first, then y; both bounds included.
    static Vector2 Random(float minX, float maxX, float minY, float maxY);
    // A float between v.x and v.y.
    static float Random(const Vector2& v);

    // Counterclockwise by `degrees`.
    static Vector2 Rotate(const Vector2& v, float degrees);

    // Clamped: t is limited to [0, 1].
    static void LerpLocal(Vector2& from, const Vector2& to, float t);
    static void LerpLocal(Vector2& cache, const Vector2& from, const Vector2& to, float t);
    // Unclamped, between (from.x, from.y) and `to`.
    static Vector2 Lerp(const Vector3& from, const Vector2& to, float t);

    // One critically damped step toward `target`; currentVelocity is read and written. Without deltaTime the
    // frame's scaled time is used, without maxSpeed the speed is unlimited. A frame time of 0 or less leaves
    // the position where it is.
    static Vector2 SmoothDamp(const Vector2& current, const Vector2& target, Vector2& currentVelocity, float smoothTime);
    static Vector2 SmoothDamp(const Vector2& current, const Vector2& target, Vector2& currentVelocity, float smoothTime,
                              float maxSpeed);
    static Vector2 SmoothDamp(const Vector2& current, const Vector2& target, Vector2& currentVelocity, float smoothTime,
                              float maxSpeed, float deltaTime);
    static void SmoothDampLocal(Vector2& current, const Vector2& target, Vector2& currentVelocity, float smoothTime);
    static void SmoothDampLocal(Vector2& current, const Vector2& target, Vector2& currentVelocity, float smoothTime,
                                float maxSpeed);
    static void SmoothDampLocal(Vector2& current, const Vector2& target, Vector2& currentVelocity, float smoothTime,
                                float maxSpeed, float deltaTime);

    static std::vector<Vector3> ToVector3Array(const std::vector<Vector2>& array);
};

}  // namespace zorv
