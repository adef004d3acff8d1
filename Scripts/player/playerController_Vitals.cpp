// Guard, roll, stamina and HP, damage, death and respawn.
#include "Scripts/player/playerController.h"

#include <cmath>
#include <string>

#include "Scripts/app/GameProgressHandler.h"
#include "Scripts/enemies/enemyController.h"
#include "Scripts/items/Quick_Potions.h"
#include "Scripts/player/GUIcontroller.h"
#include "Scripts/player/HPBarUI.h"
#include "Scripts/player/playerAudio.h"
#include "Scripts/services/BundleOfferManager.h"
#include "Scripts/world/Tutorial_Sequence.h"
#include "engine/animation/Animator.h"
#include "engine/audio/Audio.h"
#include "engine/core/NumberText.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/loop/World.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"
#include "engine/rendering/RenderAssets.h"
#include "engine/rendering/Rendering.h"
#include "engine/ui/UIGraphics.h"
#include "engine/ui/UIRect.h"

using engine::Time;
namespace math = engine::math;

namespace {
constexpr int kHeroLayer = 9;
constexpr int kDeadLayer = 15;
constexpr int kUnpushedLayer = 20;
constexpr int kRollingLayer = 21;
constexpr float kRollCost = 25;
constexpr float kBlastRadius = 5;

engine::Image* ImageOf(engine::RectTransform* r) { return r ? r->GetComponent<engine::Image>() : nullptr; }

void SetLayerWeightIfAny(engine::Animator* anim, int layer, float weight) {
    if (anim && layer >= 0 && layer < anim->layerCount()) anim->SetLayerWeight(layer, weight);
}
}  // namespace

// ---------------------------------------------------------------- guard and roll

void playerController::DefendButtonDown() {
    if (looping) return;
    blockingTime = 0;
    defendbutton = true;
    if (crossbowReloading) return;
    if (math::Abs(inputvalue) > 0.2f) LoopingOn();
    PlayerData* pd = GameProgressHandler::playerData();
    if (!isMainMenu && pd && pd->tutorialIndex <= 7)
        if (Tutorial_Sequence* tut = _tutorial_Sequence.get())
            if (!tut->isDefendClosed) {
                tut->DefendTutorialFinished();
                GiveBackControl();
            }
    if (engine::Animator* anim = myAnim.get())
        if (anim->layerCount() > 3 && anim->GetLayerWeight(3) > 0) EndIdleVariant();
}

void playerController::DefendButtonUp() { defendbutton = false; }

void playerController::LoopingOn() {
    PlayerData* pd = GameProgressHandler::playerData();
    if (usingtool || !pd || pd->playerStamina < kRollCost) return;
    pd->playerStamina -= kRollCost;
    engine::Animator* anim = myAnim.get();
    if (anim) anim->SetTrigger("Loop");
    loopingSafetyTimer = 0;
    looping = true;
    if (anim) anim->SetBool("islooping", true);
    unMoveable = false;
    if (engine::Rigidbody* rb = myRB.get()) rb->setIsKinematic(false);
    sceneObject().setLayer(kRollingLayer);
    if (playerAudio* audio = _playerAudio.get()) audio->PlaySound(audio->rolling_Sound.get());
}

void playerController::LoopingOff() {
    looping = false;
    if (engine::Animator* anim = myAnim.get()) anim->SetBool("islooping", false);
    sceneObject().setLayer(kHeroLayer);
}

void playerController::DefendStepBack() {
    if (!defending) return;
    defendstepback = true;
    if (engine::Animator* anim = myAnim.get()) anim->SetTrigger("DefendStepBack");
}

void playerController::DefendStepBackEnd() { defendstepback = false; }

// ---------------------------------------------------------------- damage

