/*
 * Holds the whole state of one enemy and declares the steps that change it. NewCountdown draws the
 * wait before an attack, Attacking starts the swing or shot, Attack or Shot delivers it and pays
 * the stamina, and Attack_End or ShotingEnd clears the flags for the next one. Damage lowers
 * goblinHP and, at zero, runs Die, after which DissolveStep fades the body and destroys it. The
 * flags isAttacking, isShoting, defending, damaged and isDead are shared by these methods and
 * decide which of them may act, so a handler that leaves one set can block the others.
 */
#pragma once
// The generic enemy: goblins, orcs, trolls, dwarf skeletons, archers and bosses, told apart by the values
// their templates set. Here: its data, the set-up, the frame and physics steps (registries, senses, idle,
// stamina, bars, the attack countdown, turning, slot following, the archer's walking), climbing in and
// landing. Attacks, blocking, damage, death, loot and footsteps are in enemyController_Combat.cpp.
#include <initializer_list>
#include <string>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Math.h"
#include "engine/core/Reflection.h"
#include "engine/loop/Routine.h"

namespace engine {
class Animator;
class AnimationEvent;
class AudioClip;
class AudioSource;
class Canvas;
class Collider;
class Material;
class RectTransform;
class Rigidbody;
class SkinnedMeshRenderer;
class Transform;
struct Collision;
}  // namespace engine

class Enemy_Position;
class Item;
class ItemDatabase;
class Level_Generator;
class Player_Enemy_Positions;
class QuestGiver;
class playerController;
class sentry_controller;

class enemyController : public engine::Behaviour {
public:
    static constexpr const char* TypeName = "enemyController";
    template <class T> using Ref = engine::Ref<T>;
    using SceneObject = engine::SceneObject;
    using Vector3 = engine::Vector3;

