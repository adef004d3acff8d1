#pragma once
// The drag area of the inventory screen that spins the hero's model while the inventory is open.
#include "engine/core/Behaviour.h"
#include "engine/core/Reflection.h"
#include "engine/ui/UIEvents.h"

class playerController;

class PlayerTurningArea : public engine::Behaviour, public engine::IDragHandler {
public:
    static constexpr const char* TypeName = "PlayerTurningArea";

    float rotationSensitivity = 0.4f;
    bool invertX = false;
    engine::Ref<playerController> _playerController;

    void OnDrag(engine::PointerEventData& eventData) override;
    void Awake() override;

    static void Describe(engine::TypeTable<PlayerTurningArea>& t) {
        t.Field("rotationSensitivity", &PlayerTurningArea::rotationSensitivity).Field("invertX", &PlayerTurningArea::invertX);
    }
};
