/*
 * Carries named animation messages from the model to gameplay code. Describe binds each message
 * name to a method, Awake finds the two components that do the work, and each forwarding method
 * calls the method of the same name on its target. The calls run straight through: nothing is
 * queued, counted or remembered here, so the order of events is the order in which the targets see
 * them. A forwarder whose target reference yields null drops its event silently.
 */
#include "Scripts/player/player_controller_helper.h"

#include "Scripts/items/Equip.h"
#include "Scripts/player/playerController.h"

// The strings are looked up by name, so renaming a method in C++ leaves its event working only
// while the string here stays as it is. A new forwarder needs its own Message entry as well.
void player_controller_helper::Describe(engine::TypeTable<player_controller_helper>& t) {
    using H = player_controller_helper;
    t.Field("playerController", &H::playerController)
        .Field("equip", &H::equip)
        .Message("EndIdleVariant", &H::EndIdleVariant)
        .Message("AttackStart", &H::AttackStart)
        .Message("Attack", &H::Attack)
        .Message("AttackEnd", &H::AttackEnd)
        .Message("SetWeaponSlashOn", &H::SetWeaponSlashOn)
        .Message("SetWeaponSlashOff", &H::SetWeaponSlashOff)
        .Message("CameraShake", &H::CameraShake)
        .Message("StoneHit", &H::StoneHit)
        .Message("IntroAnimsFinished", &H::IntroAnimsFinished)
        .Message("PlayTriggerObjectAnimation", &H::PlayTriggerObjectAnimation)
        .Message("ToolRotationBack", &H::ToolRotationBack)
        .Message("UseToolEnd", &H::UseToolEnd)
        .Message("OpenEndGate", &H::OpenEndGate)
        .Message("DamageOff", &H::DamageOff)
        .Message("Left_Foot_Effect", &H::Left_Foot_Effect)
        .Message("Right_Foot_Effect", &H::Right_Foot_Effect)
        .Message("DefendStepBack", &H::DefendStepBack)
        .Message("DefendStepBackEnd", &H::DefendStepBackEnd)
        .Message("LoopingOff", &H::LoopingOff)
        .Message("SetWeapon", &H::SetWeapon)
        .Message("FireCrossbowArrow", &H::FireCrossbowArrow)
        .Message("PickupAttach", &H::PickupAttach)
        .Message("PickupFinish", &H::PickupFinish);
}

void player_controller_helper::Awake() {
    // The leading :: is needed because the member playerController hides the class of that name in
    // this scope.
    playerController = GetComponentInParent<::playerController>();
    // Equip is looked up on the controller's object, not on the model. With no controller it stays
    // null, and SetWeapon then does nothing.
    equip = playerController ? playerController->GetComponent<Equip>() : nullptr;
}

::playerController* player_controller_helper::hero() const { return playerController.get(); }

// hero() is read once per call and tested before use, so an event that comes before Awake has
// found the controller is ignored rather than dereferencing null. The forwarders below follow the
// same pattern.
void player_controller_helper::EndIdleVariant() { if (auto* h = hero()) h->EndIdleVariant(); }
void player_controller_helper::AttackStart() { if (auto* h = hero()) h->AttackStart(); }
void player_controller_helper::Attack() { if (auto* h = hero()) h->Attack(); }
void player_controller_helper::AttackEnd() { if (auto* h = hero()) h->AttackEnd(); }
void player_controller_helper::SetWeaponSlashOn(int index) { if (auto* h = hero()) h->SetWeaponSlashOn(index); }
// The parameter exists to match the event's signature. For example, On with 2 and then Off with 2
// reach the controller as SetWeaponSlashOn(2) and SetWeaponSlashOff().
void player_controller_helper::SetWeaponSlashOff(int) { if (auto* h = hero()) h->SetWeaponSlashOff(); }
void player_controller_helper::CameraShake() { if (auto* h = hero()) h->CameraShake(); }
void player_controller_helper::StoneHit() { if (auto* h = hero()) h->StoneHit(); }
void player_controller_helper::IntroAnimsFinished() { if (auto* h = hero()) h->IntroAnimsFinished(); }
void player_controller_helper::PlayTriggerObjectAnimation() { if (auto* h = hero()) h->PlayTriggerObjectAnimation(); }
void player_controller_helper::ToolRotationBack() { if (auto* h = hero()) h->ToolRotationBack(); }
void player_controller_helper::UseToolEnd() { if (auto* h = hero()) h->UseToolEnd(); }
void player_controller_helper::OpenEndGate() { if (auto* h = hero()) h->OpenEndGate(); }
void player_controller_helper::DamageOff() { if (auto* h = hero()) h->DamageOff(); }
void player_controller_helper::Left_Foot_Effect() { if (auto* h = hero()) h->Left_Foot_Effect(); }
void player_controller_helper::Right_Foot_Effect() { if (auto* h = hero()) h->Right_Foot_Effect(); }
void player_controller_helper::DefendStepBack() { if (auto* h = hero()) h->DefendStepBack(); }
void player_controller_helper::DefendStepBackEnd() { if (auto* h = hero()) h->DefendStepBackEnd(); }
void player_controller_helper::LoopingOff() { if (auto* h = hero()) h->LoopingOff(); }
// The one forwarder that goes through equip instead of hero().
void player_controller_helper::SetWeapon() { if (Equip* e = equip.get()) e->SetWeapon(); }
void player_controller_helper::FireCrossbowArrow() { if (auto* h = hero()) h->FireCrossbowArrow(); }
void player_controller_helper::PickupAttach() { if (auto* h = hero()) h->PickupAttach(); }
void player_controller_helper::PickupFinish() { if (auto* h = hero()) h->PickupFinish(); }
