#pragma once
// A portal between levels: it grows open where it is summoned; when the hero steps in it dissolves him,
// shrinks, fades picture and music out and loads the scene of its destination.
#include <vector>

#include "Scripts/world/LevelType.h"
#include "engine/core/Behaviour.h"
#include "engine/core/Reflection.h"
#include "engine/core/SceneObject.h"

namespace engine {
class Collider;
class Light;
class Material;
}  // namespace engine
class GUIcontroller;
class NPC_controller;
class playerController;

class teleport : public engine::Behaviour {
public:
    static constexpr const char* TypeName = "teleport";
    template <class T> using Ref = engine::Ref<T>;

    LevelType destinationLevel = LevelType::None;
    int levelindex = 0;  // build index of the destination; 0 when it has no scene
    Ref<GUIcontroller> GUIController;
    std::vector<Ref<engine::Material>> KavriMaterialList;
    Ref<playerController> playerC;
    float KavriEffectTime = 1;  // cutout units per second
    bool isteleporting = false;
    float cutout = 0;
    Ref<engine::SceneObject> LinesEffect;
    float scalevalue = 0;
    int scalediretion = 1;
    bool isscaling = false;
    float scaletime = 1;  // scale units per second
    Ref<NPC_controller> npc;
    Ref<engine::Light> _light;
    float startlightradius = 0;
    bool opened_from_this_side = true;

    // The build index of a level type's scene; false for the types without one.
    static bool SceneOf(LevelType type, int& buildIndex);

    // Starts shrinking from full size and stops swallowing.
    void ScaleDown();
    // Starts growing from nothing.
    void ScaleUp();
    void GetKavrisMaterial();
    void KavriMatEffect();

    void Start() override;
    void Update() override;
    void OnTriggerEnter(engine::Collider& other) override;

    // Whether the hero's travel through this portal has started.
    bool travelling() const { return travelling_; }

    static void Describe(engine::TypeTable<teleport>& t);

private:
    engine::Routine Travel();
    void SetScale(float s);
    bool travelling_ = false;
};
