// The generic enemy's attacks, blocking, damage, death, dissolve, loot and footsteps.
#include "Scripts/enemies/enemyController.h"

#include <cstdint>
#include <string>

#include "Scripts/app/GameProgressHandler.h"
#include "Scripts/app/PlayerData.h"
#include "Scripts/enemies/Player_Enemy_Positions.h"
#include "Scripts/enemies/enemyAudio.h"
#include "Scripts/enemies/light_podium_controller.h"
#include "Scripts/items/Item.h"
#include "Scripts/items/ItemDatabase.h"
#include "Scripts/player/CameraFollower.h"
#include "Scripts/player/playerController.h"
#include "Scripts/player/sentry_controller.h"
#include "Scripts/world/Dialogue_Manager.h"
#include "Scripts/world/Quest.h"
#include "Scripts/world/QuestGiver.h"
#include "Scripts/world/shadow_plane.h"
#include "engine/animation/Animator.h"
#include "engine/audio/Audio.h"
#include "engine/content/PreferenceStore.h"
#include "engine/core/Log.h"
#include "engine/core/NumberText.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/loop/World.h"
#include "engine/physics/Physics.h"
#include "engine/rendering/Rendering.h"
#include "engine/ui/UICanvas.h"
#include "engine/ui/UIRect.h"

using engine::ForceMode;
using engine::Physics;
using engine::Quaternion;
using engine::Random;
namespace math = engine::math;

namespace {
constexpr int kNoPushLayer = 20;
// Both the least stamina a block needs and what it costs, so a block cannot push stamina below
// zero.
constexpr float kBlockStamina = 25;

// A copy of a template at a point, keeping the template's own rotation, gone after `life` seconds.
engine::SceneObject* Spawn(engine::SceneObject* tmpl, const engine::Vector3& at, float life) {
    // Effects are optional: an unset template gives no copy, and callers have to accept null.
    if (!tmpl) return nullptr;
    engine::SceneObject* copy = engine::Instantiate(*tmpl, at, tmpl->transform().rotation());
    // A life of zero or less would leave the copy in the world for good.
    if (copy && life > 0) engine::Destroy(copy, life);
    return copy;
}

// Impulses on every body with a collider within 0.5 of p; layer 20 and `skip` are left alone.
void PushAround(const engine::Vector3& p, const engine::Vector3& impulse, const engine::SceneObject* skip) {
    // The loop runs over colliders, not bodies, so a body with two colliders in the sphere gets
    // the impulse twice.
    for (engine::Collider* c : Physics::OverlapSphere(p, 0.5f)) {
        // Colliders without a body, such as fixed scenery, have nothing to push.
        engine::Rigidbody* rb = c->attachedRigidbody();
        if (!rb || rb->sceneObject().layer() == kNoPushLayer) continue;
        if (skip && &rb->sceneObject() == skip) continue;
        rb->AddForce(impulse, ForceMode::Impulse);
    }
}

// The catalogue entry a drop needs; a catalogue without it skips the drop.
Item* Entry(ItemDatabase& db, int id) {
    Item* item = db.GetItem(id);
    if (!item)
        engine::Log::Warning("The item catalogue has no entry " + std::to_string(id) + ": that loot is not thrown");
    return item;
}
}  // namespace

// ---------------------------------------------------------------- attacks

void enemyController::NewCountdown() {
    // Common ending for attacks, blocks and pain: the enemy is free again and must wait a newly
    // drawn time. Calling it during a countdown restarts the wait.
    isAttacking = false;
    calculateNextAttack = true;
    attackCounter = Random::Range(attackTimeMin, attackTimeMax);
}

// Only records the fade; the layer's weight in the animator is not touched here. The clock goes
// back to zero so the new fade runs its full length even if it replaces one halfway through.
void enemyController::StartLayerBlend(int layer, float from, int to) {
    isanimblending = true;
    blendedlayerindex = layer;
    blendanimlayer = from;
    blenddirection = to;
    anim_layer_time = 0;
}

