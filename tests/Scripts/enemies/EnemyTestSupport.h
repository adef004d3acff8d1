#pragma once
// A small stage for the generic enemy: a floor on the ground layer, the main camera with its follower, the
// hero's object (his steps wait for a record that never loads, so he only stands there), the level
// generator and the melee slots from the shipped template, and enemies copied from the shipped templates
// the way the spawners place them: fields written before the enemy's first frame.
#include <memory>
#include <string>

#include "Scripts/enemies/Enemy_Position.h"
#include "Scripts/enemies/Player_Enemy_Positions.h"
#include "Scripts/enemies/enemyController.h"
#include "Scripts/player/CameraFollower.h"
#include "Scripts/player/playerController.h"
#include "Scripts/world/Dialogue_Manager.h"
#include "Scripts/world/Level_Generator.h"
#include "TestSupport.h"
#include "engine/animation/Animator.h"
#include "engine/content/Resources.h"
#include "engine/loop/World.h"
#include "engine/physics/Physics.h"
#include "engine/rendering/Camera.h"
#include "engine/rendering/Rendering.h"
#include "engine/sdk/ServicesModule.h"

namespace test {

class EnemyStage : public testing::Test {
protected:
    using SceneObject = engine::SceneObject;
    using Vector3 = engine::Vector3;

    void SetUp() override {
        engine::ResetServicesForTests();
        rt = MakeRuntime(ShippedContent());
        rt->Frame(kFrame);
        floor = Box("Floor", {0, -0.5f, 0}, {80, 1, 6}, enemyController::kGroundLayer);
        camera = engine::CreateObject("Main Camera");
        camera->setTag("MainCamera");
        camera->transform().setPosition({0, 2.5f, -10});
        camera->AddComponent<engine::Camera>();
        follower = camera->AddComponent<CameraFollower>();
        heroObject = engine::CreateObject("Player");
        heroObject->setTag("Player");
        heroObject->setLayer(9);
        auto* body = heroObject->AddComponent<engine::Rigidbody>();
        body->setIsKinematic(true);  // he stands where a test puts him
        auto* capsule = heroObject->AddComponent<engine::CapsuleCollider>();
        capsule->setCenter({0, 0.9f, 0});
        capsule->setRadius(0.3f);
        capsule->setHeight(1.8f);
        hero = heroObject->AddComponent<playerController>();
        generatorObject = engine::CreateObject("Level_Generator");
        generator = generatorObject->AddComponent<Level_Generator>();
        slotsObject = engine::Instantiate(*engine::Resources::LoadTemplate("Player_Enemy_Positions"));
        slotsObject->setName("Player_Enemy_Positions");
        slots = slotsObject->GetComponent<Player_Enemy_Positions>();
        rt->Frame(kFrame);
    }
    void TearDown() override {
        rt.reset();
        engine::ResetServicesForTests();
    }

    SceneObject* Box(const std::string& name, Vector3 at, Vector3 size, int layer) {
        SceneObject* o = engine::CreateObject(name);
        o->setLayer(layer);
        o->transform().setPosition(at);
        o->AddComponent<engine::BoxCollider>()->setSize(size);
        return o;
    }
    // A copy of a shipped template, facing -x (yaw 270) or +x (yaw 90); `before` writes fields as a
    // spawner would, before the first frame.
    enemyController* Spawn(const std::string& tmpl, Vector3 at, float yaw = 90,
                           const std::function<void(enemyController&)>& before = {}) {
        SceneObject* t = engine::Resources::LoadTemplate(tmpl);
        EXPECT_NE(t, nullptr) << tmpl;
        SceneObject* o = engine::Instantiate(*t, at, engine::Quaternion::Euler(0, yaw, 0));
        auto* e = o->GetComponent<enemyController>();
        if (before) before(*e);
        return e;
    }
    // An enemy standing on the floor, set up and landed (its landing wait over).
    enemyController* Landed(const std::string& tmpl, float x, float yaw = 90,
                            const std::function<void(enemyController&)>& before = {}) {
        enemyController* e = Spawn(tmpl, {x, 0.05f, 0}, yaw, before);
        Frames(2 * kFramesPerSecond);
        EXPECT_TRUE(e->isgrounded);
        EXPECT_TRUE(e->islanded);
        return e;
    }
    void Frames(int n) { rt->RunFrames(n, kFrame); }
    void HeroAt(float x) { heroObject->transform().setPosition({x, 0, 0}); }
    static void See(enemyController& e, bool visible) { e.skinnedMeshRenderer->overrideVisibility(visible); }
    static bool InOnScreen(const enemyController& e) { return Has(Level_Generator::OnScreenEnemies, e); }
    static bool InCloseCombat(const enemyController& e) { return Has(Level_Generator::CloseCombatEnemies, e); }
    static bool Has(const std::vector<engine::Ref<SceneObject>>& list, const enemyController& e) {
        for (const auto& r : list)
            if (r.get() == &e.sceneObject()) return true;
        return false;
    }
    Enemy_Position* Front(int i) const { return slots->EnemyPositionsFront[static_cast<size_t>(i)].get(); }
    Enemy_Position* Back(int i) const { return slots->EnemyPositionsBack[static_cast<size_t>(i)].get(); }

    static constexpr int kFramesPerSecond = 64;
    std::unique_ptr<engine::Runtime> rt;
    SceneObject* floor = nullptr;
    SceneObject* camera = nullptr;
    CameraFollower* follower = nullptr;
    SceneObject* heroObject = nullptr;
    playerController* hero = nullptr;
    SceneObject* generatorObject = nullptr;
    Level_Generator* generator = nullptr;
    SceneObject* slotsObject = nullptr;
    Player_Enemy_Positions* slots = nullptr;
};

}  // namespace test
