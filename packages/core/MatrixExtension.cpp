/*
 * Multiplies rows of lhs by columns of rhs.
 */
#include "packages/core/MatrixExtension.h"

namespace zorv {

void MatrixExtension::Mul(engine::Matrix4x4& result, const engine::Matrix4x4& lhs, const engine::Matrix4x4& rhs) {
    // If result were lhs, writing cell (0, 0) directly would spoil a value column 1 still reads.
    engine::Matrix4x4 product;
    for (int row = 0; row < 4; ++row)
        for (int col = 0; col < 4; ++col)
            product.m(row, col) = lhs.m(row, 0) * rhs.m(0, col) + lhs.m(row, 1) * rhs.m(1, col) +
                                  lhs.m(row, 2) * rhs.m(2, col) + lhs.m(row, 3) * rhs.m(3, col);
    result = product;
}

}  // namespace zorv
