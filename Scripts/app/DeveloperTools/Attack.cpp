/*
 * Step turns a key press into a timed flag and passes the flag to the animator, if there is one,
 * every frame.
 */
#include "Scripts/app/DeveloperTools/Attack.h"

#include "engine/core/Time.h"
#include "engine/input/InputState.h"

void Attack::Start() { animator = sceneObject().GetComponent<engine::Animator>(); }

void Attack::Update() {
    Step(attacking, "space", "IsAttack");
    Step(attacking2, "v", "IsAttack2");
}

// Both flags count down the one timer.
void Attack::Step(bool& flag, const char* key, const char* parameter) {
    if (flag) {
        attackTimer -= engine::Time::deltaTime();
        if (attackTimer <= 0) flag = false;
    } else if (engine::Input::GetKey(key)) {
        flag = true;
        // With the default 0.1 and frames of 0.04 s, one flag alone clears on the third frame
        // after this.
        attackTimer = attackCd;
    }
    if (engine::Animator* a = animator.get()) a->SetBool(parameter, flag);
}
