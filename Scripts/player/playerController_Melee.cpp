// Melee: the attack button, choosing a blow by its charge, the hit moments, the lunge and the end of a blow.
#include "Scripts/player/playerController.h"

#include <algorithm>
#include <cmath>

#include "Scripts/app/GameProgressHandler.h"
#include "Scripts/enemies/HangingSpiderController.h"
#include "Scripts/enemies/MonsterFishController.h"
#include "Scripts/enemies/enemyController.h"
#include "Scripts/items/Equip.h"
#include "Scripts/items/Item.h"
#include "Scripts/player/CameraFollower.h"
#include "Scripts/player/GUIcontroller.h"
#include "Scripts/world/DestroyableObstacle.h"
#include "Scripts/world/Level_Generator.h"
#include "Scripts/world/Tutorial_Sequence.h"
#include "engine/animation/Animator.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/ui/UIRect.h"

namespace math = engine::math;

namespace {
// The object in reach carries the enemy on itself or, for a hit box, on a parent.
enemyController* EnemyOn(engine::SceneObject& obj) {
    if (enemyController* e = obj.GetComponent<enemyController>()) return e;
    return obj.GetComponentInParent<enemyController>();
}
// "Enemy" is the enemy's own tag; a hit box child answers for the enemy it belongs to.
bool TaggedEnemy(engine::SceneObject& obj) {
    if (obj.CompareTag("Enemy")) return true;
    enemyController* e = obj.GetComponentInParent<enemyController>();
    return e && e->sceneObject().CompareTag("Enemy");
}
}  // namespace

bool playerController::WeaponChangeRunning() const {
    engine::Animator* anim = myAnim.get();
    return anim && changeWeaponLayerIndex >= 0 && changeWeaponLayerIndex < anim->layerCount() &&
           anim->GetLayerWeight(changeWeaponLayerIndex) > 0;
}

void playerController::AttackButtonHit() {
    if (WeaponChangeRunning()) return;
    attackbuttonhit = false;
    if (isCrossbowEquipped) {
        staminareduction = false;
        return;
    }
    PlayerData* pd = GameProgressHandler::playerData();
    if (pd && pd->playerStamina <= 0) {
        pd->playerStamina = 1;
        staminareduction = false;
    } else {
        staminareduction = true;
    }
}

void playerController::AttackButtonRelease() {
    staminareduction = false;
    if (attacking || WeaponChangeRunning()) return;
    PlayerData* pd = GameProgressHandler::playerData();
    if (!isMainMenu && pd && pd->tutorialIndex <= 7)
        if (Tutorial_Sequence* tut = _tutorial_Sequence.get())
            if (!tut->isAttackClosed) {
                tut->AttackTutorialFinished();
                GiveBackControl();
            }
    attackbuttonhit = true;
    if (engine::Animator* anim = myAnim.get())
        if (anim->layerCount() > 3 && anim->GetLayerWeight(3) > 0) EndIdleVariant();
}

void playerController::CancelPendingAttack() { attackbuttonhit = false; }

float playerController::AttackStrength() const {
    GUIcontroller* gui = guiController.get();
    return gui ? gui->attackstrenght : 0.f;
}

void playerController::AttackStart() {
    float s = AttackStrength();
    float bonus = s == 1.f ? 30.f : (s > 0.5f ? 15.f : 0.f);
    PlayerLuck = math::Clamp(bonus + Luck + StartLuck, 0.f, 100.f);
    SceneObject* target = attackRangeObject.get();
    if (!target || !TaggedEnemy(*target)) return;
    if (enemyController* enemy = EnemyOn(*target)) enemy->DefendStart(PlayerLuck);
}

Item* playerController::EquippedWeapon() const {
    Equip* equip = GetComponent<Equip>();
    return equip ? equip->equipedWeapon.get() : nullptr;
}