// Starts the clip only. The blow itself falls later, in Attack or Shot, which check the stamina
// again and pay for it.
void enemyController::Attacking() {
    if (Dialogue_Manager::_conversation) return;
    engine::Animator* anim = goblinAnim.get();
    if (anim) {
        // Layers 1 and 2 carry the pain and block poses; at weight 0 they no longer cover the
        // attack clip.
        anim->SetLayerWeight(1, 0);
        anim->SetLayerWeight(2, 0);
    }
    if (isArcher) {
        // An archer shoots only while seen by the camera, standing still and not blocking, and
        // with no shot already under way. A refusal changes no flags, so the next call can try
        // again.
        if (!IsOnCamera() || goblinStamina < attackStamina || tryBackwalk || isMoving || isShoting || defending) return;
        if (anim) anim->SetTrigger("Shot");
        // Holds back a second trigger until ShotingEnd, or a Shot off camera, clears it.
        isShoting = true;
    } else {
        // The upper bound is exclusive, hence the + 1: the roll is 1 to 5.
        int a = Random::Range(1, 5 + 1);
        isAttacking = true;
        calculateNextAttack = false;
        // Heavy attackers roll again over 1 to 14, which adds variants 6 to 14 to the common five.
        if (heavyAttackAbility) a = Random::Range(1, 14 + 1);
        attackCounter = Random::Range(attackTimeMin, attackTimeMax);
        if (anim) {
            // A roll of 3 is sent as 3.1, so the parameter lies just above the whole number,
            // between 1.1 and 14.1.
            anim->SetFloat("RandomAttack", static_cast<float>(a) + 0.1f);
            anim->SetTrigger("Attack");
        }
    }
    // Striking gives up the block. Were the flag kept, Damage would go on refusing hits throughout
    // the attack.
    defending = false;
}

// The moment the blow lands. Without a target in reach, with too little stamina, or while the hero
// uses a tool, it neither hurts nor costs anything.
void enemyController::Attack() {
    ::playerController* hero = playerController.get();
    if (!hitableObject || goblinStamina < attackStamina || (hero && hero->isUsingTool)) return;
    if (hitableObject && Opponent) {
        sentry_controller* sentry = sentryController.get();
        // The sentry is struck only when it is set and the opponent is not named "Player";
        // otherwise the blow goes to the hero.
        if (sentry && Opponent->name() != "Player") {
            if (sentry->IsDead) return;  // nothing to hit: the blow costs nothing
            sentry->Damage(attackDamage);
        } else if (hero && !hero->IsDead) {
            hero->Damage(attackDamage);
        }
    }
    // Reached after a hit, but also when the hero is already dead or there is no Opponent: the
    // swing is paid for either way.
    goblinStamina -= attackStamina;
}

void enemyController::Shot() {
    if (!IsOnCamera()) {
        // An enemy that left the screen between the trigger and the release drops the shot without
        // paying, and the cleared flag lets Attacking try again.
        isShoting = false;
        return;
    }
    ::playerController* hero = playerController.get();
    if (hero && hero->isUsingTool) return;
    isShoting = true;
    engine::SceneObject* hand = WeaponLeft.get();
    Vector3 from = hand ? hand->transform().position() : transform().position();
    Vector3 d = hero ? hero->transform().position() - from : Vector3::zero();
    // LookRotation needs a direction with some length. With no hero, or one within about 0.001 of
    // the hand, the arrow flies the way the enemy faces.
    if (d.sqrMagnitude() < 0.000001f) d = transform().forward();
    if (engine::SceneObject* arrow = Projectile.get())
        engine::Instantiate(*arrow, from, Quaternion::LookRotation(d, Vector3::up()));
    else
        engine::Log::Warning("Enemy " + sceneObject().name() + " shoots without a Projectile template");
    goblinStamina -= attackStamina;
    if (engine::AudioSource* src = audioSource.get()) src->PlayOneShot(AudioShootSound.get());
}

