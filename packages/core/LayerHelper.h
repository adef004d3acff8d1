#pragma once
// Layer bits, and the engine's layer names and collision settings cached per key. A key is asked of the
// engine once, on its first miss, and the answer is kept for the run (an unknown name's -1 included), so a
// name or a collision setting changed later is not seen for a key already asked.
#include <string>
#include <unordered_map>
#include <vector>

namespace zorv {

class LayerHelper {
public:
    // 1 << layerIndex, the shift taken modulo 32.
    static int GetMask(int layerIndex);
    // The or of every index's bit; 0 for none.
    static int GetMask(const std::vector<int>& layerIndexes);

    // Empty text for a layer without a name.
    static std::string LayerToName(int id);
    // -1 for a name no layer has. A null name is the argument-null error.
    static int NameToLayer(const std::string& name);
    static int NameToLayer(const char* name);

    // Bit j set when the physics lets `layer` collide with layer j: -1 for a layer that collides with all.
    static int Get3DLayerHitMask(int layer);
    static int Get2DLayerHitMask(int layer);

    // Tests only: forget every cached answer.
    static void ResetStatics();

private:
    static std::unordered_map<int, std::string>& IntLayers();
    static std::unordered_map<std::string, int>& StringLayers();
    static std::unordered_map<int, int>& Get3DLayersCache();
    static std::unordered_map<int, int>& Get2DLayersCache();
};

}  // namespace zorv
