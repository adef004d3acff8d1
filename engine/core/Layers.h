#pragma once
// Layer numbers and names. The named layers are placed so every fixed mask in the game stays consistent.
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class Layers {
public:
    static int NameToLayer(std::string_view name);  // -1 when unknown
    static std::string LayerToName(int layer);      // empty when unnamed
    // Bits of the named layers; unknown names are skipped. Shift counts are taken modulo 32.
    static int NamesToMask(const std::vector<std::string>& names);
    static int Mask(int layer) { return static_cast<int>(1u << (static_cast<unsigned>(layer) & 31u)); }
    static void SetName(int layer, std::string name);  // content may name more layers
};

}  // namespace engine
