#pragma once
// Mirrors the screen-space UI as a whole: each root canvas's content goes under a wrapper with x scale -1,
// and every text (and every element marked to keep its look) gets a MirrorUIExclude that turns it back.
#include <vector>

#include "engine/core/Object.h"

namespace engine {
class Canvas;
class Component;
class RectTransform;
class Transform;
}  // namespace engine

class MirrorUI {
public:
    static constexpr const char* WrapperName = "MirrorUIRoot";

    static void Apply(bool mirrored);
    static engine::RectTransform* EnsureWrapper(engine::Canvas& canvas);
    static void AdoptSiblings(engine::RectTransform& wrapper);
    static void Rescan();
    static void EnsureExclude(engine::Component& element, engine::RectTransform& wrapper);
    static bool HasExcludedAncestor(const engine::Transform& element, const engine::Transform& wrapper);

    // Live wrappers made or found so far (destroyed ones are dropped when met).
    static std::vector<engine::RectTransform*> Wrappers();
    static void ResetStatics();
};
