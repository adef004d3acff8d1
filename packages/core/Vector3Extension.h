#pragma once
// Small edits of 3D vectors: components replaced, added to, multiplied or divided one or two at a time,
// conversions to 2D, random vectors, interpolation, the damped smoothing step, the 2D cross product and a
// snap to a grid. A member ending in Local changes the vector it is given; the same name without Local
// returns a changed copy. Plain float arithmetic, no checks: a zero divisor gives infinity or NaN.
#include <vector>

#include "engine/core/Math.h"

namespace zorv {

class Vector3Extension {
public:
    using Vector2 = engine::Vector2;
    using Vector3 = engine::Vector3;

    static Vector3 Abs(const Vector3& v);

    static Vector3 SetX(Vector3 v, float x);
    static void SetXLocal(Vector3& v, float x);
    static Vector3 SetY(Vector3 v, float y);
    static void SetYLocal(Vector3& v, float y);
    static Vector3 SetZ(Vector3 v, float z);
    static void SetZLocal(Vector3& v, float z);
    static Vector3 SetXY(Vector3 v, float x, float y);
    static void SetXYLocal(Vector3& v, float x, float y);
    static Vector3 SetXY(Vector3 v, const Vector2& param);
    static Vector3 SetYZ(Vector3 v, float y, float z);
    static void SetYZLocal(Vector3& v, float y, float z);
    static Vector3 SetXZ(Vector3 v, float x, float z);
    static void SetXZLocal(Vector3& v, float x, float z);
    // (b.x, b.y, v.z)
    static Vector3 Set(Vector3 v, const Vector2& b);
    static void SetLocal(Vector3& v, const Vector2& b);
    static Vector3 Set(Vector3 v, float x, float y);
    static void SetLocal(Vector3& v, float x, float y);
    static void SetLocal(Vector3& v, float x, float y, float z);

    static Vector3 AddX(Vector3 v, float f);
    static void AddXLocal(Vector3& v, float f);
    static Vector3 AddY(Vector3 v, float f);
    static void AddYLocal(Vector3& v, float f);
    static Vector3 AddZ(Vector3 v, float f);
    static void AddZLocal(Vector3& v, float f);
    static Vector3 AddXY(Vector3 v, float x, float y);
    static Vector3 Add(Vector3 v, float x, float y);
    static void AddLocal(Vector3& v, float x, float y);
    // z unchanged.
    static Vector3 Add(Vector3 v, const Vector2& b);
    static void AddLocal(Vector3& v, const Vector2& b);
    static void AddLocal(Vector3& v, const Vector3& b);
    static void SubLocal(Vector3& v, const Vector3& b);
    static Vector3 SubX(Vector3 v, float f);
    static Vector3 SubY(Vector3 v, float f);

    static Vector3 MulX(Vector3 v, float f);
    static void MulXLocal(Vector3& v, float f);
    static Vector3 MulY(Vector3 v, float f);
    static void MulYLocal(Vector3& v, float f);
    static Vector3 MulZ(Vector3 v, float f);
    static void MulZLocal(Vector3& v, float f);
    static Vector3 MulXZ(Vector3 v, float x, float z);
    static Vector3 DivX(Vector3 v, float f);
    static void DivXLocal(Vector3& v, float f);
    static Vector3 DivY(Vector3 v, float f);
    static void DivYLocal(Vector3& v, float f);
    static Vector3 DivZ(Vector3 v, float f);
    static void DivZLocal(Vector3& v, float f);
    static Vector3 Mul(Vector3 v, const Vector3& b);
    static Vector3 Div(Vector3 v, const Vector3& b);
    // z unchanged.
    static Vector3 Mul(Vector3 v, const Vector2& b);
    static Vector3 Div(Vector3 v, const Vector2& b);

    // Each component drawn between close's and far's, x first.
    static Vector3 Random(const Vector3& close, const Vector3& far);
    // Each component drawn between 0 and v's.
    static Vector3 Random(const Vector3& v);
    // A point of the unit cube.
    static Vector3 Random();

    static Vector2 ToVector2(const Vector3& v);

    // Clamped: t is limited to [0, 1].
    static void LerpLocal(Vector3& backingField, const Vector3& from, const Vector3& to, float t);
    static void LerpLocal(Vector3& from, const Vector3& to, float t);
    // x and y toward `to`; z unchanged.
    static void LerpLocal(Vector3& from, const Vector2& to, float t);
    // Unclamped.
    static Vector3 Lerp(const Vector3& from, const Vector3& to, float t);
    // Hermite ease 3t^2 - 2t^3, t clamped to [0, 1].
    static Vector3 SmoothStep(const Vector3& fromTarget, const Vector3& toTarget, float t);

    // One critically damped step toward `target`; currentVelocity is read and written. Without deltaTime the
    // frame's scaled time is used (the Unscaled forms: the unscaled time), without maxSpeed the speed is
    // unlimited. A frame time of 0 or less leaves the position where it is.
    static Vector3 SmoothDamp(const Vector3& current, const Vector3& target, Vector3& currentVelocity, float smoothTime);
    static Vector3 SmoothDamp(const Vector3& current, const Vector3& target, Vector3& currentVelocity, float smoothTime,
                              float maxSpeed);
    static Vector3 SmoothDamp(const Vector3& current, const Vector3& target, Vector3& currentVelocity, float smoothTime,
                              float maxSpeed, float deltaTime);
    static Vector3 SmoothDampUnscaled(const Vector3& current, const Vector3& target, Vector3& currentVelocity,
                                      float smoothTime);
    static Vector3 SmoothDampUnscaled(const Vector3& current, const Vector3& target, Vector3& currentVelocity,
                                      float smoothTime, float maxSpeed);
    static void SmoothDampLocal(Vector3& current, const Vector3& target, Vector3& currentVelocity, float smoothTime);
    static void SmoothDampLocal(Vector3& current, const Vector3& target, Vector3& currentVelocity, float smoothTime,
                                float maxSpeed);
    static void SmoothDampLocal(Vector3& current, const Vector3& target, Vector3& currentVelocity, float smoothTime,
                                float maxSpeed, float deltaTime);
    static void SmoothDampUnscaledLocal(Vector3& current, const Vector3& target, Vector3& currentVelocity,
                                        float smoothTime);
    static void SmoothDampUnscaledLocal(Vector3& current, const Vector3& target, Vector3& currentVelocity,
                                        float smoothTime, float maxSpeed);

    // a.x b.y - a.y b.x: the z of the cross product of the x-y parts.
    static float Cross(const Vector3& a, const Vector3& b);
    // (a.x - b.x, a.y - b.y, a.z): the result keeps a's z.
    static Vector3 Sub(const Vector3& a, const Vector3& b);
    static float SqrDistance(const Vector3& a, const Vector3& b);
    // Each component snapped to the nearest multiple of 1 / multiplier, halves to even.
    static Vector3 Compress(const Vector3& v, int multiplier);

    static std::vector<Vector2> ToVector2List(const std::vector<Vector3>& list);
    static std::vector<Vector3> ToVector3List(const std::vector<Vector2>& list);
    static std::vector<Vector2> ToVector2Array(const std::vector<Vector3>& array);
};

}  // namespace zorv
