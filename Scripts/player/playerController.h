#pragma once
// The hero: movement along the level's axis, facing and turning, the dive, the ray in front, the order of
// his frame and physics steps, and the operations every other part of the game calls on him. The class is
// large; its bodies live in one source file per seam:
//   playerController.cpp                set-up, frame and physics steps, the ray, turning, walking, the dive
//   playerController_Melee.cpp          attack button, choosing and landing melee blows
//   playerController_Crossbow.cpp       crossbow reload, aim, shot and the kick
//   playerController_SpecialAttack.cpp  weapon throw and return, the ground impact
//   playerController_Vitals.cpp         guard, roll, stamina and HP, damage, death and respawn
//   playerController_Potions.cpp        drinking and the automatic potions
//   playerController_Skills.cpp         experience, skill points and skill effects
//   playerController_Tools.cpp          the control lock, tool use, portals and the tutorial wake-up
//   playerController_ControlSwitch.cpp  handing the controls to the sentry and back
//   playerController_Animation.cpp      animation sets, layer blends, idle variations, inventory turn, feet
//
// The progress record is read through GameProgressHandler::playerData() at every use, never kept: a reset
// of the progress replaces it.
#include <array>
#include <vector>

#include "Scripts/player/AttackType.h"
#include "Scripts/player/ControlType.h"
#include "Scripts/world/LevelType.h"
#include "engine/core/Behaviour.h"
#include "engine/core/Event.h"
#include "engine/core/Math.h"
#include "engine/core/Reflection.h"
#include "engine/loop/Routine.h"
#include "engine/loop/Runtime.h"

namespace engine {
class Animator;
class Camera;
class Collider;
class Material;
class RectTransform;
class Rigidbody;
class RuntimeAnimatorController;
struct Collision;
}  // namespace engine

class CrossbowController;
class DestroyableObstacle;
class GUIcontroller;
class Inventory;
class Item;
class Level_Generator;
class Quest_Manager;
class Quick_Potions;
class Skill;
class Tutorial_Item;
class Tutorial_Sequence;
class enemyController;
class hidden_item;
class playerAudio;
class playerItem;
class sentry_controller;
class teleport;
class triggerable_object;

class playerController : public engine::Behaviour {
public:
    static constexpr const char* TypeName = "playerController";
    template <class T> using Ref = engine::Ref<T>;
    using SceneObject = engine::SceneObject;
    using Vector3 = engine::Vector3;

