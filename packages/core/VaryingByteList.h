#pragma once
// A varying list of bytes.
#include <cstdint>

#include "packages/core/VaryingList.h"

namespace zorv {

class VaryingByteList : public VaryingList<uint8_t> {
public:
    VaryingByteList() = default;
};

}  // namespace zorv
