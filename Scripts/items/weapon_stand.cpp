#include "Scripts/items/weapon_stand.h"

#include "Scripts/items/StandModels.h"
#include "engine/loop/World.h"
#include "engine/presentation/ParticleSystem.h"

engine::Routine weapon_stand::PlaceWeapons() {
    co_await engine::WaitForEndOfFrame{};  // the stock is filled in the scene's first frame
    shop = engine::FindFirstOfType<Shop>();
    if (!shop || shop->ShopContainer.empty()) co_return;
    auto best = stands::HighestIDs<3>(shop->ShopContainer, ItemType::Weapon);
    engine::Transform* places[] = {Weapon_Position_01.get(), Weapon_Position_02.get(), Weapon_Position_03.get()};
    const char* names[] = {"Weapon_Position_01", "Weapon_Position_02", "Weapon_Position_03"};
    for (size_t i = 0; i < best.size(); ++i) {
        if (!best[i]) continue;
        engine::SceneObject* copy = stands::PlaceModel(*best[i], places[i], transform(), names[i]);
        if (!copy) continue;
        // A rack shows the blade, not its glow: the effect's own object goes, or the effect alone when it sits
        // on the model's root.
        if (auto* effect = copy->GetComponentInChildren<engine::ParticleSystem>(true)) {
            if (&effect->sceneObject() == copy) engine::Destroy(effect);
            else engine::Destroy(&effect->sceneObject());
        }
    }
    if (!best[0]) engine::Destroy(&sceneObject());
}
