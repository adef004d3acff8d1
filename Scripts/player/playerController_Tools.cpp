// The control lock, tool use at chests, gates and valves, pickups, portals and the tutorial wake-up.
#include "Scripts/player/playerController.h"

#include "Scripts/player/GUIcontroller.h"
#include "Scripts/player/Joystick.h"
#include "engine/animation/Animator.h"
#include "engine/physics/Rigidbody.h"

void playerController::RemoveControl() {
    inputvalue = moveValue = sliderValueAbs = smoothMove = smoothedMoveValue = 0;
    removeControl = true;
    if (engine::Rigidbody* rb = myRB.get()) rb->setVelocity(Vector3::zero());
    if (engine::Animator* anim = myAnim.get()) anim->SetFloat("speed", 0);
    // A finger still on the stick would otherwise keep writing input.
    if (GUIcontroller* gui = guiController.get())
        if (Joystick* stick = gui->GetComponentInChildren<Joystick>(true)) stick->OnPointerUp(nullptr);
}

void playerController::GiveBackControl() {
    inputvalue = moveValue = sliderValueAbs = smoothMove = smoothedMoveValue = 0;
    removeControl = false;
    if (engine::Rigidbody* rb = myRB.get())
        if (!rb->isKinematic()) rb->setVelocity(Vector3::zero());
    if (engine::Animator* anim = myAnim.get()) anim->SetFloat("speed", 0);
}

void playerController::KeyButtonHit() {}
void playerController::GateKeyButtonHit() {}
void playerController::ValveButtonHit() {}
void playerController::ToolRotationBack() {}
void playerController::UseToolEnd() {}
void playerController::PlayTriggerObjectAnimation() {}
void playerController::OpenEndGate() {}
void playerController::PickupAttach() {}
void playerController::PickupFinish() {}
void playerController::IntroAnimsFinished() {}
void playerController::RemoveChestKey() {}
void playerController::RemoveGateKey() {}
void playerController::GetTeleport(SceneObject*) {}
engine::Routine playerController::WaitforKavriTeleportAnim(Ref<SceneObject>) { co_return; }

// Started when the component is first enabled: the portal he came through closes behind him.
engine::Routine playerController::PortalArrival() { co_return; }

// Frame step 2 in the tutorial: lying, standing up, then play.
bool playerController::TutorialWakeUp() { return false; }