// Normal end of a melee attack: the body goes back to physics, the next wait is drawn and the
// animator is told to leave the attack.
void enemyController::Attack_End() {
    if (engine::Rigidbody* rb = goblinRB.get()) rb->setIsKinematic(false);
    NewCountdown();
    if (engine::Animator* anim = goblinAnim.get()) anim->SetTrigger("AttackEnd");
}

// Reports only. It leaves the flags and the countdown alone; Attack_End is the one that finishes
// an attack.
void enemyController::AttackEnd() { engine::Log::Error("Attack End in animation in object:" + sceneObject().name()); }

// Frees the archer for another shot. Unlike Attack_End it draws no new wait.
void enemyController::ShotingEnd() { isShoting = isAttacking = false; }

void enemyController::ResetAttack() { NewCountdown(); }

void enemyController::PlayerDefend() {
    if (::playerController* hero = playerController.get()) hero->DefendStepBack();
}

// Stuns do not add up; the longer one counts. With 3 seconds left, a stun of 1 leaves 3 and a stun
// of 5 gives 5.
void enemyController::ApplyCrossbowStun(float duration) { crossbowStunTimer = math::Max(crossbowStunTimer, duration); }

void enemyController::CameraShake() {
    engine::SceneObject* cam = _camera.get();
    if (CameraFollower* f = cam ? cam->GetComponent<CameraFollower>() : nullptr) f->CameraShake(0.4f);
}

void enemyController::StoneHit() {
    if (!EffectStoneHit || !Effect_Position) return;
    engine::SceneObject* copy =
        engine::Instantiate(*EffectStoneHit, Effect_Position->transform().position(), Quaternion::identity());
    if (copy) engine::Destroy(copy, 2);
}

void enemyController::TurnOffAnim() {
    if (engine::Animator* anim = goblinAnim.get()) anim->setEnabled(false);
}

// ---------------------------------------------------------------- defence and layers

void enemyController::DefendStart(float PlayerLuck) {
    // A block cannot interrupt a pain reaction or the enemy's own attack.
    if (damaged || isAttacking) return;
    int roll = Random::Range(0, 99 + 1);
    // From the front, a luck of 30 is beaten by rolls 31 to 99, so the enemy blocks 69 times in
    // 100 if it has the stamina. From behind the threshold is 0, which no luck of zero or more
    // falls below, so there is no block.
    int threshold = playerFront ? roll : 0;
    if (PlayerLuck < static_cast<float>(threshold) && goblinStamina >= kBlockStamina) {
        defending = true;
        engine::Animator* anim = goblinAnim.get();
        if (anim) {
            anim->SetTrigger("Defending");
            anim->SetFloat("RandomDefend", Random::Range(0.f, 10.f));
        }
        StartLayerBlend(2, 0, 1);
        // Blocking also puts off the enemy's next attack by a full new wait.
        NewCountdown();
        goblinStamina -= kBlockStamina;
    } else if (PlayerLuck >= static_cast<float>(threshold)) {
        // Reached when luck wins. If luck loses but stamina is short, neither branch runs and
        // defending keeps its earlier value.
        defending = false;
    }
}

// Plays the block pose without being a real block: defending stays as it was and no stamina is
// taken. The fixed 12 lies outside the 0 to 10 that DefendStart draws, so the animator can tell
// the two apart.
void enemyController::SpecialAttackDefend() {
    if (engine::Animator* anim = goblinAnim.get()) {
        anim->SetFloat("RandomDefend", 12);
        anim->SetTrigger("Defending");
    }
    StartLayerBlend(2, 0, 1);
    engine::Log::Info("  SPECIAL     ATTACK      HIT      BY             WEAPON  ");
}

// Ends the block but leaves damaged and the layer fade alone; DefendLayerOut handles those as
// well.
void enemyController::DefendEnd() {
    defending = isAttacking = false;
    NewCountdown();
}

