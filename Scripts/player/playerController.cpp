// The hero's set-up, the order of his frame and physics steps, the ray in front, turning, walking, the dive
// and the footstep surface.
#include "Scripts/player/playerController.h"

#include <cmath>
#include <string>

#include "Scripts/app/GameProgressHandler.h"
#include "Scripts/app/GraphicsQuality.h"
#include "Scripts/enemies/enemyController.h"
#include "Scripts/items/DisplayInventory.h"
#include "Scripts/items/Equip.h"
#include "Scripts/items/Inventory.h"
#include "Scripts/items/Quick_Potions.h"
#include "Scripts/items/Skill.h"
#include "Scripts/items/Skill_Type.h"
#include "Scripts/items/hidden_item.h"
#include "Scripts/player/CrossbowController.h"
#include "Scripts/player/GUIcontroller.h"
#include "Scripts/player/playerAudio.h"
#include "Scripts/player/sentry_controller.h"
#include "Scripts/world/DestroyableObstacle.h"
#include "Scripts/world/DialoqueTrigger.h"
#include "Scripts/world/Dialogue_Manager.h"
#include "Scripts/world/Level_Generator.h"
#include "Scripts/world/Quest_Manager.h"
#include "Scripts/world/Tutorial_Item.h"
#include "Scripts/world/Tutorial_Sequence.h"
#include "Scripts/world/teleport.h"
#include "Scripts/world/triggerable_object.h"
#include "engine/animation/Animator.h"
#include "engine/content/Resources.h"
#include "engine/core/Layers.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/input/InputState.h"
#include "engine/loop/World.h"
#include "engine/physics/Physics.h"
#include "engine/rendering/Camera.h"
#include "engine/rendering/RenderAssets.h"
#include "engine/ui/UIGraphics.h"
#include "engine/ui/UIRect.h"

using engine::Physics;
using engine::Quaternion;
using engine::Time;
namespace math = engine::math;

namespace {
constexpr float kMoveThreshold = 0.095f;  // joystick input at or below this neither moves nor turns the hero
constexpr float kWalkInput = 0.39f;       // input cap while stamina is low

// Null in gives null out, so callers can pass an unset reference and test only the result.
engine::Image* ImageOf(engine::RectTransform* r) { return r ? r->GetComponent<engine::Image>() : nullptr; }
}  // namespace

playerController::playerController() {
    _attackTargetsBuffer.reserve(16);
}

playerController::~playerController() = default;

// Puts the shared static state back to its starting values, which a new hero object alone would
// not do. LAYER_ENEMY at -1 means "not looked up yet" and makes the next Awake ask for the layer
// again.
void playerController::ResetStatics() {
    controlType = ControlType::Player;
    Luck = 0;
    LAYER_ENEMY = -1;
    WFS_005 = engine::WaitForSeconds(0.05f);
    playerArmor = 0;
    HealthBonus = HealthRegeneration = StaminaBonus = StaminaRegeneration = ArmorBonus = DamageBonus = 0;
    removeControl = false;
    _lastKillCamTime = -30;
    lastUsedTeleportType_ = LevelType::None;
}

// ---------------------------------------------------------------- set-up

void playerController::Awake() {
    GraphicsQuality::ApplyFromSave();
    if (LAYER_ENEMY < 0) LAYER_ENEMY = engine::Layers::NameToLayer("Enemy");
    // OnEnable reads this flag: while it is false the set-up routines may start, and
    // FirstFrameSetup turns it true.
    sceneloaded = false;
    Skills_Container.clear();
    // Adds one entry for each Skill_Type in enum order, null where the definition is missing, so
    // that index i stays skill type i. Skipping a failed load would move every later skill down
    // one place. Code that reads the container has to expect null entries.
    for (int i = 0; i < Skill_TypeCount; ++i) {
        std::string path = std::string("Skills/") + Skill_TypeName(static_cast<Skill_Type>(i));
        Skill* s = engine::Resources::Load<Skill>(path);
        if (!s) engine::Log::Error("playerController: no skill definition at packed resource '" + path + "'; its place stays empty", this);
        Skills_Container.push_back(s);
    }
    introStandFinished = introAnimsFinished = false;
    scene = engine::Runtime::current().activeScene();
    myRB = GetComponent<engine::Rigidbody>();
    Level_Up_Effect = engine::Resources::LoadTemplate("Level_Up_Effect");
    _playerAudio = GetComponentInChildren<playerAudio>(true);  // the children may not be live yet
    _levelGenerator = engine::FindFirstOfType<Level_Generator>();
    isdivejump = isdivejumpback = isunderwater = false;
    Triggerable_Object = nullptr;
    if (WarningFrame) WarningFrame->sceneObject().SetActive(false);
    summonteleport = false;
    // Holds back Update, LateUpdate and FixedUpdate until FirstFrameSetup has run to its end.
    isloaded = false;
}

void playerController::OnEnable() {
    // Handing control back from the sentry re-enables the component: its set-up does not run again.
    if (sceneloaded) return;
    StartRoutine(DelayedSetup());
    StartRoutine(PortalArrival());
}

void playerController::Start() { StartRoutine(FirstFrameSetup()); }

