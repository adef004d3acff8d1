#pragma once
// Tries the attack animations from the keyboard: space and v hold the two attack flags for a short while.
#include "engine/animation/Animator.h"
#include "engine/core/Behaviour.h"
#include "engine/core/Reflection.h"

class Attack : public engine::Behaviour {
public:
    static constexpr const char* TypeName = "Attack";
    engine::Ref<engine::Animator> animator;
    float attackCd = 0.1f;
    float attackTimer = 0;
    bool attacking = false;
    bool attacking2 = false;

    static void Describe(engine::TypeTable<Attack>& t) {
        t.Field("animator", &Attack::animator)
         .Field("attackCd", &Attack::attackCd)
         .Field("attackTimer", &Attack::attackTimer)
         .Field("attacking", &Attack::attacking)
         .Field("attacking2", &Attack::attacking2);
    }

protected:
    void Start() override;
    void Update() override;

private:
    void Step(bool& flag, const char* key, const char* parameter);
};
