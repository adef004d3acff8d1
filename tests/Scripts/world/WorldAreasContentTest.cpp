// The shipped content that holds the portals and the trigger areas: one listener a scene (the portal's travel
// detaches it), the areas by name where a player meets them, the cave's portal between the hero and the
// archer, the bridge, the valve and the hero's dissolve material.
#include <map>

#include "Scripts/items/Chest.h"
#include "Scripts/world/teleport.h"
#include "Scripts/world/teleport_button_activator.h"
#include "Scripts/world/tram_bridge.h"
#include "Scripts/world/triggerable_object.h"
#include "Scripts/world/valve_controller.h"
#include "WorldStage.h"
#include "engine/animation/Animator.h"
#include "engine/audio/Audio.h"
#include "engine/rendering/RenderAssets.h"

using namespace engine;

namespace {

class WorldAreasContent : public test::WorldStage {
protected:
    void Load(int scene) {
        rt->LoadScene(scene);
        Frames(2);
        ASSERT_EQ(Scene(), scene);
    }
    template <class T>
    T* On(const std::string& path) {
        SceneObject* o = FindObject(path, true);
        EXPECT_NE(o, nullptr) << path;
        return o ? o->GetComponent<T>() : nullptr;
    }
};

TEST_F(WorldAreasContent, EverySceneHasOneAudioListener) {
    for (int scene = 0; scene <= 8; ++scene) {
        Load(scene);
        EXPECT_EQ(FindAllOfType<AudioListener>(true).size(), 1u) << "scene " << scene;
    }
}

TEST_F(WorldAreasContent, TheAreasStandWhereThePlayerMeetsThem) {
    Load(2);
    EXPECT_NE(On<triggerable_object>("Shop_Trigger"), nullptr);
    Load(4);
    auto* cave = On<triggerable_object>("Cave_Level_Load");
    ASSERT_NE(cave, nullptr);
    ASSERT_EQ(cave->AnimObject.size(), 1u);
    EXPECT_NE(cave->AnimObject[0]->GetComponent<Animation>(), nullptr);
    Load(8);
    EXPECT_NE(On<triggerable_object>("Dive_Trigger"), nullptr);
    Load(7);
    auto* bridge = On<tram_bridge>("Tram_Bridge");
    ASSERT_NE(bridge, nullptr);
    EXPECT_NE(bridge->GetComponent<Animator>(), nullptr);
    EXPECT_GT(bridge->boundHalf, 0);

    Load(3);
    size_t valves = FindAllOfType<valve_controller>(true).size();
    auto* door = On<valve_controller>("Cave_Level_Load");
    ASSERT_NE(door, nullptr);
    EXPECT_TRUE(door->Canvas && door->PlayerController);
    ASSERT_EQ(door->anim.size(), 1u);
    // The hero starts in the activator's area; the portal stands beyond it and before the archer.
    SceneObject* player = FindObject("Player");
    ASSERT_NE(player, nullptr);
    const float start = player->transform().position().x;
    auto* activator = On<teleport_button_activator>("Teleport_Button_Activator");
    ASSERT_NE(activator, nullptr);
    EXPECT_TRUE(activator->GetComponent<BoxCollider>()->bounds().Contains({start, 1, 0}));
    teleport* portal = nullptr;
    for (teleport* p : FindAllOfType<teleport>())
        if (p->destinationLevel == LevelType::SpidersNest) portal = p;
    ASSERT_NE(portal, nullptr);
    const float x = portal->transform().position().x;
    EXPECT_GT(x, activator->GetComponent<BoxCollider>()->bounds().max().x);
    SceneObject* archer = FindObject("Goblin_Archer", true);
    ASSERT_NE(archer, nullptr);
    EXPECT_LT(x, archer->transform().position().x);
    EXPECT_EQ(valves, 1u) << "one of the older variant in the build's content";

    // The chest template's area plays clips of two lengths and opens the chest it sits on.
    SceneObject* chest = Resources::LoadTemplate("Chest");
    ASSERT_NE(chest, nullptr);
    auto* area = chest->transform().Find("Chest_Trigger")->sceneObject().GetComponent<triggerable_object>();
    ASSERT_NE(area, nullptr);
    std::map<float, int> lengths;
    bool opensChest = false;
    for (const auto& o : area->AnimObject) {
        ASSERT_TRUE(o);
        if (o->GetComponent<Chest>()) opensChest = true;
        if (auto* a = o->GetComponent<Animation>()) ++lengths[a->clip->length];
    }
    EXPECT_TRUE(opensChest);
    EXPECT_EQ(lengths.size(), 2u);
    // The valve of the Verdant Depths.
    SceneObject* valveTemplate = Resources::LoadTemplate("Watercave_Valve");
    ASSERT_NE(valveTemplate, nullptr);
    auto* valve = valveTemplate->transform().Find("Valve_Trigger");
    ASSERT_NE(valve, nullptr);
    EXPECT_NE(valve->sceneObject().GetComponent<triggerable_object>(), nullptr);
    // The hero's materials dissolve.
    SceneObject* heroTemplate = Resources::LoadTemplate("Player");
    ASSERT_NE(heroTemplate, nullptr);
    for (Renderer* r : heroTemplate->GetComponentsInChildren<Renderer>(true))
        for (Material* m : r->sharedMaterials()) EXPECT_TRUE(m->HasProperty("_respawn_cutout")) << r->sceneObject().name();
    ASSERT_NE(Resources::LoadTemplate("Teleport_Effect_Lines"), nullptr);
    ASSERT_NE(Resources::LoadTemplate("Teleport_Shelter"), nullptr);
}

}  // namespace
