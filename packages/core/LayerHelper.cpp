/*
 * Answers layer questions from four maps, one per kind of question, that live as long as the
 * program and are shared by every caller. Each look-up searches its map first, and only a miss
 * goes to the engine and stores the result. The maps take no lock, so calls must not overlap
 * across threads.
 */
#include "packages/core/LayerHelper.h"

#include <cstdint>

#include "engine/core/Layers.h"
#include "engine/physics/Physics.h"
#include "packages/core/Errors.h"

namespace zorv {

namespace {
// The callable reports pairs that do not collide, so a bit is set on false. A layer that ignores
// only layers 0 and 2 gets 0xFFFFFFFA, which is -6 as an int.
template <class Ignored>
int HitMask(int layer, Ignored&& ignored) {
    uint32_t mask = 0;
    for (int j = 0; j < 32; ++j)
        if (!ignored(layer, j)) mask |= 1u << static_cast<unsigned>(j);
    return static_cast<int>(mask);
}
}  // namespace

int LayerHelper::GetMask(int layerIndex) {
    // Shifting an unsigned 1 keeps bit 31 well defined, and the & 31 keeps the count in range: 33
    // gives 2, and -1 gives bit 31.
    return static_cast<int>(1u << (static_cast<unsigned>(layerIndex) & 31u));
}

int LayerHelper::GetMask(const std::vector<int>& layerIndexes) {
    int mask = 0;
    for (int index : layerIndexes) mask |= GetMask(index);
    return mask;
}

std::string LayerHelper::LayerToName(int id) {
    auto& cache = IntLayers();
    auto it = cache.find(id);
    // The engine is asked before anything is inserted, so a call that throws leaves no entry
    // behind.
    if (it == cache.end()) it = cache.emplace(id, engine::Layers::LayerToName(id)).first;
    return it->second;
}

int LayerHelper::NameToLayer(const std::string& name) {
    auto& cache = StringLayers();
    auto it = cache.find(name);
    if (it == cache.end()) it = cache.emplace(name, engine::Layers::NameToLayer(name)).first;
    return it->second;
}

int LayerHelper::NameToLayer(const char* name) {
    // This has to come first, since building a std::string from a null pointer is undefined.
    if (name == nullptr) throw ArgumentNullException("key");
    return NameToLayer(std::string(name));
}

int LayerHelper::Get3DLayerHitMask(int layer) {
    auto& cache = Get3DLayersCache();
    auto it = cache.find(layer);
    if (it == cache.end())
        it = cache.emplace(layer, HitMask(layer, [](int a, int b) { return engine::Physics::GetIgnoreLayerCollision(a, b); }))
                 .first;
    return it->second;
}

int LayerHelper::Get2DLayerHitMask(int layer) {
    // Kept apart from the 3D map because the two physics systems can answer differently for the
    // same layer.
    auto& cache = Get2DLayersCache();
    auto it = cache.find(layer);
    if (it == cache.end())
        it = cache.emplace(layer, HitMask(layer, [](int a, int b) { return engine::Physics2D::GetIgnoreLayerCollision(a, b); }))
                 .first;
    return it->second;
}

void LayerHelper::ResetStatics() {
    IntLayers().clear();
    StringLayers().clear();
    Get3DLayersCache().clear();
    Get2DLayersCache().clear();
}

std::unordered_map<int, std::string>& LayerHelper::IntLayers() {
    // Built on the first call, so it is ready even for callers that run during static
    // initialisation.
    static std::unordered_map<int, std::string> s_IntLayers;
    return s_IntLayers;
}
std::unordered_map<std::string, int>& LayerHelper::StringLayers() {
    static std::unordered_map<std::string, int> s_StringLayers;
    return s_StringLayers;
}
std::unordered_map<int, int>& LayerHelper::Get3DLayersCache() {
    static std::unordered_map<int, int> s_Get3DLayersCache;
    return s_Get3DLayersCache;
}
std::unordered_map<int, int>& LayerHelper::Get2DLayersCache() {
    static std::unordered_map<int, int> s_Get2DLayersCache;
    return s_Get2DLayersCache;
}

}  // namespace zorv
