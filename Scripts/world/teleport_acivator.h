#pragma once
// A cutscene's own portal and line effect, created and closed by the cutscene's events.
#include "engine/core/Behaviour.h"
#include "engine/core/Reflection.h"
#include "engine/core/SceneObject.h"

class teleport_acivator : public engine::Behaviour {
public:
    static constexpr const char* TypeName = "teleport_acivator";

    engine::Ref<engine::SceneObject> Teleport;     // the portal template
    engine::Ref<engine::SceneObject> Line_Effect;  // loaded at creation
    bool isteleporcreated = false;
    float cutout = 0;
    engine::Ref<engine::SceneObject> _teleport;  // the created portal
    bool isscaling = false;
    float scalefactor = 1;
    float teleportscalespeed = 0.5f;

    void Awake() override;
    void Update() override;

    // Cutscene events.
    void GetTeleport();
    void GetLineEffect();
    void ScaleDownTeleport();

    static void Describe(engine::TypeTable<teleport_acivator>& t);
};