    // ---- fields, in declaration order ----
    static inline ControlType controlType = ControlType::Player;
    AttackType attackType = AttackType::Fast;
    Ref<SceneObject> ring;
    Ref<Inventory> inventory;
    float inputvalue = 0;  // -1..1, written by the joystick and the gamepad
    static inline float Luck = 0;
    float StartLuck = 0;
    float PlayerLuck = 0;
    float playerHPMaximum = 100;
    Ref<engine::RectTransform> UI_StaminaBar;
    Ref<engine::RectTransform> UI_LargeAttackLimit;
    bool IsDead = false;
    Ref<SceneObject> EffectDefend;
    Ref<SceneObject> EffectStoneHit;
    Ref<SceneObject> Effect_Position;
    Ref<SceneObject> EffectBlood;
    float playerStaminaMaximum = 100;
    int ignoreLayer = RayLayers();
    Ref<SceneObject> weaponObject;
    bool isCrossbowEquipped = false;
    bool crossbowReloading = false;
    float crossbowReloadTimer = 0;
    bool crossbowReloadStateEntered = false;
    float crossbowReloadTime = 1.5f;
    int crossbowShotLayerIndex = 6;
    int changeWeaponLayerIndex = 7;
    bool crossbowShotAiming = false;
    float crossbowShotAimTimer = 0;
    float crossbowShotAimDuration = 0.15f;
    bool crossbowShotFired = false;
    float crossbowShotHoldTimer = 0;
    float crossbowShotHoldDuration = 0.15f;
    Ref<SceneObject> crossbowArrowTemplate;
    Ref<SceneObject> arrowSpawnPoint;
    int crossbowBoltItemID = 87;
    Ref<SceneObject> spineBone;
    Ref<SceneObject> headBone;
    float crossbowRange = 15;
    float crossbowAimBlendSpeed = 5;
    float crossbowAimSmoothTime = 0.13f;
    float crossbowOriginSmoothTime = 0.08f;
    float crossbowSpineFadeInDuration = 0.3f;
    Vector3 crossbowRunAimOffsetEulerRight;
    Vector3 crossbowRunAimOffsetEulerLeft;
    float crossbowPainSuppressDuration = 0.3f;
    float crossbowPainSuppressTimer = 0;
    Ref<SceneObject> crossbowTarget;
    Vector3 crossbowAimPoint;
    Vector3 crossbowSmoothedAimDir;
    Vector3 crossbowSmoothedOrigin;
    int crossbowSmoothedAimFrame = -1;
    float crossbowSpineFadeInTimer = 0;
    float crossbowAimWeight = 0;
    bool crossbowHasTarget = false;
    bool crossbowCanFire = false;
    std::vector<Ref<hidden_item>> kickTargets;
    std::vector<Ref<DestroyableObstacle>> obstacleTargets;
    float kickImpactDelay = 0.3f;
    Ref<CrossbowController> crossbowController;
    Ref<SceneObject> loadedArrowVisual;
    float turnRotationThreshold = 5;
    static inline int LAYER_ENEMY = -1;
    static inline engine::WaitForSeconds WFS_005{0.05f};
    std::vector<Ref<enemyController>> _attackTargetsBuffer;
    std::array<engine::Collider*, 32> _overlapBuffer{};  // filled and read within one call
    static inline float playerArmor = 0;
    Ref<SceneObject> EnemyPositions;
    Ref<SceneObject> RespawnEffect;
    bool respawnfadeIn = false;
    bool respawnfadeOut = false;
    std::vector<Ref<SceneObject>> weaponSlashVFX;
    Ref<SceneObject> floatingPoint;
    Ref<SceneObject> floatingLuck;
    float alphaVel = 0;
    bool summonteleport = false;
    static inline float HealthBonus = 0;
    static inline float HealthRegeneration = 0;
    static inline float StaminaBonus = 0;
    static inline float StaminaRegeneration = 0;
    static inline float ArmorBonus = 0;
    static inline float DamageBonus = 0;
    float PlayerNextXPLevel = 0;
    Ref<GUIcontroller> guiController;
    float direction = -10;  // -10 facing left, +10 facing right
    float runSpeed = 4;
    float turnSpeed = 100;  // degrees per second per unit of direction
    float inventoryRotationSpeed = 180;
    float moveValue = 0;
    bool facingRight = false;
    bool defending = false;
    float defendWeight = 0;
    bool attacking = false;
    bool attackAdvancing = false;
    float advanceDistance = 0.6f;
    float advanceDuration = 0.25f;
    float advanceSpeed = 0.6f / 0.25f;
    engine::RoutineHandle advanceRoutine;
    float turnRotation = 0;  // 0 facing left, 180 facing right, 90 facing the camera
    float defendVelocity = 0;
    Ref<SceneObject> visibleObject;
    Ref<SceneObject> attackRangeObject;
    bool isSneaking = false;
    bool damaged = false;
    float damagetimer = 0;
    Ref<SceneObject> weapon_bone;
    Ref<SceneObject> weapon_bone_left;
    Ref<SceneObject> weapon_slot;    // holster points on the back
    Ref<SceneObject> crossbow_slot;
    Ref<Tutorial_Item> pendingPickupItem;
    Ref<SceneObject> _camera;
    Ref<engine::Camera> _mainCamera;
    float sliderValueAbs = 0;
    float movedirection = 0;
    float StartBarLength = 0;
    bool attackbuttonhit = false;
    bool defendbutton = false;
    bool unMoveable = false;  // an enemy stands in the way: the body is kinematic
    float LatestXPosition = 0;
    bool usingtool = false;
    bool toolrotation = false;
    float triggerObjectPosition = 0;
    bool isDrinking = false;
    bool inventoryClosing = false;
    bool inventoryRotationOverridden = false;
    float inventoryCloseTarget = 0;
    bool inventoryopened = false;
    float moveDifference = 0;
    bool isGrounded = false;
    float GroundDistance = 0.4f;
    engine::LayerMask Ground;
    float velocity_Y = 0;
    engine::SceneInfo scene;
    float respawnInvulnerableTime = 5;
    float timeToAttackable = 0;
    bool isRespawning = false;
    std::vector<Ref<engine::Material>> KavriMaterialList;
    engine::Color Stamina_Bar_Color;
    float Hp_Blinking_Limit = 0;
    float Stamina_Blinking_Limit = 0;
    Ref<engine::RectTransform> WarningFrame;
    engine::Color WarningFrameColor;
    static inline bool removeControl = false;
    Ref<engine::Animator> myAnim;
    bool defendstepback = false;
    bool layingEnd = false;
    bool introStandFinished = false;
    bool introAnimsFinished = false;
    std::vector<Ref<engine::RuntimeAnimatorController>> animationOverrideControllers;
    Ref<Tutorial_Sequence> _tutorial_Sequence;
    Ref<SceneObject> Left_Toe;
    Ref<SceneObject> Right_Toe;
    Ref<SceneObject> Footstep_Effect;
    bool isMainMenu = false;
    bool staminareduction = false;
    Ref<Quest_Manager> questmanager;
    Ref<sentry_controller> _SentryController;
    bool weaponless = false;
    Ref<SceneObject> Level_Up_Effect;
    bool weapon_force_pull = false;
    std::vector<Ref<Skill>> Skills_Container;
    bool sceneloaded = false;
    bool looping = false;
    float loopingSafetyTimer = 0;
    float blendanimlayer = 0;
    int blenddirection = 0;
    bool isanimblending = false;
    int blendedlayerindex = 0;
    float anim_layer_time = 0;
    Ref<SceneObject> audioListener;
    float enemy_additional_distance = 0;
    Ref<playerAudio> _playerAudio;
    Ref<engine::Rigidbody> myRB;
    bool isdivejump = false;
    bool isdivejumpback = false;
    std::vector<Ref<teleport>> Teleports;
    Ref<Level_Generator> _levelGenerator;
    bool inwater = false;
    bool isunderwater = false;
    float smoothMove = 0;
    float smoothingSpeed = 5;
    engine::Event<> OnStoneHit;
    engine::Event<> OnAttack;
    Vector3 lastPosition;
    float smoothedMoveValue = 0;
    Vector3 weaponLocalRotationOffset{0, 0, 90};
    float layer3WeightSaved = 0;
    Ref<Quick_Potions> quickStamina;
    Ref<Quick_Potions> quickHP;
    float alphaReturnSmooth = 0.1f;
    bool isloaded = false;
    bool ignoreHeldTouchAtLevelStart = false;
    float blockingTime = 0;
    float blockingTimeLimit = 0.6f;
    Ref<triggerable_object> Triggerable_Object;
    bool isUsingTool = false;
    bool chestPanelOpen = false;
    float shakeFastAttack = 0.05f;
    float shakeMediumAttack = 0.15f;
    float shakeLargeAttack = 0.4f;
    float playerHitShakeScale = 0.01f;
    float playerHitShakeMax = 0.5f;
    static constexpr float KillCamMinDistance = 3;
    static constexpr float KillCamCooldown = 30;
    static inline float _lastKillCamTime = -30;
    // The portal type to show on arrival in the next level.
    static LevelType LastUsedTeleportType() { return lastUsedTeleportType_; }
    static void SetLastUsedTeleportType(LevelType type) { lastUsedTeleportType_ = type; }