void enemyController::DefendLayerIn() { StartLayerBlend(2, 0, 1); }
void enemyController::PainLayerIn() { StartLayerBlend(1, 0, 1); }

// Besides fading the block pose out, this clears the three flags that hold back blocking and
// attacking, so the enemy can act during the fade.
void enemyController::DefendLayerOut() {
    defending = damaged = isAttacking = false;
    NewCountdown();
    StartLayerBlend(2, 1, 0);
}

void enemyController::PainLayerOut() {
    defending = damaged = isAttacking = false;
    NewCountdown();
    StartLayerBlend(1, 1, 0);
}

// The float is the weight the layer starts from: 1 fades it out to 0, and 0 fades it in to 1. A
// value in between starts no fade and changes only the recorded layer.
void enemyController::BlendAnimLayer(int layerindex, float targetfloat) {
    blendedlayerindex = layerindex;
    if (targetfloat == 1) StartLayerBlend(layerindex, 1, 0);
    else if (targetfloat == 0) StartLayerBlend(layerindex, 0, 1);
}

void enemyController::BlendAnimLayerEvent(engine::AnimationEvent* e) {
    if (e) BlendAnimLayer(e->intParameter, e->floatParameter);
}

// ---------------------------------------------------------------- damage

bool enemyController::Damage(float attackDamage) {
    // False tells the caller that the blow had no effect, because the enemy is dead or blocking.
    // Every later path returns true.
    if (isDead || defending) return false;
    Vector3 pos = transform().position();
    Spawn(BloodEffect.get(), pos + Vector3{0, 1, 0}, 4);
    if (engine::SceneObject* points = Spawn(floatingPoint.get(), pos + Vector3{0, 1.5f, 0}, 2))
        if (engine::TextMesh* text = points->GetComponentInChildren<engine::TextMesh>(true))
            text->text = engine::text::FloatToString(attackDamage);
    goblinHP -= attackDamage;
    if (engine::Rigidbody* rb = goblinRB.get()) rb->setIsKinematic(false);
    // A blow from behind turns the enemy round and is taken twice, before the test for death. With
    // 30 health and a blow of 20, the front leaves 10, while the back gives 30 - 20 - 20 = -10 and
    // kills.
    if (!playerFront) {
        Flip();
        goblinHP -= attackDamage;  // from behind: twice, though the number shows it once
    }
    if (goblinHP <= 0) {
        // Negative health is raised to zero before the death, so the value left behind does not go
        // below empty.
        goblinHP = 0;
        if (!isDead) Die();
        return true;
    }
    // An enemy in mid-attack loses health but does not flinch: the swing goes on and damaged is
    // not set.
    if (!isAttacking) {
        if (engine::Animator* anim = goblinAnim.get()) anim->SetTrigger("damage");
        StartLayerBlend(1, 0, 1);
        damaged = true;
    }
    // The list must be tested first, as a random index into an empty one would read outside it.
    // The exclusive upper bound makes size() the right limit.
    if (enemyAudio* audio = GetComponent<enemyAudio>(); audio && !audio->HitSoundList.empty())
        audio->PlaySound(audio->HitSoundList[static_cast<size_t>(
            Random::Range(0, static_cast<int>(audio->HitSoundList.size())))].get());
    return true;
}

// Call this before the blow that may kill, because Die uses the values while Damage is still
// running.
void enemyController::SetArrowImpact(Vector3 dir, float speed) {
    arrowDirection = dir;
    arrowSpeed = speed;
    dieFromArrow = true;
}