void playerController::Attack() {
    float s = AttackStrength();
    bool struck = false;
    bool landed = false;

    if (weaponless) {
        SceneObject* target = attackRangeObject.get();
        if (target && TaggedEnemy(*target)) {
            float damage = DamageBonus + 10;
            if (enemyController* enemy = EnemyOn(*target)) {
                landed = enemy->Damage(damage);
                attackRangeObject = nullptr;
                StartAttackAdvance();
                if (landed) ShakeCamera(shakeFastAttack);
            } else {
                // Neither of the other kinds: nothing is struck.
                if (MonsterFishController* fish = target->GetComponent<MonsterFishController>()) fish->Damage(damage);
                else if (HangingSpiderController* spider = target->GetComponent<HangingSpiderController>())
                    spider->Damage(damage);
                attackRangeObject = nullptr;
            }
        }
        OnAttack.Raise();
        return;
    }

    Item* weapon = EquippedWeapon();
    if (attackType == AttackType::Fast) {
        SceneObject* target = attackRangeObject.get();
        if (target && TaggedEnemy(*target)) {
            float damage = weapon ? static_cast<float>(static_cast<int>(std::floor(weapon->hit_damage + DamageBonus)))
                                  : DamageBonus + 10;
            if (enemyController* enemy = EnemyOn(*target)) {
                struck = true;
                landed = enemy->Damage(damage);
            } else if (MonsterFishController* fish = target->GetComponent<MonsterFishController>()) {
                fish->Damage(damage);
            } else if (HangingSpiderController* spider = target->GetComponent<HangingSpiderController>()) {
                spider->Damage(damage);
            }
            attackRangeObject = nullptr;
        }
    } else {
        bool large = attackType == AttackType::Large;
        if (!weapon) return;
        _attackTargetsBuffer.clear();
        float x = transform().position().x;
        for (const Ref<SceneObject>& ref : Level_Generator::OnScreenEnemies) {
            SceneObject* obj = ref.get();
            if (!obj) continue;
            enemyController* enemy = obj->GetComponent<enemyController>();
            if (!enemy) continue;
            if (large && enemy->is_climbing) continue;
            if (math::Abs(obj->transform().position().x - x) > enemy->additional_attack_distance + 2) continue;
            _attackTargetsBuffer.push_back(enemy);
        }
        if (_attackTargetsBuffer.empty()) return;
        float factor = large ? 3.f : 2.f;
        float each = static_cast<float>(static_cast<int>(std::floor(
            s * factor * (weapon->hit_damage + DamageBonus) / static_cast<float>(_attackTargetsBuffer.size()))));
        for (const Ref<enemyController>& ref : _attackTargetsBuffer)
            if (enemyController* enemy = ref.get())
                if (enemy->Damage(each)) landed = true;
        struck = true;
        attackRangeObject = nullptr;
    }
    if (struck) StartAttackAdvance();
    if (landed) {
        if (attackType == AttackType::Medium) ShakeCamera(shakeMediumAttack);
        else if (attackType == AttackType::Fast) ShakeCamera(shakeFastAttack);
    }
    OnAttack.Raise();
}

void playerController::AttackEnd() {
    attacking = false;
    if (engine::Animator* anim = myAnim.get()) anim->SetBool("IsAttack", false);
}

void playerController::CameraShake() { ShakeCamera(shakeLargeAttack); }

void playerController::ShakeCamera(float strength) {
    SceneObject* cam = _camera.get();
    if (!cam) return;
    if (CameraFollower* follower = cam->GetComponent<CameraFollower>()) follower->CameraShake(strength);
}

void playerController::CalculateLargeAttackLimit() {
    engine::RectTransform* mark = UI_LargeAttackLimit.get();
    if (!mark || playerStaminaMaximum == 0) return;
    mark->setAnchoredPosition({-490.f / playerStaminaMaximum * 50.f / 1.5f, 0});
}

void playerController::RegisterObstacleTarget(DestroyableObstacle* obstacle) {
    if (!obstacle) return;
    for (const Ref<DestroyableObstacle>& o : obstacleTargets)
        if (o.get() == obstacle) return;
    obstacleTargets.push_back(obstacle);
}

void playerController::UnregisterObstacleTarget(DestroyableObstacle* obstacle) {
    std::erase_if(obstacleTargets, [&](const Ref<DestroyableObstacle>& o) { return o.get() == obstacle; });
}

bool playerController::HasObstacleTarget() const { return !obstacleTargets.empty(); }
bool playerController::CanSwapToAxeForObstacle() const { return false; }

void playerController::StartAttackAdvance() {
    if (advanceDuration <= 0 || advanceDistance <= 0) return;
    advanceSpeed = advanceDistance / advanceDuration;
    if (advanceRoutine) StopRoutine(advanceRoutine);
    advanceRoutine = StartRoutine(AttackAdvance());
}

engine::Routine playerController::AttackAdvance() {
    attackAdvancing = true;
    co_await engine::WaitForSeconds(advanceDuration);
    attackAdvancing = false;
}

// Frame step 6: the held button drains stamina while it charges.
void playerController::AttackChargeDrain() {
    if (!staminareduction) return;
    GUIcontroller* gui = guiController.get();
    PlayerData* pd = GameProgressHandler::playerData();
    if (!gui || !pd) return;
    if (gui->circle_fill_value <= 1 && pd->playerStamina > 0) pd->playerStamina -= 50 * engine::Time::deltaTime();
}

// Frame step 11 with the melee weapon: the released attack.
void playerController::MeleeAttackStep() {
    if (!attackbuttonhit || defending || attacking) return;
    double s = AttackStrength();
    int n;
    if (s <= 0.35) {
        attackType = AttackType::Fast;
        n = engine::Random::Range(1, 3);
    } else if (s < 0.75) {
        attackType = AttackType::Medium;
        n = engine::Random::Range(5, 7);
    } else {
        attackType = AttackType::Large;
        n = 9;
    }
    attackbuttonhit = false;
    attacking = true;
    engine::Animator* anim = myAnim.get();
    if (anim) anim->SetFloat("RandomAttack", static_cast<float>(n) + 0.1f);
    if (!IsDead) {
        if (anim) {
            anim->SetBool("IsAttack", true);
            anim->SetTrigger("IsAttack2");
        }
        StopIdleVariations();
    }
}
