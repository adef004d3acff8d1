// Animation sets, layer blends, idle variations, the turn in the inventory, footstep effects and slash
// trails.
#include <string>

#include "Scripts/player/playerAudio.h"
#include "Scripts/player/playerController.h"
#include "Scripts/world/Dialogue_Manager.h"
#include "engine/animation/Animator.h"
#include "engine/audio/Audio.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/loop/World.h"

namespace math = engine::math;

namespace {
// Animator layers by index.
constexpr int kDefendLayer = 1;
constexpr int kPainLayer = 2;
constexpr int kIdleLayer = 3;
}  // namespace

// A null entry inside the list counts as missing too, so a true result means the set can be
// installed.
bool playerController::HasAnimationSet(int index) const {
    return index >= 0 && index < static_cast<int>(animationOverrideControllers.size()) &&
           animationOverrideControllers[static_cast<size_t>(index)];
}

// Swaps the controller and carries the layer weights across. Weights kept nowhere else are read
// before the swap, and all four are written again after it, so a swap in the middle of a blend
// does not restart it.
void playerController::SetAnimations(int index) {
    engine::Animator* anim = myAnim.get();
    if (!anim) return;
    if (!HasAnimationSet(index)) {
        // Once per index: the swimming step asks every frame.
        unsigned bit = index >= 0 && index < 32 ? 1u << index : 0u;
        // Index 4 owns bit 16 and warns once. An index outside 0 to 31 has no bit, so it warns on
        // each call.
        if (!bit || !(warnedSets_ & bit)) {
            warnedSets_ |= bit;
            engine::Log::Warning("playerController.SetAnimations: no animation set at index " + std::to_string(index) +
                                     " on '" + sceneObject().name() + "'; the animations stay as they are",
                                 this);
        }
        return;
    }
    layer3WeightSaved = anim->GetLayerWeight(kIdleLayer);
    float changeWeaponWeight = anim->GetLayerWeight(changeWeaponLayerIndex);
    anim->setRuntimeAnimatorController(animationOverrideControllers[static_cast<size_t>(index)].get());
    anim->SetLayerWeight(kDefendLayer, defendWeight);
    // Defend and pain weights are rebuilt from their fields rather than read back: a damagetimer
    // of 0.4 gives 0.4, and 3 gives 1.
    anim->SetLayerWeight(kPainLayer, math::Clamp(damagetimer, 0.f, 1.f));
    // While the weapon is being pulled back the idle layer stays at full weight, whatever was
    // saved.
    anim->SetLayerWeight(kIdleLayer, weapon_force_pull ? 1.f : layer3WeightSaved);
    anim->SetLayerWeight(changeWeaponLayerIndex, changeWeaponWeight);
}

// Only records the blend; AnimLayerBlendStep moves the weight. A call during a running blend takes
// over the shared fields, and the earlier layer keeps the weight it had reached.
void playerController::BlendAnimLayer(int layer, int target) {
    blendedlayerindex = layer;
    isanimblending = true;
    // Each blend runs its own clock from 0: a stale clock would end the next blend in one frame.
    anim_layer_time = 0;
    if (target == 1) {
        blendanimlayer = 1;
        blenddirection = 0;
    } else if (target == 0) {
        blendanimlayer = 0;
        blenddirection = 1;
    }
}

void playerController::AnimLayerBlendStep(float dt) {
    if (!isanimblending) return;
    // The clock is used before it advances, so the first frame leaves the weight at its start.
    // With dt 0.02 and target 1 the weight runs 1, 0.9, 0.72, 0.504.
    blendanimlayer += (static_cast<float>(blenddirection) - blendanimlayer) * math::Clamp01(anim_layer_time);
    anim_layer_time += 5 * dt;
    if (engine::Animator* anim = myAnim.get()) anim->SetLayerWeight(blendedlayerindex, blendanimlayer);
    // The exact comparison can succeed because the fraction is clamped at 1, which closes the
    // whole remaining gap.
    if (blendanimlayer == static_cast<float>(blenddirection)) isanimblending = false;
}

// Moves idle_Index in a straight line from its present value to index in about 1 / speed seconds.
// The summonteleport check is made once, before the first step.
engine::Routine playerController::LerpIdleLayerWeight(float index, float speed) {
    engine::Animator* anim = myAnim.get();
    float start = anim ? anim->GetFloat("idle_Index") : 0.f;
    if (summonteleport) co_return;
    float t = 0;
    while (t < 1) {
        t = math::Min(1.f, t + engine::Time::deltaTime() * speed);
        // The animator is fetched anew each frame, since it may go away while the routine waits.
        if (engine::Animator* a = myAnim.get()) a->SetFloat("idle_Index", start + (index - start) * t);
        co_await engine::NextFrame{};
    }
}