// Turns the touch of a thrown weapon into damage. Anything not tagged "Weapon", without an Item,
// or whose item says it cannot hit is ignored.
void enemyController::WeaponContact(const engine::Collision& collision) {
    engine::SceneObject& other = collision.sceneObject();
    if (specialAttackDefended || !other.CompareTag("Weapon") || isDead) return;
    Item* weapon = other.GetComponent<Item>();
    if (!weapon || !weapon->CanHitTarget()) return;
    // Has to be set before Damage below, since a fatal hit reaches AddDeathForce inside that call
    // and chooses the push by this flag.
    diefromflyingweapon = true;
    // Without a deflector the weapon breaks the block; otherwise Damage would turn the hit away.
    if (!deflector) defending = false;
    // The health to be taken, as seen by the weapon. From behind it is halved because Damage
    // counts twice there: with 40 health, 20 is already enough to kill.
    float k = playerFront ? goblinHP : goblinHP * 0.5f;
    float d = weapon->ApplyThrownHit(k, transform());
    if (d > 0) {
        Damage(d);
        if (engine::AudioSource* src = audiosource.get()) {
            // Stops what the source is playing, so the impact is not mixed with an earlier sound.
            src->Stop();
            src->PlayOneShot(hit_sound.get());
        }
    }
}

// ---------------------------------------------------------------- death

void enemyController::Die() {
    if (dying_ || isDead) return;  // a call from inside the death (a hit, a zone) does nothing
    // isDead cannot serve as the guard yet: ThrowLoot refuses to run once it is set, so it is
    // raised only after the loot is thrown.
    dying_ = true;
    // 1.
    if (engine::SceneObject* d = deflector.get()) d->SetActive(false);
    // 2.
    RemoveFromOnScreenEnemies();
    RemoveFromVisibleEnemies();
    // 3.
    if (enemyAudio* audio = GetComponent<enemyAudio>(); audio && !audio->DeathSoundList.empty())
        audio->PlaySound(audio->DeathSoundList[static_cast<size_t>(
            Random::Range(0, static_cast<int>(audio->DeathSoundList.size())))].get());
    // 4.
    ::playerController* hero = playerController.get();
    if (hero) hero->AddXP(XP);
    // 5.
    isAttacking = false;
    // Left set for good, so that DefendStart can no longer begin a block.
    damaged = true;
    defending = false;
    engine::Animator* anim = goblinAnim.get();
    if (anim) {
        // Takes the pain and block poses off so that they do not cover the death clip.
        anim->SetLayerWeight(1, 0);
        anim->SetLayerWeight(2, 0);
        anim->SetBool("isDead", true);
    }
    // 6.
    if (engine::Collider* c = goblinCollider.get()) c->sceneObject().setLayer(kDeadLayer);
    if (engine::Canvas* bars = Bars.get()) bars->setEnabled(false);
    // 7.
    ThrowLoot();
    // 8.
    isDead = isgrounded = true;
    // 9.
    if (!deathFromAnim && anim) anim->setEnabled(false);
    // 10. The hit box the hero's rays meet goes with the capsule: a body is no target.
    SetKinematic(false);
    // Must follow SetKinematic, which switches the colliders on, the root's included; done
    // earlier, this would be undone.
    if (engine::CapsuleCollider* capsule = GetComponent<engine::CapsuleCollider>()) capsule->setEnabled(false);
    if (engine::Transform* hitbox = transform().Find("Hitbox")) hitbox->sceneObject().SetActive(false);
    // When a clip plays the death, goblinRB is held kinematic, so neither gravity nor the push
    // that follows moves it.
    if (deathFromAnim)
        if (engine::Rigidbody* rb = goblinRB.get()) rb->setIsKinematic(true);
    // 11.
    AddDeathForce(25);
    // 12.
    if (Player_Enemy_Positions* slots = Enemy_Positions.get()) slots->UpdateEnemyPositions();
    // 13.
    if (shadow_plane* shadow = GetComponentInChildren<shadow_plane>(true)) shadow->DissolveShadow();
    // 14.
    Spawn(_deathEffect.get(), transform().position(), 10);
    // 15.
    if (light_podium_controller* podium = engine::FindFirstOfType<light_podium_controller>()) podium->EnemyDied();
    // 16.
    if (QuestGiver* giver = _questGiver.get(); giver && giver->_quest) {
        // Copies carry the template's name plus "(Clone)": a quest object named "Troll" is matched
        // by a dead enemy named "Troll(Clone)". An enemy under any other name does not count.
        const std::string& me = sceneObject().name();
        for (const auto& dependent : giver->_quest->QuestDependentObjects) {
            if (!dependent || dependent->name() + "(Clone)" != me) continue;
            // The counter needs loaded player data, while the quest display is refreshed either
            // way. A template listed twice counts twice.
            if (PlayerData* pd = GameProgressHandler::playerData()) pd->questobjectCounter += 1;
            giver->UpdateDisplayQuest();
        }
    }
    // 17.
    for (engine::Transform* child : transform().children())
        if (child->sceneObject().name() == "slash_mesh") {
            engine::Destroy(&child->sceneObject());
            break;
        }
}

