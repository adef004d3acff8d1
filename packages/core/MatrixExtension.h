#pragma once
// A 4x4 matrix product into a caller's matrix.
#include "engine/core/Math.h"

namespace zorv {

class MatrixExtension {
public:
    // result = lhs * rhs. The product is worked out whole before it is stored, so `result` may be one of the
    // operands.
    static void Mul(engine::Matrix4x4& result, const engine::Matrix4x4& lhs, const engine::Matrix4x4& rhs);
};

}  // namespace zorv
