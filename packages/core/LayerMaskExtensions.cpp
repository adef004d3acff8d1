/*
 * Treats a mask as a set of 32 bits and converts between it, layer numbers and layer names. Names
 * become numbers through LayerHelper and then bits, and printing takes the opposite path. Masks
 * come in by value, so an edit returns a new mask and leaves the caller's own unchanged.
 */
#include "packages/core/LayerMaskExtensions.h"

#include <cstdint>

#include "packages/core/LayerHelper.h"

namespace zorv::Extensions {

namespace {
// Unsigned, so layer 31 is an ordinary bit rather than a sign; 35 wraps to layer 3 and gives 8.
uint32_t Bit(int layer) { return 1u << (static_cast<unsigned>(layer) & 31u); }
}  // namespace

bool LayerMaskExtensions::Contains(engine::LayerMask mask, int layer) {
    return (static_cast<uint32_t>(mask.value) & Bit(layer)) != 0;
}

engine::LayerMask LayerMaskExtensions::NamesToMask(const std::vector<std::string>& layerNames) {
    uint32_t mask = 0;
    for (const std::string& name : layerNames) {
        const int layer = LayerHelper::NameToLayer(name);
        // With names on layers 3 and 5 and one unknown name, the result is 8 | 32 = 40.
        if (layer >= 0) mask |= Bit(layer);
    }
    return static_cast<int>(mask);
}

engine::LayerMask LayerMaskExtensions::LayerNumbersToMask(const std::vector<int>& layerNumbers) {
    uint32_t mask = 0;
    // Numbers are not filtered as names are: -1 wraps to layer 31 and sets its bit.
    for (int layer : layerNumbers) mask |= Bit(layer);
    return static_cast<int>(mask);
}

engine::LayerMask LayerMaskExtensions::Create(const std::vector<std::string>& layerNames) { return NamesToMask(layerNames); }
engine::LayerMask LayerMaskExtensions::Create(const std::vector<int>& layerNumbers) {
    return LayerNumbersToMask(layerNumbers);
}

// Flips all 32 bits, including those of layers without a name, so an empty mask becomes -1.
engine::LayerMask LayerMaskExtensions::Inverse(engine::LayerMask original) { return ~original.value; }

engine::LayerMask LayerMaskExtensions::AddToMask(engine::LayerMask original, const std::vector<std::string>& layerNames) {
    return original.value | NamesToMask(layerNames).value;
}

engine::LayerMask LayerMaskExtensions::RemoveFromMask(engine::LayerMask original,
                                                      const std::vector<std::string>& layerNames) {
    // Taking the name of layer 3 out of 40 leaves 32; an unknown name adds no bit to clear.
    return original.value & ~NamesToMask(layerNames).value;
}

std::vector<std::string> LayerMaskExtensions::MaskToNames(engine::LayerMask original) {
    std::vector<std::string> names;
    for (int layer = 0; layer < 32; ++layer) {
        if (!Contains(original, layer)) continue;
        std::string name = LayerHelper::LayerToName(layer);
        // Dropping nameless layers means that turning the names back into a mask can give fewer
        // bits than the original.
        if (!name.empty()) names.push_back(std::move(name));
    }
    return names;
}

std::string LayerMaskExtensions::MaskToString(engine::LayerMask original, const std::string& delimiter) {
    std::string text;
    bool first = true;
    for (const std::string& name : MaskToNames(original)) {
        if (!first) text += delimiter;
        text += name;
        first = false;
    }
    return text;
}

}  // namespace zorv::Extensions