engine::Routine playerController::DelayedSetup() {
    co_await engine::WaitForSeconds(0.5f);
    // The record decides the rest; before it has loaded there is nothing to read.
    while (!GameProgressHandler::IsLoaded()) co_await engine::NextFrame{};
    PlayerData* pd = GameProgressHandler::playerData();
    if (!pd) co_return;

    // Set 1 goes with a melee weapon, 3 with a crossbow and 0 with empty hands. The active type
    // alone is not enough: a crossbow type with no crossbow equipped still gives 0.
    int set = 0;
    if (Equip* equip = GetComponent<Equip>()) {
        if (equip->activeWeaponType == ItemType::Weapon && equip->equipedWeapon) set = 1;
        else if (equip->activeWeaponType == ItemType::Crossbow && equip->equipedCrossbow) set = 3;
    }
    SetAnimations(set);

    if (isMainMenu) co_return;
    int buildIndex = engine::Runtime::current().activeScene().buildIndex;
    if (buildIndex != 3 && pd->activeQuestIndex <= 12)
        if (sentry_controller* sentry = _SentryController.get()) sentry->sceneObject().SetActive(false);
    // Sentry control is taken only in the scene with build index 2 and once tutorialIndex is past
    // 7. The quest index and the random quest are tested separately, so both can hold and
    // SetControlToSentry can be called twice in a row.
    if (pd->tutorialIndex > 7 && buildIndex == 2) {
        if (pd->activeQuestIndex == 16 || pd->activeQuestIndex == 29) SetControlToSentry();
        if (Quest_Manager* q = questmanager.get())
            if (q->randomQuestType == RandomQuestType::Defend_Throne_Room) SetControlToSentry();
    }
}

// Fills the state that the frame and physics steps read. Once the record has loaded, the rest runs
// through without another wait, and isloaded comes last, so no step sees half of it. Without a
// record the routine ends early and the hero stays inactive.
engine::Routine playerController::FirstFrameSetup() {
    while (!GameProgressHandler::IsLoaded()) co_await engine::NextFrame{};
    PlayerData* pd = GameProgressHandler::playerData();
    if (!pd) co_return;

    // 1. skills
    LoadSavedSkillLevels();
    weaponless = false;
    sceneloaded = true;
    sliderValueAbs = 0;
    CalculateNextXPLevel();
    SkillstSetup();
    // 2. bar colours and length
    if (engine::Image* frame = ImageOf(WarningFrame.get())) WarningFrameColor = frame->color;
    if (engine::Image* bar = ImageOf(UI_StaminaBar.get())) Stamina_Bar_Color = bar->color;
    if (engine::RectTransform* bar = UI_StaminaBar.get()) StartBarLength = bar->rect().width;
    // 3.
    if (!weapon_bone) engine::Log::Info("nincs meg a fegyver", this);
    // 4.
    facingRight = false;
    // The sign is the side he faces and the size is a turning factor: Walking divides by 10 to get
    // -1 or 1, and Turning multiplies it by turnSpeed. It has to agree with facingRight, because
    // Flip reverses both and never compares them.
    direction = -10;
    defendWeight = defendVelocity = 0;
    IsDead = damaged = false;
    damagetimer = 0;
    _mainCamera = engine::Camera::main();
    _camera = _mainCamera ? &_mainCamera->sceneObject() : nullptr;
    unMoveable = isRespawning = false;
    if (SceneObject* fx = RespawnEffect.get()) fx->SetActive(false);
    // 5.
    Hp_Blinking_Limit = 0.25f * playerHPMaximum;
    // A quarter of the maximum, so 25 for a maximum of 100. Walking caps the input at or below
    // this limit.
    Stamina_Blinking_Limit = 0.25f * playerStaminaMaximum;
    CalculateLargeAttackLimit();
    // 6.
    layingEnd = introStandFinished = introAnimsFinished = weapon_force_pull = false;
    // 7. the tutorial starts unarmed
    if (!isMainMenu && pd->tutorialIndex <= 7) SetAnimations(0);
    // 8.
    removeControl = false;
    // 9.
    if (!isMainMenu) {
        DrawExperienceCircle();
        if (GUIcontroller* gui = guiController.get()) {
            if (pd->playerSkillPoint >= 1) gui->SkillPointRaysOn();
            else gui->SkillPointRaysOff();
        }
    }
    // 10. a level never starts below 25 HP; the record keeps what he came with
    pd->levelstartHP = pd->playerHP;
    // Arriving with 10 HP leaves levelstartHP at 10 and raises playerHP to 25; arriving with 60
    // leaves both at 60. The copy above has to come first, or the raised figure would replace the
    // one he came with.
    if (pd->levelstartHP < 25) pd->playerHP = 25;
    // 11.
    if (pd->activeQuestIndex <= 1)
        if (SceneObject* r = ring.get()) r->SetActive(false);
    // 12.
    StartRoutine(FacingRoutine());
    // 13.
    isloaded = true;
    // FixedUpdate clears this at its first step without a touch, or at once where there is no
    // touchscreen.
    ignoreHeldTouchAtLevelStart = true;
}

// Turns him towards the first dialogue trigger found. It relies on the left facing that
// FirstFrameSetup has just set: only a trigger with a larger x, to his right, needs a Flip. The
// wait lets the rest of the frame finish before positions are compared.
engine::Routine playerController::FacingRoutine() {
    co_await engine::WaitForEndOfFrame{};
    SkillstSetup();
    if (DialoqueTrigger* t = engine::FindFirstOfType<DialoqueTrigger>())
        if (t->transform().position().x > transform().position().x) Flip();
}

void playerController::DrawExperienceCircle() {
    GUIcontroller* gui = guiController.get();
    PlayerData* pd = GameProgressHandler::playerData();
    if (!gui || !pd) return;
    // 150 XP of 600 fills a quarter of the circle. A next level of 0 gives an empty circle instead
    // of a division by zero, and the cast keeps the fraction.
    if (engine::Image* circle = ImageOf(gui->Experience_Circle.get()))
        circle->setFillAmount(PlayerNextXPLevel > 0 ? static_cast<float>(pd->playerXP) / PlayerNextXPLevel : 0.f);
}

// ---------------------------------------------------------------- frame step