    playerController();
    ~playerController() override;

    static void Describe(engine::TypeTable<playerController>& t);
    // A new run: the class statics back to their start values.
    static void ResetStatics();
    // Every layer but 1, 14, 15, 17, 18, 20 and 24: what the ray in front may hit.
    static constexpr int RayLayers() {
        return static_cast<int>(~((1u << 1) | (1u << 14) | (1u << 15) | (1u << 17) | (1u << 18) | (1u << 20) | (1u << 24)));
    }

    // ---- operations, by seam. Those his clips reach through the relay are virtual, so a stand-in hero can
    // take the relay's calls. ----
    // movement, facing, the dive
    void Flip();
    bool TurnComplete() const;
    void StartDive();
    // melee
    void AttackButtonHit();
    void AttackButtonRelease();
    void CancelPendingAttack();
    virtual void AttackStart();
    virtual void Attack();
    virtual void AttackEnd();
    virtual void CameraShake();
    void CalculateLargeAttackLimit();
    void RegisterObstacleTarget(DestroyableObstacle* obstacle);
    // The short lunge after a blow that struck.
    void StartAttackAdvance();
    void UnregisterObstacleTarget(DestroyableObstacle* obstacle);
    bool HasObstacleTarget() const;
    bool CanSwapToAxeForObstacle() const;
    // crossbow and kick
    bool HasKickTarget() const;
    bool CanKick() const;
    void RegisterKickTarget(hidden_item* container);
    void UnregisterKickTarget(hidden_item* container);
    virtual void FireCrossbowArrow();
    void DestroyLoadedArrowVisual();
    // special attack
    void SpecialAttack();
    virtual void StoneHit();
    void LinkToWeaponBone(SceneObject* obj);
    // defence, roll, vitals
    void DefendButtonDown();
    void DefendButtonUp();
    virtual void DefendStepBack();
    virtual void DefendStepBackEnd();
    void LoopingOn();
    virtual void LoopingOff();
    void Damage(float damagevalue);
    virtual void DamageOff();
    void Respawn();
    void Die();
    // The materials of every renderer under the hero, for the respawn fade.
    void GetKavrisMaterial();
    // potions
    void DrinkPotion(playerItem* item);
    // skills and experience
    void AddXP(int xp);
    void SkillstSetup();
    void SkillSave();
    // control lock, tools, portals
    void RemoveControl();
    void GiveBackControl();
    void KeyButtonHit();
    void GateKeyButtonHit();
    void ValveButtonHit();
    virtual void ToolRotationBack();
    virtual void UseToolEnd();
    virtual void PlayTriggerObjectAnimation();
    virtual void OpenEndGate();
    virtual void PickupAttach();
    virtual void PickupFinish();
    virtual void IntroAnimsFinished();
    void RemoveChestKey();
    void RemoveGateKey();
    void GetTeleport(SceneObject* portal);
    engine::Routine WaitforKavriTeleportAnim(Ref<SceneObject> portal);
    // control switch
    void SetControlToSentry();
    void SetControlToKavri();
    // animation
    void SetAnimations(int index);
    // The caller starts the routine (on this component or its own).
    engine::Routine LerpIdleLayerWeight(float index, float speed);
    void SetRandomIdleAnim();
    virtual void EndIdleVariant();
    void StopIdleVariations();
    virtual void SetWeaponSlashOn(int index);
    virtual void SetWeaponSlashOff();
    void PlayInventoryRotation(bool opening);
    void ApplyInventoryRotationDelta(float delta);
    virtual void Left_Foot_Effect();
    virtual void Right_Foot_Effect();
    // One layer blend at a time: target 1 runs the weight from 1 to 0, target 0 from 0 to 1.
    void BlendAnimLayer(int layer, int target);

