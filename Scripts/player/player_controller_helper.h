#pragma once
// The relay on the hero's model: his clips' animation events land here, on the animated object, and go on
// to the hero's controller on the parent (and "SetWeapon" to his equipment). The event names are the
// contract with the clips.
#include "engine/core/Behaviour.h"
#include "engine/core/Reflection.h"

class Equip;
class playerController;

class player_controller_helper : public engine::Behaviour {
public:
    static constexpr const char* TypeName = "player_controller_helper";

    engine::Ref<::playerController> playerController;  // found among the model's parents at creation
    engine::Ref<Equip> equip;                          // on the controller's object

    static void Describe(engine::TypeTable<player_controller_helper>& t);

    void Awake() override;

    void EndIdleVariant();
    void AttackStart();
    void Attack();
    void AttackEnd();
    void SetWeaponSlashOn(int index);
    void SetWeaponSlashOff(int index);  // the clips pass an index; every trail goes off
    void CameraShake();
    void StoneHit();
    void IntroAnimsFinished();
    void PlayTriggerObjectAnimation();
    void ToolRotationBack();
    void UseToolEnd();
    void OpenEndGate();
    void DamageOff();
    void Left_Foot_Effect();
    void Right_Foot_Effect();
    void DefendStepBack();
    void DefendStepBackEnd();
    void LoopingOff();
    void SetWeapon();
    void FireCrossbowArrow();
    void PickupAttach();
    void PickupFinish();

private:
    ::playerController* hero() const;
};