// Picks one source for the push, in this order: the steered sentry's weapon, an arrow, a thrown
// weapon, the hero's weapon in hand. Die calls it after SetKinematic(false), because kinematic
// bodies ignore impulses.
void enemyController::AddDeathForce(float power) {
    ::playerController* hero = playerController.get();
    sentry_controller* sentry = sentryController.get();
    // The push starts at the weapon of whoever is steered: the sentry's while the player steers it.
    if (Opponent && sentry && ::playerController::controlType == ControlType::Sentry) {
        // If either part is missing there is no push at all; the hero's weapon does not stand in
        // for the sentry's.
        if (sentry->weapon_bone && sentry->Effect_Position)
            PushAround(sentry->Effect_Position->transform().position(),
                       -sentry->weapon_bone->transform().forward() * power, nullptr);
        return;
    }
    // Both the bone, for the direction, and the effect point, for the place, are needed. Without
    // them f and p are zero and the flag keeps the last line from pushing things near the world
    // origin.
    bool haveWeapon = hero && hero->weapon_bone && hero->Effect_Position;
    Vector3 f = haveWeapon ? hero->weapon_bone->transform().forward() : Vector3::zero();
    Vector3 p = haveWeapon ? hero->Effect_Position->transform().position() : Vector3::zero();
    if (dieFromArrow) {
        // An arrow moves every body of the enemy alike, by its own direction and speed; power
        // plays no part. The flag is cleared so that it serves one death.
        for (engine::Rigidbody* rb : GetComponentsInChildren<engine::Rigidbody>(true))
            rb->AddForce(arrowDirection * arrowSpeed, ForceMode::Impulse);
        dieFromArrow = false;
        return;
    }
    Vector3 dir = -f;
    if (diefromflyingweapon) {
        // A thrown weapon may have turned in flight, so the push follows the way the hero faces
        // instead of the weapon's own axis.
        dir = hero ? hero->transform().forward() : Vector3::zero();
        if (engine::SceneObject* w = hitweapontransform.get()) {
            // With the 25 that Die passes, a thrown weapon pushes with 50, starting from where it
            // struck.
            power += 25;
            p = w->transform().position();
            haveWeapon = true;
        }
    }
    // The striking weapon's own body is left out, so the push does not knock it away.
    if (haveWeapon) PushAround(p, dir * power, hitweapontransform.get());
}

// Advances the fade by one frame's time, so it has to run once per frame.
void enemyController::DissolveStep() {
    RemoveFromVisibleEnemies();
    if (dissolve < 1) {
        dissolve = math::Clamp01(dissolve_time);
        for (const auto& m : enemyMaterial)
            if (m) m->SetFloat("_alpha_cutout", dissolve);
        dissolve_time += dissolve_speed * engine::Time::deltaTime();
        // Computed again after the clock moves, so the body is destroyed in the frame the fade
        // fills up and not one later.
        dissolve = math::Clamp01(dissolve_time);
    }
    if (dissolve >= 1) engine::Destroy(&sceneObject());
    if (engine::SceneObject* effect = _deathEffect.get(); effect && transform().childCount() > 0)
        effect->transform().setPosition(transform().GetChild(0)->position());
}

