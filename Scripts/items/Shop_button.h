#pragma once
// The world-space click target that opens the smith's shop: a press on the object "Shop_Button" seen
// through the main camera.
#include "engine/core/Behaviour.h"
#include "engine/core/Reflection.h"

class GUIcontroller;

class Shop_button : public engine::Behaviour {
public:
    static constexpr const char* TypeName = "Shop_button";
    static constexpr float RayLength = 100;

    engine::Ref<GUIcontroller> guicontroller;

    static void Describe(engine::TypeTable<Shop_button>& t);

protected:
    void Awake() override;
    void Update() override;
};
