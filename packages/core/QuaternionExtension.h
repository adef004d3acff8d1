#pragma once
// Quaternion conversions, a look rotation in the x-y plane, a random turn about z, and rotations of points
// that drop or keep components.
#include <span>

#include "engine/core/Math.h"

namespace zorv {

class QuaternionExtension {
public:
    using Quaternion = engine::Quaternion;
    using Vector3 = engine::Vector3;

    static engine::Vector4 ToVector4(const Quaternion& q);
    static Quaternion ToQuaternion(const engine::Vector4& v);

    // About z, toward `to` as seen from `from`; z values are ignored.
    static Quaternion LookRotation2D(const Vector3& from, const Vector3& to);
    // About z by a whole number of degrees, 0 to 359.
    static Quaternion RandomZ();

    // The rotation of (point.x, point.y, 0).
    static void MulSkipZ(Vector3& result, const Quaternion& rotation, const Vector3& point);
    // x and y of the rotated point; z = 0.
    static void MulXY(Vector3& result, const Quaternion& rotation, const Vector3& point);
    // x of the rotated point; y = z = 0.
    static void MulX(Vector3& result, const Quaternion& rotation, const Vector3& point);
    // output[outputStartIndex + i] = the rotation of input[i] for i below `length`, the rotation matrix worked
    // out once. Nothing for a length of 0 or less; the index error at the first index past either array,
    // the elements before it written.
    static void Mul(std::span<const Vector3> input, const Quaternion& rotation, std::span<Vector3> output,
                    int outputStartIndex, int length);
};

}  // namespace zorv