    // ---- engine steps ----
    void Awake() override;
    void OnEnable() override;
    void Start() override;
    void Update() override;
    void FixedUpdate() override;
    void LateUpdate() override;
    void OnCollisionEnter(const engine::Collision& collision) override;
    void OnCollisionStay(const engine::Collision& collision) override;

private:
    static inline LevelType lastUsedTeleportType_ = LevelType::None;

    // set-up (core)
    engine::Routine DelayedSetup();
    engine::Routine FirstFrameSetup();
    engine::Routine FacingRoutine();
    // frame steps
    bool RayInFront();  // true: the frame ends here
    // physics steps
    void Turning(float dt);
    void Walking(float dt);
    void SetFootstepSurface(const engine::Collision& collision);

    // melee seam
    void AttackChargeDrain();
    void MeleeAttackStep();
    bool WeaponChangeRunning() const;
    float AttackStrength() const;  // the HUD's charge at the last release
    Item* EquippedWeapon() const;
    void ShakeCamera(float strength);
    engine::Routine AttackAdvance();
    // crossbow seam
    void CrossbowStep();
    void CrossbowAttackStep();
    void CrossbowSpineAim();
    // vitals seam
    void StaminaStep();
    void HealthRegenerationStep();
    bool LowVitalsStep();  // true: an automatic potion ended the frame
    void RespawnFadeStep();
    void DefendLayerStep();
    void PainLayerStep();
    void BlockingTimeStep();
    void LoseHP(float d);
    engine::Routine DefeatPanelAfterDeath();
    engine::Routine RespawnBlast();
    void SetRespawnCutout(float value);

public:
    // One push of the respawn blast: every body around him but those on layer 20.
    void BlastPush();

private:
    // potions seam
    bool AutomaticPotionStep();  // true: a potion was taken
    bool AutoHealOnLethalHit();  // true: the health button was pressed for him
    Item* CatalogueEntry(int id) const;
    engine::Routine PotionInHand(Ref<SceneObject> model);
    // skills seam
    void LoadSavedSkillLevels();
    void CalculateNextXPLevel();
    // tools seam
    bool TutorialWakeUp();  // true: the frame ends here
    engine::Routine PortalArrival();
    // animation seam
    void AnimLayerBlendStep(float dt);
    void Layer3AndSwimmingStep();
    bool HasAnimationSet(int index) const;
    void FootEffect(SceneObject* toe);

    void DrawExperienceCircle();

    unsigned warnedSets_ = 0;  // animation-set indices already warned about, as bits
};