void playerController::Damage(float damagevalue) {
    if (IsDead || isRespawning || looping || isUsingTool) return;
    PlayerData* pd = GameProgressHandler::playerData();
    if (!pd) return;
    float d = std::floor(damagevalue - playerArmor / (playerArmor + 400 + ArmorBonus) * damagevalue);
    float shake = math::Clamp(d * playerHitShakeScale, 0.f, playerHitShakeMax);
    if (shake > 0) ShakeCamera(shake);
    engine::Animator* anim = myAnim.get();
    playerAudio* audio = _playerAudio.get();

    if (defending) {
        if (SceneObject* fx = EffectDefend.get())
            if (SceneObject* bone = weapon_bone.get())
                engine::Instantiate(*fx, bone->transform().position(), bone->transform().rotation());
        d /= 2;
        if (blockingTime < blockingTimeLimit) {
            // Raised just in time: the hit costs nothing and feeds the stamina.
            if (audio) {
                audio->PlaySound(audio->DefendSound.get());
                audio->PlayRally();
            }
            pd->playerStamina += d;
            if (anim) anim->SetTrigger("DefendHit");
            int r = engine::Random::Range(1, 100);
            if (Luck > static_cast<float>(r)) {
                pd->playerHP += d;
                if (SceneObject* sign = floatingLuck.get()) {
                    SceneObject* copy = engine::Instantiate(*sign, transform().position() + Vector3{0, 1.5f, 0},
                                                            engine::Quaternion::identity());
                    if (copy) engine::Destroy(copy, 2);
                }
            }
            return;
        }
        if (anim) anim->SetTrigger("DefendHit");
        if (pd->playerStamina > 0) {
            if (d > pd->playerStamina) d = std::floor(d - pd->playerStamina);
            pd->playerStamina -= d;
        }
        if (pd->playerStamina <= 0) {
            if (pd->playerHP > d) {
                LoseHP(d);
            } else {
                LoseHP(d);
                if (AutoHealOnLethalHit()) return;
                Die();
            }
        }
        if (audio) audio->PlaySound(audio->DefendSound.get());
        return;
    }

    if (d < pd->playerHP) {
        LoseHP(d);
        if (!attacking) {
            if (anim) anim->SetTrigger("IsDamage");
            damaged = true;
            damagetimer = 1.5f;
            crossbowPainSuppressTimer = crossbowPainSuppressDuration;
        }
    } else {
        LoseHP(d);
        if (AutoHealOnLethalHit()) return;
        Die();
    }
}

void playerController::LoseHP(float d) {
    PlayerData* pd = GameProgressHandler::playerData();
    if (!pd) return;
    float old = pd->playerHP;
    pd->playerHP = math::Max(old - d, 0.f);
    Vector3 at = transform().position();
    if (SceneObject* blood = EffectBlood.get()) {
        SceneObject* copy = engine::Instantiate(*blood, at + Vector3{0, 1, 0}, engine::Quaternion::identity());
        if (copy) engine::Destroy(copy, 4);
    }
    if (SceneObject* number = floatingPoint.get()) {
        SceneObject* copy = engine::Instantiate(*number, at + Vector3{0, 1.5f, 0}, engine::Quaternion::identity());
        if (copy) {
            if (engine::TextMesh* text = copy->GetComponentInChildren<engine::TextMesh>(true)) {
                text->text = "-" + engine::text::FloatToString(d);
                text->color = engine::Color::red();
            }
            engine::Destroy(copy, 2);
        }
    }
    if (HPBarUI* bar = GetComponent<HPBarUI>()) bar->OnDamaged(old, pd->playerHP);
}

void playerController::DamageOff() { damaged = false; }

// ---------------------------------------------------------------- death and respawn

void playerController::Die() {
    engine::Animator* anim = myAnim.get();
    for (int layer : {1, 2, 3, 4}) SetLayerWeightIfAny(anim, layer, 0);
    SetLayerWeightIfAny(anim, crossbowShotLayerIndex, 0);
    crossbowAimWeight = 0;
    crossbowTarget = nullptr;
    crossbowHasTarget = crossbowCanFire = crossbowShotAiming = crossbowShotFired = false;

    IsDead = true;
    if (anim) {
        anim->SetBool("IsDead", true);
        anim->SetFloat("speed", 0);
    }
    sceneObject().setLayer(kDeadLayer);
    if (engine::Rigidbody* rb = GetComponentInChildren<engine::Rigidbody>(true)) rb->setIsKinematic(true);
    if (playerAudio* audio = _playerAudio.get())
        if (!audio->DeathSoundList.empty()) audio->PlaySound(audio->DeathSoundList.front().get());
    StartRoutine(DefeatPanelAfterDeath());
    if (SceneObject* fx = RespawnEffect.get()) fx->SetActive(false);
    respawnfadeIn = respawnfadeOut = false;
    SkillSave();
    BundleOfferManager::OnPlayerDied();
}

