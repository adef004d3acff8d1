/*
 * Switches the variants off, then one random pick on; a null pick leaves none of them showing.
 */
#include "Scripts/world/random_variants.h"

#include "engine/core/Random.h"

void random_variants::Start() {
    if (Variants.empty()) return;
    for (const auto& v : Variants)
        if (v) v->SetActive(false);
    if (engine::SceneObject* pick = Variants[engine::Random::Range(0, static_cast<int>(Variants.size()))].get())
        pick->SetActive(true);
}
