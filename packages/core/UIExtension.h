#pragma once
// Whether the UI canvas groups on an element and its ancestors let it be used.
#include "engine/core/SceneObject.h"

namespace zorv {

class UIExtension {
public:
    // Walks up level by level: a group that is not interactable makes the answer false; one that is not, or
    // that ignores its parents, stops the walk after its whole level. Disabled groups count too. The groups
    // are read into a pooled list, so a call allocates nothing once the pool has a list.
    static bool IsCanvasGroupInteractable(engine::Transform* t);
};

}  // namespace zorv