void playerController::Update() {
    // The order of the steps decides what still works in each state. Recovery, clocks and the
    // low-vitals check come before the death check, so they run for a dead hero too. Lost control
    // ends the frame later still: the ray, defend, pain and crossbow steps go on, while attacks,
    // the blocking clock and swimming wait.
    if (!isloaded) return;
    PlayerData* pd = GameProgressHandler::playerData();
    if (!pd) return;
    float dt = Time::deltaTime();

    // 1. stamina and clocks
    StaminaStep();
    AnimLayerBlendStep(dt);
    HealthRegenerationStep();
    pd->giveKeyCounter -= dt;
    // The timer runs down through quest 40; from quest 41 it is set to 1 each frame and so cannot
    // run out here.
    if (pd->activeQuestIndex <= 40) pd->vuvadudedtimer -= dt;
    else pd->vuvadudedtimer = 1;
    // 2. tutorial wake-up
    if (!isMainMenu && pd->tutorialIndex <= 7 && engine::Runtime::current().activeScene().buildIndex == 1)
        if (TutorialWakeUp()) return;
    // 3. low HP and stamina, the automatic potions
    if (LowVitalsStep()) return;
    // 4.
    RespawnFadeStep();
    // 5.
    if (isMainMenu) return;
    // 6.
    AttackChargeDrain();
    if (IsDead) return;
    // 7.
    if (RayInFront()) return;
    // 8.
    DefendLayerStep();
    PainLayerStep();
    // 9.
    CrossbowStep();
    // 10.
    if (removeControl) return;
    // 11.
    if (isCrossbowEquipped) CrossbowAttackStep();
    else MeleeAttackStep();
    BlockingTimeStep();
    // 12.
    Layer3AndSwimmingStep();
}

// Only loading and the main menu are checked, so the aim step is also called for a hero who is
// dead or has lost control.
void playerController::LateUpdate() {
    if (!isloaded || isMainMenu) return;
    CrossbowSpineAim();
}

// One ray, cast forward from 0.75 above his position, decides what he sees, what he can strike and
// whether he is held in place. It returns true, which ends Update, only when it hits something
// while looping is set; the hold and the body's kinematic state then stay as they were. A ray that
// hits nothing leaves visibleObject and attackRangeObject unchanged.
bool playerController::RayInFront() {
    engine::RaycastHit hit;
    Vector3 origin = transform().position() + Vector3{0, 0.75f, 0};
    if (Physics::Raycast(origin, transform().forward(), hit, math::Infinity, ignoreLayer,
                         engine::QueryTriggerInteraction::Ignore)) {
        if (looping) {
            attackRangeObject = nullptr;
            return true;
        }
        SceneObject* seen = hit.sceneObject();
        visibleObject = seen;
        enemyController* enemy = seen ? seen->GetComponent<enemyController>() : nullptr;
        // The enemy's extra distance widens both limits below: with 0.5 he can strike from 2.0 and
        // is held from 1.7. Anything that is no enemy resets it to 0, which gives 1.5 and 1.2.
        enemy_additional_distance = enemy ? enemy->additional_attack_distance : 0.f;
        // A near hit on another layer enters neither branch, so the earlier target stays.
        if (seen && hit.distance <= enemy_additional_distance + 1.5f && seen->layer() == LAYER_ENEMY) {
            attackRangeObject = seen;
            // The hold begins closer in than the strike range and ends only when the target is
            // dropped. With no extra distance, he is held at 1.1 and stays held at 1.4, until a
            // hit beyond 1.5 clears the target. The gap keeps him from switching between held and
            // free at the edge.
            if (hit.distance < enemy_additional_distance + 1.2f) unMoveable = true;
        } else if (hit.distance > enemy_additional_distance + 1.5f) {
            attackRangeObject = nullptr;
        }
    }
    // During a dialogue a hero held by an enemy stays held.
    if (!attackRangeObject && !Dialogue_Manager::_conversation) unMoveable = false;
    // The flag is written only when it changes. A kinematic body does not move by velocity, which
    // is why the physics steps test for it before they set one.
    if (engine::Rigidbody* rb = myRB.get())
        if (rb->isKinematic() != unMoveable) rb->setIsKinematic(unMoveable);
    return false;
}

// ---------------------------------------------------------------- physics step

