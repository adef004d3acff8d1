/*
 * Maps layer numbers 0 to 31 to names and back, and folds lists of names into bit masks, all
 * through one shared table that starts with built-in names and that SetName can change.
 */
#include "engine/core/Layers.h"

#include <array>

namespace engine {
namespace {
std::array<std::string, 32>& names() {
    static std::array<std::string, 32> n = [] {
        std::array<std::string, 32> a;
        a[0] = "Default";
        a[1] = "TransparentFX";
        a[2] = "Ignore Raycast";
        a[4] = "Water";
        a[5] = "UI";
        a[8] = "Ground";
        a[10] = "Enemy";
        a[12] = "Ragdoll";
        a[14] = "PlayerRagdoll";
        return a;
    }();
    return n;
}
}  // namespace

int Layers::NameToLayer(std::string_view name) {
    auto& n = names();
    // The lowest matching slot wins; unnamed slots are skipped, so an empty name gives -1.
    for (int i = 0; i < 32; ++i)
        if (!n[i].empty() && n[i] == name) return i;
    return -1;
}

std::string Layers::LayerToName(int layer) {
    if (layer < 0 || layer > 31) return {};
    return names()[static_cast<size_t>(layer)];
}

int Layers::NamesToMask(const std::vector<std::string>& list) {
    unsigned mask = 0;
    for (auto& s : list) {
        int l = NameToLayer(s);
        // "Water" and "UI" give 16 | 32 = 48.
        if (l >= 0) mask |= 1u << (static_cast<unsigned>(l) & 31u);
    }
    return static_cast<int>(mask);
}

void Layers::SetName(int layer, std::string name) {
    if (layer >= 0 && layer < 32) names()[static_cast<size_t>(layer)] = std::move(name);
}

}  // namespace engine
