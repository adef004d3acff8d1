/*
 * Turns controller actions into calls on the hero, the sentry and the HUD. Awake finds the targets
 * by object name and subscribes to the actions. Button callbacks act at once, while the stick
 * callbacks just store a value in input, which Update mirrors and forwards once a frame. OnEnable
 * and OnDisable switch the action map together with the component.
 */
#include "Scripts/player/Gamepad.h"

#include <cmath>

#include "Scripts/app/MirrorView.h"
#include "Scripts/player/GUIcontroller.h"
#include "Scripts/player/playerController.h"
#include "Scripts/player/sentry_controller.h"
#include "engine/animation/Animator.h"
#include "engine/core/Log.h"
#include "engine/core/NumberText.h"
#include "engine/loop/World.h"

namespace {
// A deflection of 0.05 either way counts as rest; -0.3 is passed on.
constexpr float kDeadZone = 0.1f;
}

Gamepad::Gamepad() = default;
Gamepad::~Gamepad() = default;

void Gamepad::Awake() {
    if (engine::SceneObject* hero = engine::FindObject("Player", true)) playerC = hero->GetComponent<playerController>();
    if (engine::SceneObject* sentry = engine::FindObject("Dwarf_Sentry", true)) sentryC = sentry->GetComponent<sentry_controller>();
    if (engine::SceneObject* canvas = engine::FindObject("Canvas", true)) guiC = canvas->GetComponent<GUIcontroller>();
    controls = engine::InputActions::Create(ControlsResource);
    // Leaving here keeps triggered as it was, false by default, so Update has no zero to write.
    if (!controls) return;  // Create has said which resource is missing
    if (engine::InputAction* attack = controls->FindAction("Gameplay/Attack"))
        attack->performed.Add([this](const engine::InputActionContext& c) { AttackHit(c.ReadValueFloat()); });
    if (engine::InputAction* stick = controls->FindAction("Gameplay/Joystick_input")) {
        stick->performed.Add([this](const engine::InputActionContext& c) { input = c.ReadValueFloat(); });
        // A value action's return to rest comes as canceled with 0, never as performed: without this a stick
        // snapped to rest would leave the hero walking.
        stick->canceled.Add([this](const engine::InputActionContext&) { input = 0; });
    }
    if (engine::InputAction* defend = controls->FindAction("Gameplay/Defend"))
        defend->performed.Add([this](const engine::InputActionContext& c) { DefendHit(c.ReadValueFloat()); });
    triggered = true;  // the first frame clears the inputs
}

void Gamepad::OnEnable() {
    if (controls)
        if (engine::InputActionMap* map = controls->FindMap("Gameplay")) map->Enable();
}

void Gamepad::OnDisable() {
    if (controls)
        if (engine::InputActionMap* map = controls->FindMap("Gameplay")) map->Disable();
}

void Gamepad::Update() {
    if (std::fabs(input) > kDeadZone) {
        WriteInput(MirrorView::InputX(input));
        triggered = true;
    }
    // The zero is written once per release: after 0.6 drops to 0.04, this frame writes 0 and
    // clears triggered, and later frames write nothing. That leaves inputvalue free for Joystick,
    // which sets the same fields.
    if (std::fabs(input) < kDeadZone && triggered) {
        input = 0;
        WriteInput(0);
        triggered = false;
    }
}

void Gamepad::WriteInput(float x) {
    if (playerController* hero = playerC.get()) hero->inputvalue = x;
    if (sentry_controller* sentry = sentryC.get()) sentry->inputvalue = x;
}

void Gamepad::AttackHit(float value) {
    engine::Log::Info("GAMEPAD ATTACK HIT" + engine::text::FloatToString(value), this);
    playerController* hero = playerC.get();
    GUIcontroller* gui = guiC.get();
    // Exactly 1 is a press; every other value runs the release branch.
    if (value == 1) {
        if (hero) hero->AttackButtonHit();
        if (gui) gui->PlayAttackButtonPressed();
    } else {
        if (hero) hero->AttackButtonRelease();
        if (gui) gui->PlayAttackButtonReleased();
    }
}

void Gamepad::DefendHit(float value) {
    playerController* hero = playerC.get();
    engine::Animator* defendButton = nullptr;
    // The first entry of InventoryHideButtons is animated as the defend button. With no GUI, an
    // empty list or no Animator there, the hero still reacts and just the animation is skipped.
    if (GUIcontroller* gui = guiC.get(); gui && !gui->InventoryHideButtons.empty())
        if (engine::RectTransform* button = gui->InventoryHideButtons[0].get()) defendButton = button->GetComponent<engine::Animator>();
    if (value == 1) {
        if (hero) hero->DefendButtonDown();
        if (defendButton) defendButton->SetTrigger("HoldOn");
    } else {
        if (hero) hero->DefendButtonUp();
        if (defendButton) defendButton->SetTrigger("HoldOff");
    }
}