// ---------------------------------------------------------------- loot

void enemyController::ThrowLoot() {
    // Comes before the checks, so a refused drop leaves an empty list and not the previous one.
    LootItems.clear();
    ItemDatabase* db = itemDatabase.get();
    PlayerData* pd = GameProgressHandler::playerData();
    // The isDead test means Die must call this before it sets the flag; in the other order no
    // enemy would drop anything.
    if (isDead || !db || !Player || !pd) return;
    // 2.
    Item* potion = Entry(*db, Random::Range(0, 2) == 0 ? 4 : 6);
    // Looked up before any roll is made, so a missing entry is logged even when the drop would not
    // have been won.
    Item* key = Entry(*db, 18);
    Item* coin = Entry(*db, 20);
    // 3. gift drinks while the hero is short of potions
    if (pd->activeQuestIndex > 0) {
        // Counts the amounts held under IDs 3 to 6, the range that also contains both gifts, so
        // gifts already held count towards the limit.
        int64_t potions = 0;
        for (const auto& owned : pd->inventoryContainer)
            if (owned && owned->ID >= 3 && owned->ID <= 6) potions += owned->totalAmount;
        int n = engine::PreferenceStore::GetInt("GiftDrink", 0);
        // The stored count runs from 0 to 30, so at most 31 gifts are given. Even counts give
        // entry 5 and odd ones entry 3: the first gift is 5, the second 3.
        if (potions <= 3 && n <= 30) {
            if (Item* gift = Entry(*db, n % 2 == 0 ? 5 : 3)) {
                // Saved only once the entry is found, so a gap in the catalogue does not use up a
                // gift.
                engine::PreferenceStore::SetInt("GiftDrink", n + 1);
                LootItems.push_back(gift);
                engine::Log::Info("Gift Drink count  : " + std::to_string(n + 1) + "  " +
                                  gift->itemName.GetLocalizedString());
            }
        }
    }
    // 4. each roll wins at or below the chance
    if (Random::Range(0, 99 + 1) <= ChanceToGiveLoot && potion) LootItems.push_back(potion);
    // A key also needs giveKeyCounter below zero. Winning one sets it to 1024, which shuts out
    // further keys until the counter is negative again.
    if (Random::Range(0, 99 + 1) <= ChanceToGiveLoot && pd->giveKeyCounter < 0 && key) {
        LootItems.push_back(key);
        pd->giveKeyCounter = 1024;
    }
    if (Random::Range(0, 99 + 1) <= ChanceToGiveLoot && coin) LootItems.push_back(coin);
    // 5.
    Vector3 pos = transform().position();
    float heroX = Player->transform().position().x;
    for (const auto& loot : LootItems) {
        if (!loot) continue;
        engine::SceneObject* copy =
            engine::Instantiate(loot->sceneObject(), pos + Vector3{0, 1, 0}, loot->transform().rotation());
        if (!copy) continue;
        // Whole-number division: rolls 1 to 9 give 0 and 10 to 19 give 1. The item therefore
        // either goes straight up or gets the full sideways push.
        float q = static_cast<float>(Random::Range(1, 19 + 1) / 10);
        float u = static_cast<float>(Random::Range(1, 4 + 1));
        if (engine::Rigidbody* rb = copy->GetComponent<engine::Rigidbody>()) {
            // The sign sends loot away from the hero: an enemy at x = 5 and a hero at x = 3 give
            // +2, to the right. Nothing is added along z, so the drop stays in its lane.
            rb->AddForce({(pos.x - heroX) * q, u, 0}, ForceMode::Impulse);
            // Entry 20, the coin, is thrown without spin.
            if (loot->ID != 20) rb->AddTorque(transform().right() * 10);
        }
    }
}

// ---------------------------------------------------------------- footsteps

