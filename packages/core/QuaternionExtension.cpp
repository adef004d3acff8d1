/*
 * Converts, builds and applies quaternions, mostly for work in the x-y plane. The single-point
 * forms leave the rotating to the engine's operator and then choose components, while the batch
 * form expands the quaternion into a matrix once and applies that to each point.
 */
#include "packages/core/QuaternionExtension.h"

#include <cmath>
#include <cstddef>

#include "engine/core/Random.h"
#include "packages/core/LibrarySupport.h"

namespace zorv {

using engine::Quaternion;
using engine::Vector3;

engine::Vector4 QuaternionExtension::ToVector4(const Quaternion& q) { return {q.x, q.y, q.z, q.w}; }
Quaternion QuaternionExtension::ToQuaternion(const engine::Vector4& v) { return {v.x, v.y, v.z, v.w}; }

Quaternion QuaternionExtension::LookRotation2D(const Vector3& from, const Vector3& to) {
    // AngleAxis takes degrees, hence the factor. From (0, 0) to (0, 2) the angle is 90; two equal
    // points give 0, which is no turn.
    const float degrees = std::atan2(to.y - from.y, to.x - from.x) * 57.29578f;
    return Quaternion::AngleAxis(degrees, Vector3(0, 0, 1));
}

Quaternion QuaternionExtension::RandomZ() {
    // A quaternion stores the sine and cosine of half the angle. A draw of 90 gives z and w of
    // about 0.707 each.
    const float half = static_cast<float>(engine::Random::Range(0, 360)) * 0.017453292f * 0.5f;
    return {0.0f, 0.0f, std::sin(half), std::cos(half)};
}

// The point's z is dropped before rotating, so a rotation that tilts out of the plane can still
// give a nonzero z in the result; MulXY drops it afterwards instead.
void QuaternionExtension::MulSkipZ(Vector3& result, const Quaternion& rotation, const Vector3& point) {
    result = rotation * Vector3(point.x, point.y, 0.0f);
}

void QuaternionExtension::MulXY(Vector3& result, const Quaternion& rotation, const Vector3& point) {
    const Vector3 r = rotation * point;
    result = {r.x, r.y, 0.0f};
}

void QuaternionExtension::MulX(Vector3& result, const Quaternion& rotation, const Vector3& point) {
    const Vector3 r = rotation * point;
    result = {r.x, 0.0f, 0.0f};
}

void QuaternionExtension::Mul(std::span<const Vector3> input, const Quaternion& rotation, std::span<Vector3> output,
                              int outputStartIndex, int length) {
    if (length <= 0) return;
    const float x = rotation.x, y = rotation.y, z = rotation.z, w = rotation.w;
    const float xx = x * x * 2.0f, yy = y * y * 2.0f, zz = z * z * 2.0f;
    const float xy = x * y * 2.0f, xz = x * z * 2.0f, yz = y * z * 2.0f;
    const float wx = w * x * 2.0f, wy = w * y * 2.0f, wz = w * z * 2.0f;
    // Holds for a unit quaternion; other lengths would distort the points. A quarter turn about z
    // has zz = wz = 1, so m00 = m11 = 0, m01 = -1 and m10 = 1, and (1, 0, 0) goes to (0, 1, 0).
    const float m00 = 1.0f - (yy + zz), m01 = xy - wz, m02 = xz + wy;
    const float m10 = xy + wz, m11 = 1.0f - (xx + zz), m12 = yz - wx;
    const float m20 = xz - wy, m21 = yz + wx, m22 = 1.0f - (xx + yy);
    for (int i = 0; i < length; ++i) {
        // Added in 64 bits so that a large start index cannot overflow; a negative one is caught
        // by the check on at.
        const long long at = static_cast<long long>(outputStartIndex) + i;
        if (static_cast<std::size_t>(i) >= input.size()) detail::ThrowIndex(i, static_cast<long long>(input.size()));
        if (at < 0 || static_cast<std::size_t>(at) >= output.size())
            detail::ThrowIndex(at, static_cast<long long>(output.size()));
        // Copied first, so rotating an array in place works with a start index of 0. With a
        // positive one, writes would land on inputs not yet read.
        const Vector3 p = input[static_cast<std::size_t>(i)];
        output[static_cast<std::size_t>(at)] = {m00 * p.x + m01 * p.y + m02 * p.z, m10 * p.x + m11 * p.y + m12 * p.z,
                                                m20 * p.x + m21 * p.y + m22 * p.z};
    }
}

}  // namespace zorv
