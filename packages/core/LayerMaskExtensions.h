#pragma once
// Building, editing and printing layer masks by layer names and numbers, on the cached name look-ups of
// LayerHelper. Shift counts are taken modulo 32.
#include <string>
#include <vector>

#include "engine/core/Math.h"

namespace zorv::Extensions {

class LayerMaskExtensions {
public:
    static bool Contains(engine::LayerMask mask, int layer);

    // Names that no layer has are skipped: their -1 would otherwise set bit 31.
    static engine::LayerMask NamesToMask(const std::vector<std::string>& layerNames);
    static engine::LayerMask LayerNumbersToMask(const std::vector<int>& layerNumbers);
    static engine::LayerMask Create(const std::vector<std::string>& layerNames);
    static engine::LayerMask Create(const std::vector<int>& layerNumbers);

    static engine::LayerMask Inverse(engine::LayerMask original);
    static engine::LayerMask AddToMask(engine::LayerMask original, const std::vector<std::string>& layerNames);
    static engine::LayerMask RemoveFromMask(engine::LayerMask original, const std::vector<std::string>& layerNames);

    // The names of the set layers, 0 to 31 in order; layers without a name are left out.
    static std::vector<std::string> MaskToNames(engine::LayerMask original);
    static std::string MaskToString(engine::LayerMask original, const std::string& delimiter = ", ");
};

}  // namespace zorv::Extensions