void playerController::SetRandomIdleAnim() {
    if (Dialogue_Manager::_conversation || summonteleport || attackRangeObject) return;
    engine::Animator* anim = myAnim.get();
    if (anim && anim->GetLayerWeight(changeWeaponLayerIndex) > 0) return;
    // Speed 4 makes the change last about a quarter of a second.
    StartRoutine(LerpIdleLayerWeight(static_cast<float>(engine::Random::Range(0, 3)), 4));
}

void playerController::EndIdleVariant() {
    if (!Dialogue_Manager::_conversation) SetRandomIdleAnim();
}

// The flag also makes later SetRandomIdleAnim calls return early; nothing in this method clears
// it.
void playerController::StopIdleVariations() {
    summonteleport = true;
    if (engine::Animator* anim = myAnim.get()) anim->SetFloat("idle_Index", 2);
}

void playerController::SetWeaponSlashOn(int index) {
    if (index < 0 || index >= static_cast<int>(weaponSlashVFX.size()) || !weaponSlashVFX[static_cast<size_t>(index)]) {
        engine::Log::Warning("playerController.SetWeaponSlashOn: no slash trail at index " + std::to_string(index) + " on '" +
                                 sceneObject().name() + "'",
                             this);
        return;
    }
    weaponSlashVFX[static_cast<size_t>(index)]->SetActive(true);
}

// Switches off every active trail, so the caller need not know which index was lit.
void playerController::SetWeaponSlashOff() {
    for (const Ref<SceneObject>& trail : weaponSlashVFX)
        if (SceneObject* t = trail.get())
            if (t->activeSelf()) t->SetActive(false);
}

// ---------------------------------------------------------------- frame step 12

void playerController::Layer3AndSwimmingStep() {
    engine::Animator* anim = myAnim.get();
    // Moving or being hurt silences the idle layer, except during the weapon pull, which needs it.
    if ((sliderValueAbs > 0 || damagetimer > 0) && !weapon_force_pull) {
        if (anim) anim->SetLayerWeight(kIdleLayer, 0);
    } else if (isunderwater && HasAnimationSet(1) && !IsDead && !isRespawning && !looping) {
        // Set 4 needs the crossbow in hand and the set present; otherwise 2 is requested, and
        // SetAnimations changes nothing if that is missing.
        SetAnimations(isCrossbowEquipped && HasAnimationSet(4) ? 4 : 2);
    }
}

// ---------------------------------------------------------------- inventory turn

void playerController::PlayInventoryRotation(bool opening) {
    engine::Animator* anim = myAnim.get();
    if (!anim) return;
    if (opening) {
        anim->SetTrigger(facingRight ? "RotateLeft" : "RotateRight");
        inventoryRotationOverridden = false;
        return;
    }
    // He ends up facing whichever side he was dragged nearer to; exactly between is left.
    bool right = math::Abs(math::DeltaAngle(turnRotation, 180)) < math::Abs(math::DeltaAngle(turnRotation, 0));
    // At turnRotation 120 the right side is 60 degrees away and the left 120, so he ends facing
    // right; at 300 he ends facing left. The flip comes first because the target angle and the
    // trigger below both read facingRight.
    if (right != facingRight) Flip();
    inventoryCloseTarget = facingRight ? 180.f : 0.f;
    anim->SetTrigger(facingRight ? "RotateRight" : "RotateLeft");
    inventoryClosing = true;
}

void playerController::ApplyInventoryRotationDelta(float delta) {
    if (!inventoryopened) return;
    inventoryRotationOverridden = true;
    // Wraps the angle into one turn: 350 plus 20 becomes 10, and 10 minus 20 becomes 350.
    turnRotation = math::Repeat(turnRotation + delta, 360);
}

// ---------------------------------------------------------------- feet

void playerController::Left_Foot_Effect() { FootEffect(Left_Toe.get()); }
void playerController::Right_Foot_Effect() { FootEffect(Right_Toe.get()); }

void playerController::FootEffect(SceneObject* toe) {
    SceneObject* tpl = Footstep_Effect.get();
    if (!tpl || !toe) return;
    SceneObject* fx = engine::Instantiate(*tpl, toe->transform().position(), toe->transform().rotation());
    if (!fx) return;
    playerAudio* audio = _playerAudio.get();
    // Called before FootstepSound is read below. Without a playerAudio the clip is null and the
    // effect appears silently.
    if (audio) audio->SetFootstepSound();
    if (engine::AudioSource* source = fx->GetComponent<engine::AudioSource>()) {
        source->clip = audio ? audio->FootstepSound : nullptr;
        source->volume = sliderValueAbs;  // silent while he stands
        source->pitch = engine::Random::Range(0.7f, 1.2f);
        if (source->clip) source->Play();
    }
    // Each step creates its own copy, so without this timed removal they would pile up.
    engine::Destroy(fx, 2);
}