    // ---- fields, in declaration order ----
    bool isBoss = false;
    bool isStanding = false;
    float randomSize = 0;
    float goblinHP = 0;
    float runSpeed = 0;
    float climb_speed = 0;
    Ref<engine::RectTransform> HPBar;
    Ref<engine::RectTransform> StaminaBar;  // child 0 marks the cost of one attack
    Ref<engine::Canvas> Bars;
    bool suppressBars = false;
    float attackDamage = 0;
    // Price of one melee blow or one arrow. With less than this left, neither Attack nor
    // Attacking's archer branch goes ahead.
    float attackStamina = 0;
    int XP = 10;
    int availabefromlevel = 0;
    bool isMoving = false;
    bool isAttacking = false;
    // Set by NewCountdown together with a fresh attackCounter, and cleared when a melee swing
    // begins.
    bool calculateNextAttack = false;
    bool climbable = true;
    Ref<SceneObject> hitweapontransform;
    float hearRange = 0;
    float visibleDistance = 9;
    float playerDistance = 0;
    // Bounds in seconds of the random wait that NewCountdown puts into attackCounter.
    float attackTimeMin = 0;
    float attackTimeMax = 0;
    int SpawnFromThisLevel = 0;
    Ref<SceneObject> BloodEffect;
    Ref<SceneObject> _deathEffect;
    bool isArcher = false;
    Ref<SceneObject> Projectile;
    Ref<SceneObject> WeaponLeft;
    std::vector<Ref<SceneObject>> killcamTargets;
    // True lets a clip play the death: Die then keeps the animator running and holds goblinRB
    // kinematic. False switches the animator off and leaves the body to the ragdoll.
    bool deathFromAnim = false;
    bool turnFromAnim = false;
    int idle_type = 0;
    float idle_type_lerp = 0;
    float idle_type_timer = 0;
    bool battle_idle = false;
    bool player_in_range = false;
    Ref<Level_Generator> LevelGenerator;
    Ref<Player_Enemy_Positions> Enemy_Positions;
    bool isgrounded = false;
    // How much of the body has faded, from 0 to 1. It is derived from dissolve_time, so change
    // that one to move the fade.
    float dissolve = 0;
    float StaminaRegeneration = 0;
    float MaximumStamina = 0;
    // Running total behind dissolve. It may pass 1, as only the copy in dissolve is clamped.
    float dissolve_time = 0;
    // Fade per second: at 0.15 a body goes from 0 to 1 in about 6.7 seconds.
    float dissolve_speed = 0.15f;
    float anim_layer_time = 0;
    bool tryBackwalk = false;
    bool isBackwalk = false;
    bool isBackWalk_anim = false;
    bool DestroyAfterDeath = false;
    Ref<SceneObject> Opponent;
    Ref<sentry_controller> sentryController;
    float additional_attack_distance = 0;
    // The five blend fields describe a single running fade, so a new one replaces whatever fade
    // was under way. StartLayerBlend sets them together.
    float blendanimlayer = 0;
    // The weight the fade heads for: 1 brings the layer in, 0 takes it out.
    int blenddirection = 0;
    bool isanimblending = false;
    int blendedlayerindex = 0;
    Ref<SceneObject> EffectStoneHit;
    Ref<SceneObject> Effect_Position;
    bool islanded = false;
    bool specialAttackDefended = false;
    bool heavyAttackAbility = false;
    std::vector<Ref<engine::Material>> enemyMaterial;
    Ref<SceneObject> Bip01;
    float goblinStamina = 0;
    bool onplayer = false;
    int ignoreLayer = 0;
    int ignoreLayerbackwalk = 0;
    int ignoreLayerclimb = 0;
    int sightBlockerMask = 0;
    float goblinStartHP = 0;
    float goblinStartStamina = 0;
    Ref<engine::Animator> goblinAnim;
    float HPBarScale = 0;
    float StaminaBarScale = 0;
    // A pain reaction is playing, so DefendStart refuses to block. PainLayerOut and DefendLayerOut
    // clear it; Die sets it and leaves it set.
    bool damaged = false;
    float crossbowStunTimer = 0;
    bool facingRight = false;
    Ref<SceneObject> hitableObject;
    Ref<Item> key_chest;
    // Wait until the next attack, redrawn between attackTimeMin and attackTimeMax.
    float attackCounter = 0;
    float turnRotation = 0;
    float turnSpeed = 0;
    float damageTime = 0;
    float direction = 0;
    float startRotation = 0;
    // False means the blow comes from behind: Damage then takes its amount twice, and DefendStart
    // uses a threshold of 0.
    bool playerFront = false;
    float latestTransformX = 0;
    Ref<SceneObject> Player;
    bool is_climbing = false;
    float climbing_start_Y = 0;
    float climbing_end_Y = 0;
    float climb_timer_Y = 0;
    float climbing_start_Z = 0;
    float climbing_end_Z = 0;
    float climb_timer_Z = 0;
    bool climingUpFinished = false;
    Ref<engine::SkinnedMeshRenderer> skinnedMeshRenderer;
    bool isVisible = false;
    bool isOnscreen = false;
    bool enemy_in_position = false;
    Ref<SceneObject> TargetPosition;
    float followSmoothTime = 0.15f;
    Vector3 followVelocity;
    Ref<SceneObject> floatingPoint;
    bool isShoting = false;
    Ref<QuestGiver> _questGiver;
    // While true, Damage returns false and takes no health.
    bool defending = false;
    Ref<engine::Collider> goblinCollider;
    Ref<engine::Rigidbody> goblinRB;
    bool isDead = false;
    // The field has the same name as its class, so inside this class the type has to be written
    // with the leading colons.
    Ref<::playerController> playerController;
    // Catalogue entries picked for the current drop, not the copies thrown into the world.
    // ThrowLoot empties the list before it fills it.
    std::vector<Ref<Item>> LootItems;
    // Compared with a roll of 0 to 99 that wins at or below it: 0 still wins one time in a
    // hundred, 24 wins a quarter of the time, and 99 or more wins each roll.
    int ChanceToGiveLoot = 0;
    Ref<SceneObject> _camera;
    Ref<engine::SkinnedMeshRenderer> SkinMeshRenderer;
    Ref<ItemDatabase> itemDatabase;
    Ref<engine::AudioClip> AudioShootSound;
    Ref<engine::AudioSource> audioSource;
    bool diefromflyingweapon = false;
    // Set by SetArrowImpact and used up by AddDeathForce, which then pushes the body along the
    // arrow's flight.
    bool dieFromArrow = false;
    Vector3 arrowDirection;
    float arrowSpeed = 0;
    Ref<SceneObject> Left_Toe;
    Ref<SceneObject> Right_Toe;
    Ref<SceneObject> Footstep_Effect;
    bool islandingended = false;
    Ref<engine::AudioClip> hit_sound;
    Ref<engine::AudioSource> audiosource;
    // While this object exists, a thrown weapon does not break the block. Die hides it.
    Ref<SceneObject> deflector;