engine::Routine playerController::DefeatPanelAfterDeath() {
    co_await engine::WaitForSeconds(1.5f);
    if (SceneObject* canvas = engine::FindObject("Canvas"))
        if (canvas->GetComponent<GUIcontroller>()) canvas->SendMessage("DefeatPanelOn");
}

void playerController::GetKavrisMaterial() {
    for (engine::Renderer* r : GetComponentsInChildren<engine::Renderer>(true))
        for (engine::Material* m : r->materials()) KavriMaterialList.push_back(m);
}

void playerController::Respawn() {
    PlayerData* pd = GameProgressHandler::playerData();
    unMoveable = true;
    GetKavrisMaterial();
    isRespawning = true;
    respawnfadeIn = true;
    defending = attacking = usingtool = isUsingTool = chestPanelOpen = toolrotation = false;
    timeToAttackable = respawnInvulnerableTime;
    if (pd) {
        pd->playerHP = playerHPMaximum;
        pd->playerStamina = playerStaminaMaximum;
    }
    engine::Animator* anim = myAnim.get();
    if (anim) {
        anim->SetTrigger("Respawn");
        anim->SetBool("IsDead", false);
    }
    if (SceneObject* canvas = engine::FindObject("Canvas"))
        if (GUIcontroller* gui = canvas->GetComponent<GUIcontroller>()) {
            canvas->SendMessage("DefeatPanelOff");
            if (engine::RectTransform* panel = gui->Respawn_Panel.get()) panel->sceneObject().SetActive(false);
        }
    SetLayerWeightIfAny(anim, 1, 0);
    SetLayerWeightIfAny(anim, 2, 0);
    sceneObject().setLayer(kHeroLayer);
    if (engine::Rigidbody* rb = GetComponentInChildren<engine::Rigidbody>(true)) rb->setIsKinematic(false);
    if (SceneObject* fx = RespawnEffect.get()) fx->SetActive(true);
    StartRoutine(RespawnBlast());
    if (playerAudio* audio = _playerAudio.get()) audio->PlaySound(audio->respawnSound.get());
}

engine::Routine playerController::RespawnBlast() {
    Vector3 centre = transform().position();
    std::vector<Ref<enemyController>> victims;
    for (enemyController* e : engine::FindAllOfType<enemyController>())
        if (!e->isBoss && Vector3::Distance(e->transform().position(), centre) <= kBlastRadius) victims.push_back(e);
    for (const Ref<enemyController>& ref : victims) {
        enemyController* enemy = ref.get();
        if (!enemy) continue;  // gone during an earlier wait
        enemy->Die();
        co_await WFS_005;
        BlastPush();
    }
}

void playerController::BlastPush() {
    Vector3 centre = transform().position();
    int n = engine::Physics::OverlapSphereNonAlloc(centre, kBlastRadius, _overlapBuffer);
    for (int i = 0; i < n; ++i) {
        engine::Collider* c = _overlapBuffer[static_cast<size_t>(i)];
        _overlapBuffer[static_cast<size_t>(i)] = nullptr;
        if (!c) continue;
        engine::Rigidbody* rb = c->attachedRigidbody();
        if (!rb || rb->sceneObject().layer() == kUnpushedLayer) continue;
        rb->AddExplosionForce(5, centre, kBlastRadius, 0.5f, engine::ForceMode::Impulse);
    }
}

// ---------------------------------------------------------------- frame steps

// Frame step 1: stamina regeneration and clamping, the roll's safety timer.
void playerController::StaminaStep() {
    PlayerData* pd = GameProgressHandler::playerData();
    if (!pd) return;
    float dt = Time::deltaTime();
    GUIcontroller* gui = guiController.get();
    bool charging = gui && gui->calculate_fill_value;
    if (!isMainMenu && !attackbuttonhit && !attacking && !charging && !defendbutton)
        pd->playerStamina += (StaminaRegeneration + 7.5f) * dt;
    if (playerStaminaMaximum != 0) pd->playerStamina = math::Clamp(pd->playerStamina, 0.f, playerStaminaMaximum);
    if (looping) {
        loopingSafetyTimer += dt;
        if (loopingSafetyTimer > 2) LoopingOff();
    }
}

