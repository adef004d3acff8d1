/*
 * Climbs from an element towards the root, reading each level's canvas groups into one borrowed
 * list until a group ends the search.
 */
#include "packages/core/UIExtension.h"

#include "engine/ui/UICanvas.h"
#include "packages/core/ListPool.h"

namespace zorv {

bool UIExtension::IsCanvasGroupInteractable(engine::Transform* t) {
    auto groups = ListPool<engine::CanvasGroup*>::Get();
    // Stays true for a null transform or when no group objects.
    bool result = true;
    while (t) {
        t->sceneObject().GetComponents<engine::CanvasGroup>(*groups);
        bool stop = false;
        for (engine::CanvasGroup* g : *groups) {
            if (!g->interactable) {
                result = false;
                stop = true;
            }
            if (g->ignoreParentGroups) stop = true;
        }
        // Leaves the loop instead of returning, so the list still reaches Release.
        if (stop) break;
        t = t->parent();
    }
    ListPool<engine::CanvasGroup*>::Release(std::move(groups));
    return result;
}

}  // namespace zorv