    // Read-only view the other damageable kinds share.
    bool IsDead() const { return isDead; }

    static void Describe(engine::TypeTable<enemyController>& t);

    // Layers fixed in code.
    static constexpr int kGroundLayer = 8;
    static constexpr int kLandedLayer = 13;
    // Die moves the main collider's object here. The layer is listed in both SightSkips and
    // BackwalkSkips, so those two masks leave dead bodies out.
    static constexpr int kDeadLayer = 15;
    static constexpr int kSpawnedLayer = 17;
    static constexpr int kSightBlockerLayer = 26;
    // What each mask leaves out on top of the field's own bits.
    static constexpr int SightSkips() { return Bits({1, 13, 14, 15, 16, 17, 18, 20, 24}); }
    static constexpr int BackwalkSkips() { return Bits({10, 12, 14, 15, 17, 18, 20}); }
    static constexpr int ClimbSkips() { return Bits({2}); }

    // ---- operations: combat (enemyController_Combat.cpp) ----
    bool Damage(float attackDamage);
    void Die();
    void DefendStart(float PlayerLuck);
    void SpecialAttackDefend();
    void ApplyCrossbowStun(float duration);
    void SetArrowImpact(Vector3 direction, float speed);
    void ResetAttack();
    void Attacking();
    void Attack();
    void Shot();
    void Attack_End();
    void AttackEnd();
    void ShotingEnd();
    void PlayerDefend();
    void DefendEnd();
    void DefendLayerIn();
    void DefendLayerOut();
    void PainLayerIn();
    void PainLayerOut();
    void BlendAnimLayer(int layerindex, float targetfloat);
    void TurnOffAnim();
    void IsGrounded();
    void CameraShake();
    void StoneHit();
    void Left_Foot_Effect();
    void Right_Foot_Effect();
    void ThrowLoot();
    void AddDeathForce(float power);
    void SetKinematic(bool newValue);
    void SetStaminaBarSwordPoint();

    // ---- operations: core ----
    void SetTargetPositon(Enemy_Position* slot);
    void LandingEnd();
    void Flip();
    void SetIdleType();
    bool IsOnCamera() const;
    void Climbing_Check_Positions();
    void CheckSpeedAndDirection();
    void EnsureLevelGenerator();
    void AddToOnScreenEnemies();
    void RemoveFromOnScreenEnemies();
    void AddToVisibleEnemies();
    void RemoveFromVisibleEnemies();
    engine::Routine SetIsLandedAfterOnGround();
    // The first descendant of that name, inactive ones included; none when there is none.
    static engine::Transform* getChildSceneObject(engine::Transform* from, const std::string& name);

    // ---- engine steps ----
    void Awake() override;
    void Start() override;
    void Update() override;
    void FixedUpdate() override;
    void OnCollisionEnter(const engine::Collision& collision) override;
    void OnCollisionStay(const engine::Collision& collision) override;
    void OnDisable() override;
    void OnBecameVisible() override;
    void OnBecameInvisible() override;

private:
    // Sets one bit per layer number: Bits({1, 3}) gives 2 + 8 = 10, and a repeated number changes
    // nothing. Layers must lie in 0 to 31; the shift is unsigned so that layer 31 does not
    // overflow a signed int.
    static constexpr int Bits(std::initializer_list<int> layers) {
        unsigned m = 0;
        for (int l : layers) m |= 1u << l;
        return static_cast<int>(m);
    }
    // Messages and events reach these: the table takes one argument, or the event record for two.
    void DamageByName(float attackDamage) { Damage(attackDamage); }
    void BlendAnimLayerEvent(engine::AnimationEvent* e);
    void SetTargetPositonByName(engine::Object* slot);

    void ComputeLayerMasks();
    void RegistryStep();
    void LayerBlendStep();
    void ClimbStep(float dt);
    void GroundedStep(float dt);
    void BarsStep();
    bool AttackCountdown(float dt);  // true: the frame ends here
    void Sight();
    void ArcherWalking(float dt);
    void DissolveStep();
    void WeaponContact(const engine::Collision& collision);
    void FootstepSurface(const engine::Collision& collision);
    void SetBoss(bool on) const;
    void NewCountdown();
    void StartLayerBlend(int layer, float from, int to);
    void FootEffect(engine::SceneObject* toe);

    bool masksComputed_ = false;
    // Covers the stretch inside Die before isDead is set, when isDead alone could not stop a
    // second call.
    bool dying_ = false;  // Die runs once
};