void playerController::FixedUpdate() {
    // Each step ends in one of four ways: still under a held touch, stopped by lost control,
    // diving or walking. The ground check and Turning come before the control check, so a hero
    // without control still finishes his turn.
    if (!isloaded || IsDead || isMainMenu) return;
    engine::Rigidbody* rb = myRB.get();
    engine::Animator* anim = myAnim.get();
    float dt = Time::deltaTime();

    // 1. a touch held over from the previous scene keeps him still until it is released
    if (ignoreHeldTouchAtLevelStart) {
        engine::TouchscreenDevice* screen = engine::TouchscreenDevice::current();
        if (screen && screen->primaryTouchPressed()) {
            // smoothMove is cleared along with the input, so that walking builds up from
            // standstill once the finger lifts.
            inputvalue = sliderValueAbs = smoothMove = moveValue = 0;
            if (rb && !rb->isKinematic()) {
                Vector3 v = rb->velocity();
                // The vertical speed is kept, so a hero who starts in the air still comes down
                // while the touch lasts.
                rb->setVelocity({0, v.y, 0});
            }
            // The same left-facing pose that Turning gives for a turnRotation of 0.
            if (rb) rb->setRotation(Quaternion::Euler(0, -90, 0));
            if (anim) anim->SetFloat("speed", 0, 0.1f, dt);
            return;
        }
        ignoreHeldTouchAtLevelStart = false;
    }
    // 2. ground
    isGrounded = Physics::CheckSphere(transform().position(), GroundDistance, Ground);
    if (anim) anim->SetBool("isfalling", !isGrounded);
    // 3. turning
    Turning(dt);
    // 4. the lock holds the body
    if (removeControl) {
        // The vertical speed is cleared here as well, unlike under the held touch above.
        if (rb && !rb->isKinematic()) rb->setVelocity(Vector3::zero());
        return;
    }
    // 5. dive down, 6. dive back, 7. walking
    if (isdivejump) {
        // First half of the dive: he moves towards the camera, along negative z, at 2 units a
        // second, which takes 0.6 seconds from z 0 to -1.2. Sideways he keeps the moveValue of the
        // last walking step, because Walking does not run during a dive.
        velocity_Y = -1;
        if (transform().position().z > -1.2f) {
            if (rb) rb->setVelocity({moveValue, -1, -2});
        } else {
            if (rb) rb->setVelocity({moveValue, -1, 0});
            // A step can carry him past the mark, so z is set to exactly -1.2 before the flags
            // hand over to the way back.
            Vector3 p = transform().position();
            transform().setPosition({p.x, p.y, -1.2f});
            isdivejump = false;
            isdivejumpback = true;
        }
    } else if (isdivejumpback) {
        // Second half: he returns to the plane at 1 unit a second, about 1.2 seconds for the 1.2
        // units, while he sinks at 3. At z 0 or beyond he is put exactly on the plane and walking
        // resumes with the next step.
        velocity_Y = -3;
        if (transform().position().z < 0) {
            if (rb) rb->setVelocity({moveValue, -3, 1});
        } else {
            if (rb) rb->setVelocity({moveValue, -3, 0});
            Vector3 p = transform().position();
            transform().setPosition({p.x, p.y, 0});
            isdivejump = isdivejumpback = false;
            // StartDive sets this flag only to turn him to the camera. Left on, it would keep
            // Turning at 90 degrees after the dive.
            inventoryopened = false;
        }
    } else {
        Walking(dt);
    }
}

// turnRotation is a single angle: 0 faces left, 90 faces the camera and 180 faces right, with the
// body's yaw at -90 minus that angle. One source drives it in each step, in this order of
// priority: tool use, the open inventory, the closing inventory, then the facing direction. The
// result is written as an absolute rotation, so a rotation set elsewhere on the body is replaced
// at the next step.
void playerController::Turning(float dt) {
    float y;
    if (usingtool) {
        // Tool use swings him the other way round: an angle of 90 gives yaw 0, with his back to
        // the camera, where the usual formula gives -180. At 0 and 180 both formulas give the same
        // pose (-90, and 90 or -270), so changing between them there causes no jump.
        y = turnRotation - 90;  // the pose before this step's change
        // The share of the remaining way covered in this step. At a dt of 0.02 it is 0.14, so a
        // turn from 0 to 90 starts with 12.6 degrees and slows down from there. The clamp keeps a
        // long step from overshooting.
        float f = math::Clamp01(7 * dt);
        if (toolrotation) {
            turnRotation += (90 - turnRotation) * f;
            Vector3 p = transform().position();
            // Slides him level with the object he works on by the same share; only x changes.
            transform().setPosition({p.x + (triggerObjectPosition - p.x) * f, p.y, p.z});
        } else {
            float target = facingRight ? 180.f : 0.f;
            turnRotation += (target - turnRotation) * f;
        }
    } else {
        if (inventoryopened) {
            // Opening wins over a close still under way, so the two turns never pull against each
            // other.
            inventoryClosing = false;
            if (!inventoryRotationOverridden) turnRotation = math::MoveTowards(turnRotation, 90, inventoryRotationSpeed * dt);
        } else if (inventoryClosing) {
            // The angle version takes the short way round, which matters once turnRotation has
            // left the range 0 to 180. From 350 to a target of 0 it turns 10 degrees up, not 350
            // down.
            turnRotation = math::MoveTowardsAngle(turnRotation, inventoryCloseTarget, inventoryRotationSpeed * dt);
            if (math::Abs(math::DeltaAngle(turnRotation, inventoryCloseTarget)) < 0.01f) {
                // Writing the target itself also removes full turns: an angle that arrived at 360
                // becomes 0. Otherwise the clamp in the branch below would pull 360 to 180 and
                // face him the wrong way.
                turnRotation = inventoryCloseTarget;
                inventoryClosing = false;
            }
        } else {
            // The direction of -10 or 10 drives the angle to 0 or 180, where the clamp holds it.
            // With a turnSpeed of 40 and a dt of 0.02, each step turns him 8 degrees.
            turnRotation = math::Clamp(turnRotation + turnSpeed * dt * direction, 0.f, 180.f);
        }
        y = -90 - turnRotation;
    }
    Quaternion r = Quaternion::Euler(0, y, 0);
    if (engine::Rigidbody* rb = myRB.get()) rb->setRotation(r);
    else transform().setRotation(r);
}

