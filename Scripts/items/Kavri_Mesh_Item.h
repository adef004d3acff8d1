#pragma once
// One armour mesh of the hero's model: its key and its material for each rarity.
#include <string>

#include "engine/core/Behaviour.h"
#include "engine/core/Reflection.h"
#include "engine/rendering/RenderAssets.h"

class Kavri_Mesh_Item : public engine::Behaviour {
public:
    static constexpr const char* TypeName = "Kavri_Mesh_Item";

    engine::Ref<engine::Material> normal;
    engine::Ref<engine::Material> rare;
    engine::Ref<engine::Material> epic;
    engine::Ref<engine::Material> legendary;
    std::string meshID;  // matched against an armour's Item.meshID

    static void Describe(engine::TypeTable<Kavri_Mesh_Item>& t) {
        t.Field("normal", &Kavri_Mesh_Item::normal)
            .Field("rare", &Kavri_Mesh_Item::rare)
            .Field("epic", &Kavri_Mesh_Item::epic)
            .Field("legendary", &Kavri_Mesh_Item::legendary)
            .Field("meshID", &Kavri_Mesh_Item::meshID);
    }
};
