#pragma once
// A small stage for the end gate, the portals and the trigger areas over the shipped content: a record held
// in memory (never "loaded", so the hero and the HUD only stand there), the hero's object with a kinematic
// body that a test moves in and out of areas, the shipped HUD template on "Canvas", and helpers for areas.
#include <functional>
#include <memory>
#include <string>

#include "Scripts/app/GameProgressHandler.h"
#include "Scripts/app/PlayerData.h"
#include "Scripts/player/GUIcontroller.h"
#include "Scripts/player/playerController.h"
#include "Scripts/world/Dialogue_Manager.h"
#include "Scripts/world/Level_Generator.h"
#include "Scripts/world/Quest_Manager.h"
#include "MemoryDataFolder.h"
#include "TestSupport.h"
#include "engine/content/JsonRecord.h"
#include "engine/content/Resources.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/loop/World.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/rendering/Rendering.h"
#include "engine/ui/UIGraphics.h"

namespace test {

class WorldStage : public testing::Test {
protected:
    using SceneObject = engine::SceneObject;
    using Vector3 = engine::Vector3;

    void SetUp() override {
        fs.Renew();  // cases that start over call TearDown and SetUp
        rt = MakeRuntime(ShippedContent(), extraTypes);
        auto pd = std::make_unique<PlayerData>();
        pd->activeQuestIndex = 3;
        pd->tutorialIndex = 8;
        GameProgressHandler::SetPlayerDataForTests(std::move(pd));
        rt->Frame(kFrame);
    }
    void TearDown() override {
        rt.reset();
        GameProgressHandler::ResetStatics();
    }

    PlayerData& Data() { return *GameProgressHandler::playerData(); }
    void Frames(int n) { rt->RunFrames(n, kFrame); }
    void Seconds(float s) { Frames(static_cast<int>(s * 64 + 0.5f)); }
    int Scene() const { return rt->activeScene().buildIndex; }

    // The hero's object: a kinematic capsule on his layer, with a renderer carrying his dissolve material.
    playerController* Hero(float x = 0, const std::string& name = "Player", int layer = 9) {
        SceneObject* o = engine::CreateObject(name);
        o->setTag("Player");
        o->setLayer(layer);
        o->transform().setPosition({x, 0, 0});
        o->AddComponent<engine::Rigidbody>()->setIsKinematic(true);
        auto* capsule = o->AddComponent<engine::CapsuleCollider>();
        capsule->setCenter({0, 0.9f, 0});
        capsule->setRadius(0.3f);
        capsule->setHeight(1.8f);
        SceneObject* body = engine::CreateObject("Body");
        body->transform().SetParent(&o->transform(), false);
        body->AddComponent<engine::MeshRenderer>()->setSharedMaterial(
            engine::Resources::Load<engine::Material>("Materials/Kavri_Respawn"));
        return o->AddComponent<playerController>();
    }
    // Something else with a body that walks in: an enemy, a thrown weapon.
    SceneObject* Walker(const std::string& name, float x, int layer = 13) {
        SceneObject* o = engine::CreateObject(name);
        o->setLayer(layer);
        o->transform().setPosition({x, 0, 0});
        o->AddComponent<engine::Rigidbody>()->setIsKinematic(true);
        o->AddComponent<engine::BoxCollider>()->setSize({0.6f, 1.8f, 0.6f});
        return o;
    }
    static void MoveTo(SceneObject& o, float x) { o.transform().setPosition({x, 0, 0}); }

    GUIcontroller* Hud() {
        SceneObject* canvas = engine::Instantiate(*engine::Resources::LoadTemplate("Canvas"));
        canvas->setName("Canvas");
        return canvas->GetComponent<GUIcontroller>();
    }
    Level_Generator* Generator(LevelType type) {
        SceneObject* o = engine::CreateObject("Level_Generator");
        o->SetActive(false);
        auto* g = o->AddComponent<Level_Generator>();
        g->levelType = type;
        o->SetActive(true);
        return g;
    }
    Quest_Manager* Quests(int index, LevelType type, RandomQuestType random = RandomQuestType::KillEnemy) {
        auto* q = engine::CreateObject("Quest_Manager")->AddComponent<Quest_Manager>();
        auto* quest = engine::CreateObject("Quest_Active")->AddComponent<Quest>();
        quest->index = index;
        quest->levelType = type;
        q->m_activeQuest = quest;
        q->randomQuestType = random;
        return q;
    }
    // An area: a trigger box of 2 x 3 x 4 at x, with the component T.
    template <class T>
    T* Area(const std::string& name, float x, const std::function<void(T&)>& fill = {}) {
        SceneObject* o = engine::CreateObject(name);
        o->SetActive(false);
        o->transform().setPosition({x, 1, 0});
        auto* box = o->AddComponent<engine::BoxCollider>();
        box->setSize({2, 3, 4});
        box->setIsTrigger(true);
        T* c = o->AddComponent<T>();
        if (fill) fill(*c);
        o->SetActive(true);
        return c;
    }
    // Whether the stored record holds this text.
    bool StoredHas(const std::string& text) {
        std::string stored;
        return fs->ReadAllText(GameProgressHandler::MainFileName, stored) && stored.find(text) != std::string::npos;
    }

    std::function<void(engine::Runtime&)> extraTypes;
    test::MemoryDataFolder fs;  // ends after TearDown, once the runtime is gone
    std::unique_ptr<engine::Runtime> rt;
};

}  // namespace test