void enemyController::FootEffect(engine::SceneObject* toe) {
    engine::SceneObject* tmpl = Footstep_Effect.get();
    if (!tmpl) return;
    // An unset toe falls back to the enemy's own position. The effect starts 0.3 above the point.
    Vector3 at = (toe ? toe->transform().position() : transform().position()) + Vector3{0, 0.3f, 0};
    engine::SceneObject* copy = engine::Instantiate(*tmpl, at, Quaternion::identity());
    if (!copy) return;
    if (engine::AudioSource* src = copy->GetComponent<engine::AudioSource>()) {
        enemyAudio* audio = GetComponent<enemyAudio>();
        // Chooses the clip for the current surface, so it must run before FootstepSound is read
        // below.
        if (audio) audio->SetFootstepSound();
        // A slightly different pitch for each step keeps a repeated clip from sounding uniform.
        src->pitch = Random::Range(0.8f, 1.2f);
        if (audio) src->PlayOneShot(audio->FootstepSound.get());
    }
    engine::Destroy(copy, 2);
}

void enemyController::Left_Foot_Effect() { FootEffect(Left_Toe.get()); }
void enemyController::Right_Foot_Effect() { FootEffect(Right_Toe.get()); }

// Stores the surface for later steps and plays nothing itself. Names must match exactly,
// "(Instance)" included; no collider, no material or another name all count as stone.
void enemyController::FootstepSurface(const engine::Collision& collision) {
    enemyAudio* audio = GetComponentInChildren<enemyAudio>(true);
    if (!audio) return;
    FootstepSoundType kind = FootstepSoundType::Stone;
    if (engine::PhysicsMaterial* m = collision.collider ? collision.collider->material() : nullptr) {
        const std::string& n = m->name();
        if (n == "Gravel (Instance)") kind = FootstepSoundType::Gravel;
        else if (n == "Wood (Instance)") kind = FootstepSoundType::Wood;
        else if (n == "Metal (Instance)") kind = FootstepSoundType::Metal;
    }
    audio->_footstepSoundType = kind;
}

// ---------------------------------------------------------------- ragdoll

// The landing clip reports the ground.
void enemyController::IsGrounded() { isgrounded = islandingended = true; }

// true: the ragdoll sleeps (bones kinematic, their colliders off) and the root body carries the enemy;
// false: the ragdoll takes over. A thrown weapon stuck in the body and objects tagged "False" keep theirs.
void enemyController::SetKinematic(bool newValue) {
    // A stuck weapon is a child of the body and would be found by both loops, yet it must keep its
    // own physics state.
    auto stuck = [](const engine::SceneObject& o) {
        Item* item = o.GetComponent<Item>();
        return item && item->stuck;
    };
    for (engine::Rigidbody* rb : GetComponentsInChildren<engine::Rigidbody>(true))
        if (!stuck(rb->sceneObject())) rb->setIsKinematic(newValue);
    for (engine::Collider* c : GetComponentsInChildren<engine::Collider>(true))
        if (!stuck(c->sceneObject()) && !c->sceneObject().CompareTag("False")) c->setEnabled(!newValue);
    // The loops above also reach the root, so its state is set last and the opposite way: while
    // the bones sleep the root moves by physics, and once the ragdoll is loose the root is
    // kinematic.
    if (engine::Rigidbody* rb = GetComponent<engine::Rigidbody>()) rb->setIsKinematic(!newValue);
    // The root collider stays on in both modes; Die switches the capsule off itself afterwards.
    if (engine::Collider* c = GetComponent<engine::Collider>()) c->setEnabled(true);
}

// The mark on the stamina bar stands where the stamina of one attack ends.
void enemyController::SetStaminaBarSwordPoint() {
    engine::RectTransform* bar = StaminaBar.get();
    if (!bar || bar->transform().childCount() == 0 || MaximumStamina == 0) return;  // no cap: the mark stays put
    if (auto* mark = bar->transform().GetChild(0)->sceneObject().GetComponent<engine::RectTransform>())
        mark->setAnchoredPosition({-StaminaBarScale * attackStamina / MaximumStamina, 0});
}
