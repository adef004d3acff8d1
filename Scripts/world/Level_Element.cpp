/*
 * Fills a piece's decoration slots with randomly drawn variants as it wakes and passes the level
 * number to their material.
 */
#include "Scripts/world/Level_Element.h"

#include "engine/core/Random.h"
#include "engine/loop/World.h"
#include "engine/rendering/Rendering.h"

void Level_Element::Awake() {
    if (Random_Elements.empty() || Spawn_Points.empty()) return;
    for (const auto& slotRef : Spawn_Points) {
        engine::SceneObject* slot = slotRef.get();
        if (!slot) break;  // a missing slot ends the filling
        engine::SceneObject* variant =
            Random_Elements[engine::Random::Range(0, static_cast<int>(Random_Elements.size()))].get();
        // An empty draw leaves this slot bare; it is not drawn again.
        if (!variant) continue;
        engine::Transform& at = slot->transform();
        engine::SceneObject* copy = engine::Instantiate(*variant, at.position(), at.rotation(), &at);
        if (!copy) continue;
        // Only the copy's own renderer: its children keep their look.
        if (auto* renderer = copy->GetComponent<engine::MeshRenderer>()) {
            // The shared material is only tested for the property; the value goes to material().
            // Level 7 gives 0.7.
            engine::Material* shared = renderer->sharedMaterial();
            if (shared && shared->HasProperty("_seed"))
                renderer->material()->SetFloat("_seed", static_cast<float>(currentlevel) / 10.0f);
        }
    }
}