// Takes the stick to the body in stages: the size of inputvalue becomes sliderValueAbs, is eased
// into smoothMove, gets speed and side in moveValue, and is eased again into smoothedMoveValue.
// The side comes from direction and not from the sign of the input, so he moves the way he faces;
// step 10 then flips him to match the stick, which takes effect in the next step. Input is
// expected between -1 and 1.
void playerController::Walking(float dt) {
    engine::Rigidbody* rb = myRB.get();
    engine::Animator* anim = myAnim.get();
    PlayerData* pd = GameProgressHandler::playerData();
    if (!pd) return;

    // 1.
    movedirection = direction / 10;
    // He falls at a steady speed that does not build up: 3 units a second in the air, half of that
    // while inwater is set.
    velocity_Y = isGrounded ? 0.f : (inwater ? -1.5f : -3.f);
    // 2.
    sliderValueAbs = (unMoveable || crossbowReloading) ? 0.f : math::Abs(inputvalue);
    float speedLimit = isunderwater ? runSpeed / 2 : runSpeed;
    // 3. low stamina walks him
    if (sliderValueAbs <= 1 && sliderValueAbs > kMoveThreshold) {
        // A cap and not a factor: input of 0.3 stays 0.3, while full input drops to 0.39. With a
        // speed limit of 4 he then settles at 1.56.
        if (pd->playerStamina <= Stamina_Blinking_Limit) sliderValueAbs = math::Min(sliderValueAbs, kWalkInput);
        smoothMove += (sliderValueAbs - smoothMove) * math::Clamp01(Time::fixedDeltaTime() * smoothingSpeed);
        moveValue = speedLimit * movedirection * smoothMove;
        // Running at full input costs 3 stamina a second, walking at the cap about 1.17. The cost
        // follows the eased value, so setting off is cheaper than keeping the pace.
        pd->playerStamina -= 3 * dt * smoothMove;
    }
    // 4.
    if (sliderValueAbs < kMoveThreshold) smoothMove = moveValue = 0;
    // 5.
    if (pd->playerStamina <= 0) moveValue *= 0.5f;
    // 6.
    lastPosition = transform().position();
    // Without damping the running animation drops to 0 at once; the damped call in step 9 alone
    // would let it fade out while he already stands.
    if (unMoveable || crossbowReloading) {
        if (anim) anim->SetFloat("speed", 0);
        moveValue = 0;
    }
    // Applied after the stamina and hold rules, so it scales what they leave: 4 becomes 7, and a
    // held hero stays at 0.
    if (looping) moveValue *= 1.75f;
    // 7.
    smoothedMoveValue += (moveValue - smoothedMoveValue) * math::Clamp01(10 * dt);
    // 8. the lunge of a landed blow
    float lunge = attackAdvancing ? (direction < 0 ? -advanceSpeed : advanceSpeed) : 0.f;
    // A hero held close to an enemy is kinematic, so a velocity would not move him. The lunge is
    // then applied as a displacement, 0.04 for a speed of 2 and a step of 0.02; without it a blow
    // at close range would not carry him forward.
    if (rb) {
        if (!rb->isKinematic()) {
            rb->setVelocity({lunge + smoothedMoveValue, velocity_Y, 0});
        } else if (attackAdvancing) {
            Vector3 p = rb->position();
            rb->MovePosition({p.x + lunge * Time::fixedDeltaTime(), p.y, p.z});
        }
    }
    // 9.
    if (anim) {
        // The animation follows the body's own speed and not the stick, relative to the present
        // limit. Half of runSpeed under water therefore gives 1, the same as full runSpeed on
        // land.
        float vx = rb ? rb->velocity().x : 0.f;
        anim->SetFloat("speed", speedLimit > 0 ? math::Abs(vx) / speedLimit : 0.f, 0.1f, dt);
    }
    // 10.
    if (!crossbowReloading) {
        // A held hero may still turn. Flip drops the target, and that lets RayInFront release the
        // hold once the ray no longer meets the enemy.
        if (inputvalue > kMoveThreshold && !facingRight) Flip();
        else if (inputvalue < -kMoveThreshold && facingRight) Flip();
    }
    // 11. hundredths of a unit moved since the last step
    float x = transform().position().x;
    // Each position is rounded before the subtraction: 1.234 to 1.238 gives 124 - 123 = 1, while
    // 1.231 to 1.234 gives 0 and counts as standing. Tiny shifts within the same hundredth do not
    // set isMoving.
    moveDifference = math::Round(100 * x) - math::Round(100 * LatestXPosition);
    if (anim) anim->SetBool("isMoving", moveDifference != 0);
    LatestXPosition = x;
    // 12. back on the plane
    Vector3 p = transform().position();
    // Walking takes place on z 0, so a sideways push from a collision is undone in the same step.
    if (p.z != 0) transform().setPosition({p.x, p.y, 0});
}

// ---------------------------------------------------------------- facing, dive, surface

void playerController::Flip() {
    // Changes only which side counts as his front; Turning swings the body round over the
    // following steps. The target and the visible object belong to the old side, so they are
    // dropped for the ray to find anew.
    attackRangeObject = nullptr;
    facingRight = !facingRight;
    direction = -direction;
    visibleObject = nullptr;
}

bool playerController::TurnComplete() const {
    // With a threshold of 10 the turn counts as complete below 10 or above 170 degrees. In
    // between, as when he faces the camera at 90, it does not.
    return turnRotation < turnRotationThreshold || turnRotation > 180 - turnRotationThreshold;
}

void playerController::StartDive() {
    // A call during a dive does not play the jump again. Made on the way back, it sends him out to
    // z -1.2 once more, because FixedUpdate tests isdivejump first.
    if (!isdivejump && !isdivejumpback) {
        StopIdleVariations();
        if (engine::Animator* anim = myAnim.get()) anim->SetTrigger("JumpInWater");
    }
    inventoryopened = true;  // he turns to face the camera, the way of the dive
    isdivejump = true;
}

// Stay repeats the check at every contact, so a surface is noticed without a new landing. When he
// touches several surfaces at once, the last callback decides.
void playerController::OnCollisionEnter(const engine::Collision& collision) { SetFootstepSurface(collision); }
void playerController::OnCollisionStay(const engine::Collision& collision) { SetFootstepSurface(collision); }