// Frame step 1: HP regeneration.
void playerController::HealthRegenerationStep() {
    PlayerData* pd = GameProgressHandler::playerData();
    if (pd && pd->playerHP < playerHPMaximum) pd->playerHP += HealthRegeneration * Time::deltaTime();
}

// Frame step 3: low-HP and low-stamina warnings, then the automatic potions.
bool playerController::LowVitalsStep() {
    PlayerData* pd = GameProgressHandler::playerData();
    if (!pd) return false;
    float p = math::PingPong(3 * Time::time(), 1);
    if (pd->playerHP < Hp_Blinking_Limit && !IsDead) {
        WarningFrameColor.a = p / 3;
        if (engine::RectTransform* frame = WarningFrame.get()) frame->sceneObject().SetActive(true);
    } else {
        WarningFrameColor.a = 0;
        if (engine::RectTransform* frame = WarningFrame.get()) frame->sceneObject().SetActive(false);
    }
    if (pd->playerStamina < Stamina_Blinking_Limit && !IsDead)
        Stamina_Bar_Color.a = p;
    else
        Stamina_Bar_Color.a = math::SmoothDamp(Stamina_Bar_Color.a, 1, alphaVel, alphaReturnSmooth, Time::deltaTime());
    if (engine::Image* bar = ImageOf(UI_StaminaBar.get())) bar->color = Stamina_Bar_Color;
    if (engine::Image* frame = ImageOf(WarningFrame.get())) frame->color = WarningFrameColor;
    return AutomaticPotionStep();
}

// Frame step 4.
void playerController::RespawnFadeStep() {
    if (!isRespawning) return;
    float dt = Time::deltaTime();
    float span = respawnInvulnerableTime > 0 ? respawnInvulnerableTime : 1.f;
    if (respawnfadeIn) {
        timeToAttackable -= 3 * dt;
        // Set before the switch: after it the clock is full again and the model would flash whole for a frame.
        SetRespawnCutout(timeToAttackable / span);
        if (timeToAttackable < 0) {
            respawnfadeIn = false;
            respawnfadeOut = true;
            timeToAttackable = respawnInvulnerableTime;
        }
    } else if (respawnfadeOut) {
        timeToAttackable -= 3 * dt;
        SetRespawnCutout(1 - timeToAttackable / span);
        if (timeToAttackable < 0) {
            isRespawning = IsDead = respawnfadeOut = false;
            removeControl = false;
            isunderwater = false;
            if (GUIcontroller* gui = guiController.get()) {
                gui->RedrawChestKey();
                gui->UnHideAllPanels();
            }
        }
    }
}

void playerController::SetRespawnCutout(float value) {
    for (const Ref<engine::Material>& m : KavriMaterialList)
        if (engine::Material* mat = m.get()) mat->SetFloat("_respawn_cutout", value);
}

// Frame step 8.
void playerController::DefendLayerStep() {
    PlayerData* pd = GameProgressHandler::playerData();
    float dt = Time::deltaTime();
    if (!defendbutton || attacking || crossbowReloading) {
        defendWeight = math::SmoothDamp(defendWeight, 0, defendVelocity, 0.05f, dt);
        defending = false;
    } else {
        if (pd && pd->playerStamina > 0) pd->playerStamina -= (12 - StaminaRegeneration) * dt;
        defending = true;
        if (defendstepback) defendWeight = 0;
        else defendWeight = math::SmoothDamp(defendWeight, 1, defendVelocity, 0.05f, dt);
    }
    SetLayerWeightIfAny(myAnim.get(), 1, defendWeight);
}

void playerController::PainLayerStep() {
    if (damaged && damagetimer > 0) {
        damagetimer -= 3 * Time::deltaTime();
    } else {
        damagetimer = 0;
        damaged = false;
    }
    SetLayerWeightIfAny(myAnim.get(), 2, math::Clamp(damagetimer, 0.f, 1.f));
}

// Frame step 11: how long the guard has been up.
void playerController::BlockingTimeStep() {
    if (defendbutton && !crossbowReloading) blockingTime += Time::deltaTime();
}