void playerController::SetFootstepSurface(const engine::Collision& collision) {
    // The names are compared whole, with the "(Instance)" ending: a material called just "Wood"
    // counts as stone, as does a collider without a material.
    engine::PhysicsMaterial* material = collision.collider ? collision.collider->material() : nullptr;
    FootstepSoundType kind = FootstepSoundType::Stone;
    if (material) {
        const std::string& n = material->name();
        if (n == "Gravel (Instance)") kind = FootstepSoundType::Gravel;
        else if (n == "Wood (Instance)") kind = FootstepSoundType::Wood;
        else if (n == "Metal (Instance)") kind = FootstepSoundType::Metal;
        else if (n == "Water (Instance)") kind = FootstepSoundType::Water;
    }
    // Walking uses this for the slower fall. Nothing here resets it when contact ends, so in the
    // air the last surface still counts.
    inwater = kind == FootstepSoundType::Water;
    // Only the type is handed over; the clip changes when SetFootstepSound runs.
    if (playerAudio* audio = _playerAudio.get()) audio->_footstepSoundType = kind;
}

// ---------------------------------------------------------------- the table

void playerController::Describe(engine::TypeTable<playerController>& t) {
    using P = playerController;
    // Each name is a string of its own beside the member pointer. Renaming a member leaves its
    // entry under the old name, and changing the string affects whatever looks the entry up by it.
    t.Field("attackType", &P::attackType)
        .Field("ring", &P::ring)
        .Field("inventory", &P::inventory)
        .Field("inputvalue", &P::inputvalue)
        .Field("StartLuck", &P::StartLuck)
        .Field("PlayerLuck", &P::PlayerLuck)
        .Field("playerHPMaximum", &P::playerHPMaximum)
        .Field("UI_StaminaBar", &P::UI_StaminaBar)
        .Field("UI_LargeAttackLimit", &P::UI_LargeAttackLimit)
        .Field("IsDead", &P::IsDead)
        .Field("EffectDefend", &P::EffectDefend)
        .Field("EffectStoneHit", &P::EffectStoneHit)
        .Field("Effect_Position", &P::Effect_Position)
        .Field("EffectBlood", &P::EffectBlood)
        .Field("playerStaminaMaximum", &P::playerStaminaMaximum)
        .Field("ignoreLayer", &P::ignoreLayer)
        .Field("weaponObject", &P::weaponObject)
        .Field("isCrossbowEquipped", &P::isCrossbowEquipped)
        .Field("crossbowReloading", &P::crossbowReloading)
        .Field("crossbowReloadTimer", &P::crossbowReloadTimer)
        .Field("crossbowReloadStateEntered", &P::crossbowReloadStateEntered)
        .Field("crossbowReloadTime", &P::crossbowReloadTime)
        .Field("crossbowShotLayerIndex", &P::crossbowShotLayerIndex)
        .Field("changeWeaponLayerIndex", &P::changeWeaponLayerIndex)
        .Field("crossbowShotAiming", &P::crossbowShotAiming)
        .Field("crossbowShotAimTimer", &P::crossbowShotAimTimer)
        .Field("crossbowShotAimDuration", &P::crossbowShotAimDuration)
        .Field("crossbowShotFired", &P::crossbowShotFired)
        .Field("crossbowShotHoldTimer", &P::crossbowShotHoldTimer)
        .Field("crossbowShotHoldDuration", &P::crossbowShotHoldDuration)
        .Field("crossbowArrowTemplate", &P::crossbowArrowTemplate)
        .Field("arrowSpawnPoint", &P::arrowSpawnPoint)
        .Field("crossbowBoltItemID", &P::crossbowBoltItemID)
        .Field("spineBone", &P::spineBone)
        .Field("headBone", &P::headBone)
        .Field("crossbowRange", &P::crossbowRange)
        .Field("crossbowAimBlendSpeed", &P::crossbowAimBlendSpeed)
        .Field("crossbowAimSmoothTime", &P::crossbowAimSmoothTime)
        .Field("crossbowOriginSmoothTime", &P::crossbowOriginSmoothTime)
        .Field("crossbowSpineFadeInDuration", &P::crossbowSpineFadeInDuration)
        .Field("crossbowRunAimOffsetEulerRight", &P::crossbowRunAimOffsetEulerRight)
        .Field("crossbowRunAimOffsetEulerLeft", &P::crossbowRunAimOffsetEulerLeft)
        .Field("crossbowPainSuppressDuration", &P::crossbowPainSuppressDuration)
        .Field("crossbowPainSuppressTimer", &P::crossbowPainSuppressTimer)
        .Field("crossbowTarget", &P::crossbowTarget)
        .Field("crossbowAimPoint", &P::crossbowAimPoint)
        .Field("crossbowSmoothedAimDir", &P::crossbowSmoothedAimDir)
        .Field("crossbowSmoothedOrigin", &P::crossbowSmoothedOrigin)
        .Field("crossbowSmoothedAimFrame", &P::crossbowSmoothedAimFrame)
        .Field("crossbowSpineFadeInTimer", &P::crossbowSpineFadeInTimer)
        .Field("crossbowAimWeight", &P::crossbowAimWeight)
        .Field("crossbowHasTarget", &P::crossbowHasTarget)
        .Field("crossbowCanFire", &P::crossbowCanFire)
        .Field("kickTargets", &P::kickTargets)
        .Field("obstacleTargets", &P::obstacleTargets)
        .Field("kickImpactDelay", &P::kickImpactDelay)
        .Field("crossbowController", &P::crossbowController)
        .Field("loadedArrowVisual", &P::loadedArrowVisual)
        .Field("turnRotationThreshold", &P::turnRotationThreshold)
        .Field("EnemyPositions", &P::EnemyPositions)
        .Field("RespawnEffect", &P::RespawnEffect)
        .Field("respawnfadeIn", &P::respawnfadeIn)
        .Field("respawnfadeOut", &P::respawnfadeOut)
        .Field("weaponSlashVFX", &P::weaponSlashVFX)
        .Field("floatingPoint", &P::floatingPoint)
        .Field("floatingLuck", &P::floatingLuck)
        .Field("alphaVel", &P::alphaVel)
        .Field("summonteleport", &P::summonteleport)
        .Field("PlayerNextXPLevel", &P::PlayerNextXPLevel)
        .Field("guiController", &P::guiController)
        .Field("direction", &P::direction)
        .Field("runSpeed", &P::runSpeed)
        .Field("turnSpeed", &P::turnSpeed)
        .Field("inventoryRotationSpeed", &P::inventoryRotationSpeed)
        .Field("moveValue", &P::moveValue)
        .Field("facingRight", &P::facingRight)
        .Field("defending", &P::defending)
        .Field("defendWeight", &P::defendWeight)
        .Field("attacking", &P::attacking)
        .Field("attackAdvancing", &P::attackAdvancing)
        .Field("advanceDistance", &P::advanceDistance)
        .Field("advanceDuration", &P::advanceDuration)
        .Field("advanceSpeed", &P::advanceSpeed)
        .Field("turnRotation", &P::turnRotation)
        .Field("defendVelocity", &P::defendVelocity)
        .Field("visibleObject", &P::visibleObject)
        .Field("attackRangeObject", &P::attackRangeObject)
        .Field("isSneaking", &P::isSneaking)
        .Field("damaged", &P::damaged)
        .Field("damagetimer", &P::damagetimer)
        .Field("weapon_bone", &P::weapon_bone)
        .Field("weapon_bone_left", &P::weapon_bone_left)
        .Field("weapon_slot", &P::weapon_slot)
        .Field("crossbow_slot", &P::crossbow_slot)
        .Field("pendingPickupItem", &P::pendingPickupItem)
        .Field("_camera", &P::_camera)
        .Field("_mainCamera", &P::_mainCamera)
        .Field("sliderValueAbs", &P::sliderValueAbs)
        .Field("movedirection", &P::movedirection)
        .Field("StartBarLength", &P::StartBarLength)
        .Field("attackbuttonhit", &P::attackbuttonhit)
        .Field("defendbutton", &P::defendbutton)
        .Field("unMoveable", &P::unMoveable)
        .Field("LatestXPosition", &P::LatestXPosition)
        .Field("usingtool", &P::usingtool)
        .Field("toolrotation", &P::toolrotation)
        .Field("triggerObjectPosition", &P::triggerObjectPosition)
        .Field("isDrinking", &P::isDrinking)
        .Field("inventoryClosing", &P::inventoryClosing)
        .Field("inventoryRotationOverridden", &P::inventoryRotationOverridden)
        .Field("inventoryCloseTarget", &P::inventoryCloseTarget)
        .Field("inventoryopened", &P::inventoryopened)
        .Field("moveDifference", &P::moveDifference)
        .Field("isGrounded", &P::isGrounded)
        .Field("GroundDistance", &P::GroundDistance)
        .Field("Ground", &P::Ground)
        .Field("velocity_Y", &P::velocity_Y)
        .Field("respawnInvulnerableTime", &P::respawnInvulnerableTime)
        .Field("timeToAttackable", &P::timeToAttackable)
        .Field("isRespawning", &P::isRespawning)
        .Field("KavriMaterialList", &P::KavriMaterialList)
        .Field("Stamina_Bar_Color", &P::Stamina_Bar_Color)
        .Field("Hp_Blinking_Limit", &P::Hp_Blinking_Limit)
        .Field("Stamina_Blinking_Limit", &P::Stamina_Blinking_Limit)
        .Field("WarningFrame", &P::WarningFrame)
        .Field("WarningFrameColor", &P::WarningFrameColor)
        .Field("myAnim", &P::myAnim)
        .Field("defendstepback", &P::defendstepback)
        .Field("layingEnd", &P::layingEnd)
        .Field("introStandFinished", &P::introStandFinished)
        .Field("introAnimsFinished", &P::introAnimsFinished)
        .Field("animationOverrideControllers", &P::animationOverrideControllers)
        .Field("_tutorial_Sequence", &P::_tutorial_Sequence)
        .Field("Left_Toe", &P::Left_Toe)
        .Field("Right_Toe", &P::Right_Toe)
        .Field("Footstep_Effect", &P::Footstep_Effect)
        .Field("isMainMenu", &P::isMainMenu)
        .Field("staminareduction", &P::staminareduction)
        .Field("questmanager", &P::questmanager)
        .Field("_SentryController", &P::_SentryController)
        .Field("weaponless", &P::weaponless)
        .Field("Level_Up_Effect", &P::Level_Up_Effect)
        .Field("weapon_force_pull", &P::weapon_force_pull)
        .Field("Skills_Container", &P::Skills_Container)
        .Field("sceneloaded", &P::sceneloaded)
        .Field("looping", &P::looping)
        .Field("loopingSafetyTimer", &P::loopingSafetyTimer)
        .Field("blendanimlayer", &P::blendanimlayer)
        .Field("blenddirection", &P::blenddirection)
        .Field("isanimblending", &P::isanimblending)
        .Field("blendedlayerindex", &P::blendedlayerindex)
        .Field("anim_layer_time", &P::anim_layer_time)
        .Field("audioListener", &P::audioListener)
        .Field("enemy_additional_distance", &P::enemy_additional_distance)
        .Field("_playerAudio", &P::_playerAudio)
        .Field("myRB", &P::myRB)
        .Field("isdivejump", &P::isdivejump)
        .Field("isdivejumpback", &P::isdivejumpback)
        .Field("Teleports", &P::Teleports)
        .Field("_levelGenerator", &P::_levelGenerator)
        .Field("inwater", &P::inwater)
        .Field("isunderwater", &P::isunderwater)
        .Field("smoothMove", &P::smoothMove)
        .Field("smoothingSpeed", &P::smoothingSpeed)
        .Field("lastPosition", &P::lastPosition)
        .Field("smoothedMoveValue", &P::smoothedMoveValue)
        .Field("weaponLocalRotationOffset", &P::weaponLocalRotationOffset)
        .Field("layer3WeightSaved", &P::layer3WeightSaved)
        .Field("quickStamina", &P::quickStamina)
        .Field("quickHP", &P::quickHP)
        .Field("alphaReturnSmooth", &P::alphaReturnSmooth)
        .Field("isloaded", &P::isloaded)
        .Field("ignoreHeldTouchAtLevelStart", &P::ignoreHeldTouchAtLevelStart)
        .Field("blockingTime", &P::blockingTime)
        .Field("blockingTimeLimit", &P::blockingTimeLimit)
        .Field("Triggerable_Object", &P::Triggerable_Object)
        .Field("isUsingTool", &P::isUsingTool)
        .Field("chestPanelOpen", &P::chestPanelOpen)
        .Field("shakeFastAttack", &P::shakeFastAttack)
        .Field("shakeMediumAttack", &P::shakeMediumAttack)
        .Field("shakeLargeAttack", &P::shakeLargeAttack)
        .Field("playerHitShakeScale", &P::playerHitShakeScale)
        .Field("playerHitShakeMax", &P::playerHitShakeMax);
    // What buttons, animation events and messages may call.
    t.Message("Flip", &P::Flip)
        .Message("StartDive", &P::StartDive)
        .Message("AttackButtonHit", &P::AttackButtonHit)
        .Message("AttackButtonRelease", &P::AttackButtonRelease)
        .Message("CancelPendingAttack", &P::CancelPendingAttack)
        .Message("AttackStart", &P::AttackStart)
        .Message("Attack", &P::Attack)
        .Message("AttackEnd", &P::AttackEnd)
        .Message("CameraShake", &P::CameraShake)
        .Message("CalculateLargeAttackLimit", &P::CalculateLargeAttackLimit)
        .Message("RegisterObstacleTarget", &P::RegisterObstacleTarget)
        .Message("UnregisterObstacleTarget", &P::UnregisterObstacleTarget)
        .Message("RegisterKickTarget", &P::RegisterKickTarget)
        .Message("UnregisterKickTarget", &P::UnregisterKickTarget)
        .Message("FireCrossbowArrow", &P::FireCrossbowArrow)
        .Message("DestroyLoadedArrowVisual", &P::DestroyLoadedArrowVisual)
        .Message("SpecialAttack", &P::SpecialAttack)
        .Message("StoneHit", &P::StoneHit)
        .Message("LinkToWeaponBone", &P::LinkToWeaponBone)
        .Message("DefendButtonDown", &P::DefendButtonDown)
        .Message("DefendButtonUp", &P::DefendButtonUp)
        .Message("DefendStepBack", &P::DefendStepBack)
        .Message("DefendStepBackEnd", &P::DefendStepBackEnd)
        .Message("LoopingOn", &P::LoopingOn)
        .Message("LoopingOff", &P::LoopingOff)
        .Message("Damage", &P::Damage)
        .Message("DamageOff", &P::DamageOff)
        .Message("Respawn", &P::Respawn)
        .Message("AddXP", &P::AddXP)
        .Message("SkillstSetup", &P::SkillstSetup)
        .Message("SkillSave", &P::SkillSave)
        .Message("RemoveControl", &P::RemoveControl)
        .Message("GiveBackControl", &P::GiveBackControl)
        .Message("KeyButtonHit", &P::KeyButtonHit)
        .Message("GateKeyButtonHit", &P::GateKeyButtonHit)
        .Message("ValveButtonHit", &P::ValveButtonHit)
        .Message("ToolRotationBack", &P::ToolRotationBack)
        .Message("UseToolEnd", &P::UseToolEnd)
        .Message("PlayTriggerObjectAnimation", &P::PlayTriggerObjectAnimation)
        .Message("OpenEndGate", &P::OpenEndGate)
        .Message("PickupAttach", &P::PickupAttach)
        .Message("PickupFinish", &P::PickupFinish)
        .Message("IntroAnimsFinished", &P::IntroAnimsFinished)
        .Message("RemoveChestKey", &P::RemoveChestKey)
        .Message("RemoveGateKey", &P::RemoveGateKey)
        .Message("GetTeleport", &P::GetTeleport)
        .Message("SetControlToSentry", &P::SetControlToSentry)
        .Message("SetControlToKavri", &P::SetControlToKavri)
        .Message("SetAnimations", &P::SetAnimations)
        .Message("SetRandomIdleAnim", &P::SetRandomIdleAnim)
        .Message("EndIdleVariant", &P::EndIdleVariant)
        .Message("StopIdleVariations", &P::StopIdleVariations)
        .Message("SetWeaponSlashOn", &P::SetWeaponSlashOn)
        .Message("SetWeaponSlashOff", &P::SetWeaponSlashOff)
        .Message("PlayInventoryRotation", &P::PlayInventoryRotation)
        .Message("ApplyInventoryRotationDelta", &P::ApplyInventoryRotationDelta)
        .Message("Left_Foot_Effect", &P::Left_Foot_Effect)
        .Message("Right_Foot_Effect", &P::Right_Foot_Effect);
}
