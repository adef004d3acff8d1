// The generic enemy's set-up, frame and physics steps, registries, climbing in and landing.
#include "Scripts/enemies/enemyController.h"

#include <algorithm>
#include <cmath>

#include "Scripts/enemies/Enemy_Position.h"
#include "Scripts/enemies/Player_Enemy_Positions.h"
#include "Scripts/enemies/special_attack_deflector.h"
#include "Scripts/items/Item.h"
#include "Scripts/items/ItemDatabase.h"
#include "Scripts/player/CameraFollower.h"
#include "Scripts/player/playerController.h"
#include "Scripts/player/sentry_controller.h"
#include "Scripts/world/Dialogue_Manager.h"
#include "Scripts/world/Level_Generator.h"
#include "Scripts/world/QuestGiver.h"
#include "engine/animation/Animator.h"
#include "engine/audio/Audio.h"
#include "engine/content/Resources.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/loop/World.h"
#include "engine/physics/Physics.h"
#include "engine/rendering/Camera.h"
#include "engine/rendering/Rendering.h"
#include "engine/ui/UICanvas.h"
#include "engine/ui/UIRect.h"

using engine::Physics;
using engine::Quaternion;
using engine::Time;
namespace math = engine::math;

namespace {
// Removes entries whose enemy no longer exists, last to first.
void Purge(std::vector<engine::Ref<engine::SceneObject>>& list) {
    // Erasing shifts only the entries after i, which have been checked already, so no entry is
    // skipped.
    for (size_t i = list.size(); i-- > 0;)
        if (!list[i]) list.erase(list.begin() + static_cast<std::ptrdiff_t>(i));
}
bool Contains(const std::vector<engine::Ref<engine::SceneObject>>& list, const engine::SceneObject* o) {
    for (const auto& e : list)
        if (e.get() == o) return true;
    return false;
}
// Stops at the first match and keeps the order of the rest. One match is enough because the Add
// methods below test Contains before they push.
void Remove(std::vector<engine::Ref<engine::SceneObject>>& list, const engine::SceneObject* o) {
    for (size_t i = 0; i < list.size(); ++i)
        if (list[i].get() == o) {
            list.erase(list.begin() + static_cast<std::ptrdiff_t>(i));
            return;
        }
}
// Whether the hero lies straight behind, seen from above.
bool BehindOnTheLine(const engine::Vector3& forward, const engine::Vector3& toHero) {
    engine::Vector3 a{forward.x, 0, forward.z}, b{toHero.x, 0, toHero.z};
    float la = a.magnitude(), lb = b.magnitude();
    // A forward that points straight up, or a hero exactly overhead, has no direction seen from
    // above. Treating that as "not behind" also avoids dividing by a length near zero.
    if (la < 1e-6f || lb < 1e-6f) return false;
    // The cosine limit of -0.99999 accepts only about a quarter of a degree either side of exactly
    // behind, so RotateTowards handles every other angle in FixedUpdate.
    return engine::Vector3::Dot(a, b) / (la * lb) < -0.99999f;
}
// fmod keeps the sign of its input, so -90 stays -90 and is then lifted to 270. GroundedStep
// relies on the 0 to 360 range to tell right from left.
float Yaw360(const engine::Transform& t) {
    float y = std::fmod(t.eulerAngles().y, 360.f);
    return y < 0 ? y + 360.f : y;
}
}  // namespace

// ---------------------------------------------------------------- set-up

void enemyController::Awake() {
    hit_sound = engine::Resources::Load<engine::AudioClip>("SFX/special_attack_hit");
    audiosource = GetComponent<engine::AudioSource>();
    skinnedMeshRenderer = GetComponentInChildren<engine::SkinnedMeshRenderer>(true);
    islanded = false;
    if (special_attack_deflector* d = GetComponentInChildren<special_attack_deflector>(true)) deflector = &d->sceneObject();
}

// The order of the steps matters. The Rigidbody, the Animator and the hero must be found before
// Climbing_Check_Positions, which gives up without them, and the layer masks must exist before its
// ray is cast. The bar widths and the starting HP are recorded here as the full values that
// BarsStep later scales against.
void enemyController::Start() {
    // 1.
    isanimblending = false;
    // The enemy keeps this layer until its first contact with the ground, when OnCollisionEnter
    // moves it to kLandedLayer.
    sceneObject().setLayer(kSpawnedLayer);
    _questGiver = engine::FindFirstOfType<QuestGiver>();
    // 2.
    float s = transform().localScale().x * engine::Random::Range(1.f, 1.f + randomSize);
    transform().setLocalScale({s, s, s});
    // 3.
    SkinMeshRenderer = GetComponentInChildren<engine::SkinnedMeshRenderer>(true);
    engine::Camera* cam = engine::Camera::main();
    _camera = cam ? &cam->sceneObject() : nullptr;
    goblinAnim = GetComponent<engine::Animator>();
    // 4.
    HPBarScale = HPBar ? HPBar->rect().width : 0.f;
    // The widths are taken while the bars are still at full size. BarsStep treats them as the
    // width at 100 percent, so reading them after a resize would shrink the bars for good.
    StaminaBarScale = StaminaBar ? StaminaBar->rect().width : 0.f;
    goblinStamina = goblinStartStamina = MaximumStamina;
    goblinCollider = GetComponent<engine::Collider>();
    goblinStartHP = goblinHP;
    SetStaminaBarSwordPoint();
    // Hidden until BarsStep finds HP or stamina away from its full value.
    if (engine::Canvas* bars = Bars.get()) bars->setEnabled(false);
    // 5.
    goblinRB = GetComponent<engine::Rigidbody>();
    isDead = specialAttackDefended = damaged = false;
    startRotation = transform().eulerAngles().y;
    attackCounter = attackTimeMin;
    calculateNextAttack = false;
    hitableObject = nullptr;
    // 6.
    Player = engine::FindObject("Player");
    // The leading :: is needed because the member playerController hides the class of the same
    // name inside this class.
    playerController = Player ? Player->GetComponent<::playerController>() : nullptr;
    // 7.
    SetKinematic(true);
    engine::Transform* bip = transform().Find("Bip001");
    Bip01 = bip ? &bip->sceneObject() : nullptr;
    playerFront = defending = onplayer = battle_idle = player_in_range = false;
    idle_type = 0;
    idle_type_timer = 1;
    // Must come after SetKinematic(true) and before the climbing check. That check makes the body
    // kinematic again for a climber, and releasing it later would let physics pull the climber off
    // its path.
    if (engine::Rigidbody* rb = goblinRB.get()) rb->setIsKinematic(false);
    // 8. The climbing ray needs its mask, so the masks are made here, once, before the check.
    engine::SceneObject* gen = engine::FindObject("Level_Generator");
    LevelGenerator = gen ? gen->GetComponent<Level_Generator>() : nullptr;
    ComputeLayerMasks();
    Climbing_Check_Positions();
    engine::SceneObject* slots = engine::FindObject("Player_Enemy_Positions");
    Enemy_Positions = slots ? slots->GetComponent<Player_Enemy_Positions>() : nullptr;
    TargetPosition = nullptr;
    enemy_in_position = climingUpFinished = false;
    // Climbers finish at Z 0, the same plane FixedUpdate holds enemies on while they have no slot.
    climbing_end_Z = 0;
    // 9.
    key_chest = engine::Resources::Load<Item>("Keys/Key_Chest");
    floatingPoint = engine::Resources::LoadTemplate("FloatingPoints");
    // A death effect that is already set is kept; the default is loaded only when there is none.
    if (!_deathEffect) _deathEffect = engine::Resources::LoadTemplate("Death_Effect");
    itemDatabase = engine::Resources::Load<ItemDatabase>("ItemDatabase");
    isgrounded = isMoving = isAttacking = diefromflyingweapon = false;
    dissolve = 0;
    hitweapontransform = nullptr;
    audioSource = GetComponent<engine::AudioSource>();
    // 10. Per-object copies, so one enemy's dissolve leaves the others whole.
    enemyMaterial.clear();
    auto collect = [this](engine::Renderer* r) {
        // Empty material slots and materials without _alpha_cutout are left out, so enemyMaterial
        // holds only materials that have this property.
        for (engine::Material* m : r->materials())
            if (m && m->HasProperty("_alpha_cutout")) enemyMaterial.push_back(m);
    };
    for (engine::MeshRenderer* r : GetComponentsInChildren<engine::MeshRenderer>()) collect(r);
    for (engine::SkinnedMeshRenderer* r : GetComponentsInChildren<engine::SkinnedMeshRenderer>()) collect(r);
    // 11.
    engine::Transform* lt = getChildSceneObject(&transform(), "Bip001 L Toe0");
    engine::Transform* rt = getChildSceneObject(&transform(), "Bip001 R Toe0");
    Left_Toe = lt ? &lt->sceneObject() : nullptr;
    Right_Toe = rt ? &rt->sceneObject() : nullptr;
    islandingended = false;
    // 12.
    direction = transform().rotation() == Quaternion::Euler(0, 90, 0) ? -1.f : 1.f;
    isAttacking = false;
    calculateNextAttack = true;
    // A random first wait, so that enemies set up at the same moment do not all strike together.
    attackCounter = engine::Random::Range(attackTimeMin, attackTimeMax);
    // 13.
    engine::SceneObject* sentry = engine::FindObject("Dwarf_Sentry");
    sentryController = sentry ? sentry->GetComponent<sentry_controller>() : nullptr;
    // 14.
    latestTransformX = transform().position().x;
    ComputeLayerMasks();
}

void enemyController::ComputeLayerMasks() {
    // The masks are built in place: each field starts as the layers to skip and ends as the layers
    // a ray may hit. A second run would take the finished mask as input. With layer 2 skipped, the
    // first run gives every layer but 2, while a second would give an empty mask and the rays
    // would hit nothing. Start calls this twice, so the guard is essential.
    if (masksComputed_) return;
    masksComputed_ = true;
    ignoreLayer = ~(ignoreLayer | SightSkips());
    ignoreLayerbackwalk = ~(ignoreLayerbackwalk | BackwalkSkips());
    ignoreLayerclimb = ~(ignoreLayerclimb | ClimbSkips());
    sightBlockerMask = 1 << kSightBlockerLayer;
}

// Decides whether the enemy starts by climbing. A ray goes straight up from one unit further along
// Z, and a surface found at a distance of 3 or more becomes the ledge to climb. From y -6 with a
// surface 5 above, climbing_end_Y is -6 + 5 + 1 = 0, one unit over the hit point. In all other
// cases nothing is changed and the enemy behaves as a normal one.
void enemyController::Climbing_Check_Positions() {
    if (!climbable || !Player || !goblinRB || !goblinAnim) return;
    Vector3 p = transform().position();
    engine::RaycastHit hit;
    if (!Physics::Raycast({p.x, p.y, p.z + 1}, Vector3::up(), hit, math::Infinity, ignoreLayerclimb)) return;
    if (hit.distance < 3) return;
    climbing_start_Y = p.y;
    climbing_start_Z = p.z;
    climbing_end_Y = p.y + hit.distance + 1;
    is_climbing = true;
    // ClimbStep writes the position directly, so gravity and contacts must not move the body
    // meanwhile. ClimbStep releases it at the end of the climb.
    goblinRB->setIsKinematic(true);
    goblinAnim->SetBool("isClimbing", true);
}

// Searches depth first: each child is tested before its own children, and before its next sibling.
// With duplicate names the first one met in that order wins. The starting transform itself is not
// tested, and a null start or no match gives null.
engine::Transform* enemyController::getChildSceneObject(engine::Transform* from, const std::string& name) {
    if (!from) return nullptr;
    for (engine::Transform* child : from->children()) {
        if (child->sceneObject().name() == name) return child;
        if (engine::Transform* t = getChildSceneObject(child, name)) return t;
    }
    return nullptr;
}

// ---------------------------------------------------------------- registries

void enemyController::EnsureLevelGenerator() {
    // Searches the scene only while the reference is empty, as when no Level_Generator could be
    // found during Start or the one found is gone.
    if (!LevelGenerator) LevelGenerator = engine::FindFirstOfType<Level_Generator>();
}

// Does nothing when there is no main camera or it carries no CameraFollower, so callers need not
// check.
void enemyController::SetBoss(bool on) const {
    engine::Camera* cam = engine::Camera::main();
    if (CameraFollower* f = cam ? cam->GetComponent<CameraFollower>() : nullptr) f->boss = on;
}

// Purge clears entries whose object is gone before the duplicate test, which keeps the list to one
// entry per living object. A dead enemy is refused, so a late call cannot put it back after its
// removal.
void enemyController::AddToOnScreenEnemies() {
    if (isDead) return;
    EnsureLevelGenerator();
    if (!LevelGenerator) return;
    auto& list = Level_Generator::OnScreenEnemies;
    Purge(list);
    if (!Contains(list, &sceneObject())) list.push_back(&sceneObject());
}

void enemyController::RemoveFromOnScreenEnemies() {
    EnsureLevelGenerator();
    if (!LevelGenerator) return;
    auto& list = Level_Generator::OnScreenEnemies;
    Purge(list);
    Remove(list, &sceneObject());
}

// RegistryStep calls this only for enemies that are not archers, are not climbing and have noticed
// the hero, so its calls add only enemies ready for close combat. The duplicate test makes
// repeated calls harmless.
void enemyController::AddToVisibleEnemies() {
    EnsureLevelGenerator();
    if (!LevelGenerator) return;
    auto& list = Level_Generator::CloseCombatEnemies;
    if (!Contains(list, &sceneObject())) list.push_back(&sceneObject());
    if (isBoss) SetBoss(true);
}

void enemyController::RemoveFromVisibleEnemies() {
    EnsureLevelGenerator();
    if (!LevelGenerator) return;
    Remove(Level_Generator::CloseCombatEnemies, &sceneObject());
    if (isBoss) SetBoss(false);
}

// Clears both lists directly instead of going through the Remove methods, so no scene search for a
// Level_Generator is started while the object is being disabled.
void enemyController::OnDisable() {
    if (!LevelGenerator) return;
    Remove(Level_Generator::OnScreenEnemies, &sceneObject());
    Remove(Level_Generator::CloseCombatEnemies, &sceneObject());
}

// The camera's boss flag follows plain visibility here, whether or not the boss has noticed the
// hero. AddToVisibleEnemies sets the same flag when the boss joins close combat.
void enemyController::OnBecameVisible() {
    if (isBoss) SetBoss(true);
}

void enemyController::OnBecameInvisible() {
    if (isBoss) SetBoss(false);
}

// ---------------------------------------------------------------- frame step

void enemyController::Update() {
    ::playerController* hero = playerController.get();
    // 1.
    if (hero && hero->transform().position().x < transform().position().x) direction = 1;
    else if (hero) direction = -1;
    // 2.
    RegistryStep();
    // 3.
    if (hero && hero->isUsingTool) return;
    // 4.
    LayerBlendStep();
    // Layer blending has run by now on purpose ahead of the dead and climbing exits below, so a
    // blend begun just before death still advances.
    float dt = Time::deltaTime();
    // 5.
    if (isDead) {
        // Nothing after this runs for a dead enemy: no regeneration, no sight and no attacks.
        DissolveStep();
        return;
    }
    // 6.
    if (is_climbing) {
        ClimbStep(dt);
        return;
    }
    // 7.
    if (isgrounded) GroundedStep(dt);
}

// Acts only on changes: isVisible and isOnscreen remember the last state, so the lists are touched
// once per transition and not every frame. An enemy in view that has not noticed the hero is on
// screen only; it joins close combat in the first frame where onplayer is also true. Losing sight
// of the hero does not take it out again, only leaving the view does. Update calls this before its
// early exits, so the lists stay current while the hero uses a tool.
void enemyController::RegistryStep() {
    engine::SkinnedMeshRenderer* r = skinnedMeshRenderer.get();
    if (!r || isDead) return;
    bool seen = r->isVisible();
    if (seen && !isVisible && !is_climbing && !isArcher && onplayer) {
        isVisible = true;
        AddToVisibleEnemies();
    } else if (!seen && isVisible) {
        isVisible = false;
        RemoveFromVisibleEnemies();
    }
    if (seen && !isOnscreen) {
        isOnscreen = true;
        AddToOnScreenEnemies();
    } else if (!seen && isOnscreen) {
        isOnscreen = false;
        RemoveFromOnScreenEnemies();
    }
}

void enemyController::LayerBlendStep() {
    if (!isanimblending) return;
    // The blend starts from the current weight each time, not from a stored start value, so it
    // eases in and can change direction halfway without a jump. With a fixed step of 0.02 s each
    // frame adds 0.1 to the time, so a blend starting at time 0 needs about eleven frames.
    blendanimlayer = math::Lerp(blendanimlayer, static_cast<float>(blenddirection), math::Clamp01(anim_layer_time));
    // The fixed step, not the frame time: the clips were tuned that way.
    anim_layer_time += 5 * Time::fixedDeltaTime();
    if (engine::Animator* anim = goblinAnim.get()) anim->SetLayerWeight(blendedlayerindex, blendanimlayer);
    // An exact comparison works here because, with the time clamped at 1, Lerp arrives at the
    // target itself rather than just approaching it.
    if (blendanimlayer == static_cast<float>(blenddirection)) isanimblending = false;
}

// Climbs in two stages, each driven by a timer running from 0 to 1: first up along Y, then forward
// along Z onto the level. The upward timer gains climb_speed / 10 per second and the forward one
// climb_speed, so a speed of 5 gives about 2 s up and 0.2 s forward. The forward stage cannot
// begin until the upward timer reaches 1.
void enemyController::ClimbStep(float dt) {
    engine::Animator* anim = goblinAnim.get();
    if (!climingUpFinished) {
        Vector3 p = transform().position();
        p.y = climbing_start_Y + (climbing_end_Y - climbing_start_Y) * math::Clamp01(climb_timer_Y);
        transform().setPosition(p);
        climb_timer_Y += climb_speed / 10 * dt;
    }
    if (climb_timer_Y >= 1) {
        Vector3 p = transform().position();
        p.z = climbing_start_Z + (climbing_end_Z - climbing_start_Z) * math::Clamp01(climb_timer_Z);
        transform().setPosition(p);
        // Stops the Y stage from writing the height again while the enemy moves forward.
        climingUpFinished = true;
        climb_timer_Z += climb_speed * dt;
        if (anim) anim->SetBool("ClimbingJump", true);
    }
    // Hands the enemy over to normal play. The body answers to physics again, onplayer lets
    // RegistryStep enter it among the close-combat enemies, and islanded lets FixedUpdate move it
    // to a slot and makes the landing wait unnecessary.
    if (climb_timer_Z >= 1) {
        is_climbing = false;
        if (engine::Rigidbody* rb = goblinRB.get()) rb->setIsKinematic(false);
        if (anim) anim->SetBool("isClimbing", false);
        if (Player_Enemy_Positions* slots = Enemy_Positions.get()) slots->UpdateEnemyPositions();
        onplayer = true;
        islanded = true;
    }
}

// Runs each frame once the enemy has touched the ground. The idle blend and facing work without a
// hero; everything after the hero check needs him. Sight comes last, so AttackCountdown works with
// the target found in the previous frame, and a true result from it skips Sight for this frame.
void enemyController::GroundedStep(float dt) {
    engine::Animator* anim = goblinAnim.get();
    // 1. idle blend
    if (idle_type_timer > 0) {
        idle_type_timer -= 0.2f * dt;
        // The timer is the share of the old value that is kept. Going from 0 towards type 3 with
        // the timer at 0.9 gives 3 + (0 - 3) * 0.9 = 0.3. The share is applied again every frame,
        // so most of the change happens early, and at timer 0 the value equals the type.
        idle_type_lerp = static_cast<float>(idle_type) + (idle_type_lerp - static_cast<float>(idle_type)) * math::Clamp01(idle_type_timer);
        if (anim) anim->SetFloat("Idle_Type", idle_type_lerp);
    }
    // 2. battle idle
    if (!player_in_range) battle_idle = false;
    else if (!battle_idle) {
        // Set on the first frame in range, so one stance is picked per encounter and not a new one
        // every frame.
        battle_idle = true;
        SetIdleType();
    }
    // 3. facing, unchanged exactly side-on
    float yaw = Yaw360(transform());
    // Right means towards +x, which is what CheckSpeedAndDirection compares the movement against.
    if (yaw > 0 && yaw < 180) facingRight = true;
    else if (yaw > 180 && yaw < 360) facingRight = false;
    // 4.
    ::playerController* hero = Player ? playerController.get() : nullptr;
    if (!hero) return;
    // 5. hearing
    Vector3 pos = transform().position();
    Vector3 heroPos = hero->transform().position();
    // Measured along x only, so height and depth do not count for hearing or for the archer's
    // retreat.
    playerDistance = math::Abs(pos.x - heroPos.x);
    // Hearing matters only for a hero behind the enemy: a negative dot product with the forward
    // direction means he is on the far side. With hearRange 4 and a hero 3 units behind who is not
    // sneaking, the enemy flips and sets onplayer, and FixedUpdate then turns it towards him.
    if (hearRange > playerDistance && !hero->isSneaking) {
        Vector3 d = heroPos - pos;
        d.z = 0;
        // At almost the same spot there is no direction to normalize. The zero vector gives a dot
        // product of 0, so the enemy does not flip.
        d = d.magnitude() < 0.00001f ? Vector3::zero() : d / d.magnitude();
        if (Vector3::Dot(d, transform().forward()) < 0) {
            Flip();
            onplayer = true;
        }
    }
    // 6. stamina
    goblinStamina = math::Clamp(goblinStamina + StaminaRegeneration * dt, 0.f, MaximumStamina);
    // 7.
    if (hero->IsDead) {
        // There is no return here, so the bars and sight still update after the hero's death;
        // AttackCountdown holds back the attack itself.
        if (anim) anim->SetBool("isMoving", false);
        isMoving = false;
    }
    // 8.
    BarsStep();
    // 9.
    if (engine::Rigidbody* rb = goblinRB.get())
        if (!playerFront && rb->velocity().x > 0.1f) Flip();
    // 10.
    if (AttackCountdown(dt)) return;
    // 11.
    if (!hitableObject) isAttacking = false;
    // 12.
    Sight();
}

void enemyController::BarsStep() {
    engine::Canvas* bars = Bars.get();
    if (!bars) return;
    if (suppressBars) {
        // Suppression overrides everything else, including bars that are already showing.
        if (bars->enabled()) bars->setEnabled(false);
    } else if (goblinHP != goblinStartHP || goblinStamina != MaximumStamina) {
        // Once shown, the bars stay on even after HP and stamina are full again; in this method
        // only suppressBars hides them.
        if (!bars->enabled()) bars->setEnabled(true);
    }
    // A bar with no start value keeps its width rather than dividing by zero.
    if (engine::RectTransform* hp = HPBar.get(); hp && goblinStartHP != 0)
        hp->setSizeDelta({HPBarScale / goblinStartHP * goblinHP, hp->sizeDelta().y});
    // The width is proportional to the remaining stamina: a full width of 200 with a starting
    // stamina of 100 gives 50 at stamina 25. The height is kept.
    if (engine::RectTransform* st = StaminaBar.get(); st && goblinStartStamina != 0)
        st->setSizeDelta({StaminaBarScale / goblinStartStamina * goblinStamina, st->sizeDelta().y});
    if (engine::SceneObject* cam = _camera.get()) bars->transform().LookAt(cam->transform().position());
}

// Runs the wait before the next strike and starts the strike when it is over. The result does not
// say whether an attack began: true only tells GroundedStep to stop for this frame, before Sight.
bool enemyController::AttackCountdown(float dt) {
    ::playerController* hero = playerController.get();
    // The wait is frozen, not reset, while there is no target or the enemy is moving or backing
    // away, so it resumes where it stopped.
    if (!hitableObject || !hero || hero->IsDead || tryBackwalk || isMoving) return false;
    if (sentry_controller* sentry = sentryController.get(); sentry && sentry->IsDead) return true;
    // Sight can store any object it hits as the target, such as a wall, so the tag is checked
    // before time is counted.
    if (!hitableObject->CompareTag("Player")) return false;
    if (attackCounter >= 0 && calculateNextAttack) {
        isAttacking = false;
        attackCounter -= dt;
    }
    // Once below 0 the counter stays there, so a strike that is blocked is tried again every
    // frame. With attackStamina 20, stamina 15 and regeneration of 5 per second, the attack comes
    // about a second late instead of costing a whole new wait.
    if (attackCounter < 0 && !damaged && !defending && !isAttacking && calculateNextAttack && crossbowStunTimer <= 0) {
        if (isDead) return true;
        // The on-screen condition keeps the enemy from striking out of the player's view.
        if (goblinStamina >= attackStamina && isOnscreen) Attacking();
    }
    // Starts the count again when the counter has been given a new positive value and no attack is
    // running.
    if (attackCounter > 0 && !isAttacking) calculateNextAttack = true;
    return false;
}

// Casts two rays towards the hero. The first looks only for sight blockers between the two, and
// any hit makes the enemy forget him completely. The second finds what is actually in front and
// sets the attack target from it.
void enemyController::Sight() {
    ::playerController* hero = playerController.get();
    if (!hero) return;
    // Raised above the feet so that low ground does not stop the ray. The direction runs between
    // the two root positions, so the ray keeps that same height above the line joining them.
    Vector3 origin = transform().position() + Vector3{0, 0.7f, 0};
    Vector3 d = hero->transform().position() - transform().position();
    engine::RaycastHit hit;
    // Limited to the distance to the hero, so a blocker behind him does not count. Trigger
    // colliders are included, which lets a sight blocker be a volume without physical contact.
    if (Physics::Raycast(origin, d, hit, d.magnitude(), sightBlockerMask, engine::QueryTriggerInteraction::Collide)) {
        hitableObject = Opponent = nullptr;
        player_in_range = playerFront = onplayer = false;
        return;
    }
    // When nothing is hit the method leaves the target and the flags as they were, so an enemy
    // that had noticed the hero does not forget him here.
    if (!Physics::Raycast(origin, d, hit, visibleDistance, ignoreLayer, engine::QueryTriggerInteraction::Ignore)) return;
    engine::SceneObject* seen = hit.collider ? &hit.collider->sceneObject() : nullptr;
    // An archer can target at its full sight range, a melee enemy only within its weapon's reach:
    // an additional distance of 0.5 gives 2.25.
    float reach = isArcher ? visibleDistance : additional_attack_distance + 1.75f;
    if (hit.distance < reach) hitableObject = Opponent = seen;
    else hitableObject = Opponent = nullptr;
    if (seen && seen->CompareTag("Player")) {
        playerFront = onplayer = true;
        if (hit.distance <= visibleDistance) player_in_range = true;
    } else {
        // onplayer is deliberately not cleared: an ally or object in the way ends the battle
        // stance but not the pursuit.
        player_in_range = false;
    }
}

// Only picks the target stance and restarts the blend timer; GroundedStep moves the animator value
// there gradually.
void enemyController::SetIdleType() {
    idle_type = player_in_range ? engine::Random::Range(2, 5) : 0;
    idle_type_timer = 1;
}

// Does not rotate the transform. It switches the flags and fires the Turn trigger, while
// FixedUpdate does the turning once onplayer is set. The direction set here lasts only until the
// next Update with a hero, which derives it from his position.
void enemyController::Flip() {
    playerFront = !playerFront;
    direction = -direction;
    if (engine::Animator* anim = goblinAnim.get()) anim->SetTrigger("Turn");
}

bool enemyController::IsOnCamera() const {
    engine::Camera* cam = engine::Camera::main();
    if (!cam) return false;
    Vector3 v = cam->WorldToViewportPoint(transform().position() + Vector3::up());
    // Viewport coordinates run from 0 to 1 across the screen. The z test is needed because a point
    // behind the camera can still land inside that range.
    return v.z > 0 && v.x >= 0 && v.x <= 1 && v.y >= 0 && v.y <= 1;
}

// ---------------------------------------------------------------- physics step

void enemyController::FixedUpdate() {
    ::playerController* hero = playerController.get();
    // 1.
    if (is_climbing || isDead || Dialogue_Manager::_conversation || !hero || hero->isUsingTool) return;
    float dt = Time::deltaTime();
    engine::Rigidbody* rb = goblinRB.get();
    engine::Animator* anim = goblinAnim.get();
    // 2. stun
    if (crossbowStunTimer > 0) {
        // A stunned enemy neither turns, follows its slot nor walks, and AttackCountdown also
        // waits for this timer to run out. A kinematic body is left alone because its movement
        // does not come from velocity.
        crossbowStunTimer -= dt;
        if (rb && !rb->isKinematic()) rb->setVelocity(Vector3::zero());
        isMoving = false;
        if (anim) {
            anim->SetBool("isMoving", false);
            anim->SetBool("isBackWalk", false);
        }
        return;
    }
    // 3. turning toward the hero
    if (onplayer && !hero->looping) {
        // The turn is limited to 5 radians per second: a step of 0.02 s turns about 5.7 degrees,
        // and a half turn takes roughly 0.63 s. While the hero rolls the enemy keeps its heading.
        Vector3 v = hero->transform().position() - transform().position();
        // At nearly the same position there is no direction to turn to, and the rest of this
        // physics step, slot following included, is skipped as well.
        if (v.sqrMagnitude() < 0.000001f) return;
        Vector3 fwd = transform().forward();
        Vector3 f = Vector3::RotateTowards(fwd, v.normalized(), 5 * dt, 0);
        // Facing straight away from him, the turn would go through the vertical and the flattening would
        // undo it every step: turn about the up axis instead.
        if (BehindOnTheLine(fwd, v)) f = Quaternion::AngleAxis(5 * dt * math::Rad2Deg, Vector3::up()) * fwd;
        // The height is dropped so the enemy stays upright when the hero is above or below. A
        // forward with no horizontal part would give LookRotation nothing to look along, so that
        // case is left out.
        if (f.x * f.x + f.z * f.z > 0.000001f) transform().setRotation(Quaternion::LookRotation({f.x, 0, f.z}));
    }
    // 4. a roll drops the slot
    if (TargetPosition && hero->looping) {
        // The body stays kinematic after this; the slot branch below makes it dynamic again once a
        // new slot is assigned and no attack is running.
        TargetPosition = nullptr;
        isAttacking = false;
        if (rb && isgrounded) rb->setIsKinematic(true);
        return;
    }
    if (engine::SceneObject* slot = TargetPosition.get()) {
        // 5. slot following
        if (!isAttacking) {
            if (rb) rb->setIsKinematic(false);
            // A standing enemy holds its place even with a slot, and the others wait until the
            // landing or the climb is over before they walk to theirs.
            if (!isStanding && islanded) {
                Vector3 p = transform().position();
                Vector3 s = slot->transform().position();
                // direction is 1 when the hero is on the smaller x side, so the extra reach moves
                // the enemy away from him: a slot at x 10 with 0.5 extra gives 10.5. Its own
                // height is kept, leaving y to gravity and the ground.
                Vector3 target{s.x + additional_attack_distance * direction, p.y, s.z};
                // followVelocity carries the speed from one step to the next, so it must persist
                // between calls; runSpeed caps the pace.
                transform().setPosition(Vector3::SmoothDamp(p, target, followVelocity, followSmoothTime, runSpeed, dt));
            }
            // Must run after the move and before latestTransformX is updated at the end, since it
            // compares the two; updating first would always read as standing still.
            CheckSpeedAndDirection();
        }
    } else {
        // 6.
        if (isArcher) ArcherWalking(dt);
        CheckSpeedAndDirection();
        Vector3 p = transform().position();
        // Slots may lie at another depth, so an enemy that has lost its slot is put back on the Z
        // 0 plane.
        if (p.z != 0) transform().setPosition({p.x, p.y, 0});
    }
    // 7.
    latestTransformX = transform().position().x;
}

// Lets an archer retreat while it is short of stamina and advance again when it has recovered. The
// animator's backward flag goes up at 15 stamina or less, even if the archer is standing or
// shooting, but movement waits until neither it nor an attack is going on.
void enemyController::ArcherWalking(float dt) {
    ::playerController* hero = playerController.get();
    engine::Rigidbody* rb = goblinRB.get();
    engine::Animator* anim = goblinAnim.get();
    if (hero->IsDead) return;
    if (goblinStamina <= 15) {
        isBackwalk = true;
        if (anim) anim->SetBool("isBackWalk", true);
    }
    if (isStanding || isShoting || isAttacking) return;
    // With attackStamina 30, a retreat begun at 15 goes on until stamina passes 30, so the archer
    // does not switch back and forth around one value. At 20 without isBackwalk set it stays where
    // it is. CheckSpeedAndDirection clears the flag when the archer hardly moves.
    if (isBackwalk && goblinStamina <= attackStamina) {
        if (rb) rb->setIsKinematic(false);
        Vector3 b = -transform().forward();
        if (playerDistance < hearRange) {
            Vector3 p = transform().position();
            // The goal is one unit behind and is set anew each step, so the distance covered
            // depends only on speed: runSpeed 4 gives 0.04 per step of 0.02 s, half the forward
            // pace.
            transform().setPosition(Vector3::MoveTowards(p, p + b, runSpeed * 0.5f * dt));
        }
    }
    if (goblinStamina > attackStamina) {
        if (rb) rb->setIsKinematic(false);
        Vector3 f = transform().forward();
        if (anim) anim->SetBool("isBackWalk", false);
        isBackwalk = false;
        Vector3 p = transform().position();
        engine::RaycastHit hit;
        // The archer advances only if the ray hits something more than 5 units ahead. No hit at
        // all also means no step, so it does not walk on when nothing is in front. Only x changes;
        // height and depth are kept.
        if (Physics::Raycast(p + Vector3{0, 0.4f, 0}, f, hit, math::Infinity, ignoreLayerbackwalk) && hit.distance > 5)
            transform().setPosition(Vector3::MoveTowards(p, {p.x + f.x, p.y, p.z}, runSpeed * dt));
    }
}

void enemyController::CheckSpeedAndDirection() {
    // During an attack or in the air the flags keep their last values, so small shifts in position
    // do not start a walk animation.
    if (isAttacking || !isgrounded) return;
    engine::Animator* anim = goblinAnim.get();
    float dx = transform().position().x - latestTransformX;
    // Movement of 0.005 or less per physics step counts as standing, which hides small corrections
    // by physics and smoothing. With a step of 0.02 s that is a speed of 0.25 units per second.
    if (math::Abs(dx) <= 0.005f) {
        isMoving = tryBackwalk = isBackwalk = false;
        if (anim) {
            anim->SetBool("isBackWalk", false);
            anim->SetBool("isMoving", false);
        }
    } else if (facingRight ? dx > 0 : dx < 0) {
        if (anim) anim->SetBool("isMoving", true);
        isMoving = true;
    } else {
        // Moving against the facing direction is a backward walk. AttackCountdown holds its count
        // while this is set.
        tryBackwalk = true;
        if (anim) anim->SetBool("isBackWalk", true);
    }
}

// ---------------------------------------------------------------- slots, landing

void enemyController::SetTargetPositon(Enemy_Position* slot) {
    // A null slot is a valid argument: it clears the target, and FixedUpdate then treats the enemy
    // as having no slot.
    engine::SceneObject* o = slot ? &slot->sceneObject() : nullptr;
    if (TargetPosition.get() != o) TargetPosition = o;
}

// Callers by name pass a plain Object, so both the slot component and the scene object that
// carries it are accepted. Null or anything else ends up as a null slot and clears the target.
void enemyController::SetTargetPositonByName(engine::Object* slot) {
    Enemy_Position* p = dynamic_cast<Enemy_Position*>(slot);
    if (!p)
        if (auto* o = dynamic_cast<engine::SceneObject*>(slot)) p = o->GetComponent<Enemy_Position>();
    SetTargetPositon(p);
}

// Sets the flag that SetIsLandedAfterOnGround would set after its wait, but does not ask for new
// slot positions.
void enemyController::LandingEnd() { islanded = true; }

void enemyController::OnCollisionEnter(const engine::Collision& collision) {
    engine::Transform& other = collision.transform();
    if (other.sceneObject().layer() == kGroundLayer) {
        // From now on the enemy is on the landed layer, not the one given in Start.
        sceneObject().setLayer(kLandedLayer);
        // A standing enemy becomes kinematic so that it cannot be pushed from its post; the others
        // stay dynamic and can walk.
        if (engine::Rigidbody* rb = goblinRB.get()) rb->setIsKinematic(isStanding);
        if (engine::Animator* anim = goblinAnim.get()) anim->SetBool("isGrounded", true);
        isgrounded = true;
        StartRoutine(SetIsLandedAfterOnGround());
    }
    // Recorded for every contact, the ground included, and before WeaponContact is called.
    hitweapontransform = &other.sceneObject();
    WeaponContact(collision);
}

void enemyController::OnCollisionStay(const engine::Collision& collision) { FootstepSurface(collision); }

engine::Routine enemyController::SetIsLandedAfterOnGround() {
    // Further ground contacts start this routine again, and an enemy that has already landed or
    // finished a climb leaves here at once, without asking for slots again.
    if (islanded) co_return;
    co_await engine::WaitForSeconds(1.2f);
    // The wait gives the landing time to play out. Slots are handed out just before islanded is
    // set, so the enemy can start towards its place straight away.
    if (Player_Enemy_Positions* slots = Enemy_Positions.get()) slots->UpdateEnemyPositions();
    islanded = true;
}

// ---------------------------------------------------------------- the table

void enemyController::Describe(engine::TypeTable<enemyController>& t) {
    using E = enemyController;
    // The strings are the outside names of the members and are independent of the C++ identifiers,
    // so a member can be renamed while its string stays. Keep the spelling exactly, including
    // SetTargetPositon and climingUpFinished. Some names differ only in case or slightly, such as
    // audioSource and audiosource, and refer to separate fields. A few messages lead to adapters
    // like DamageByName instead of the method of the same name.
    t.Field("isBoss", &E::isBoss)
        .Field("isStanding", &E::isStanding)
        .Field("randomSize", &E::randomSize)
        .Field("goblinHP", &E::goblinHP)
        .Field("runSpeed", &E::runSpeed)
        .Field("climb_speed", &E::climb_speed)
        .Field("HPBar", &E::HPBar)
        .Field("StaminaBar", &E::StaminaBar)
        .Field("Bars", &E::Bars)
        .Field("suppressBars", &E::suppressBars)
        .Field("attackDamage", &E::attackDamage)
        .Field("attackStamina", &E::attackStamina)
        .Field("XP", &E::XP)
        .Field("availabefromlevel", &E::availabefromlevel)
        .Field("isMoving", &E::isMoving)
        .Field("isAttacking", &E::isAttacking)
        .Field("calculateNextAttack", &E::calculateNextAttack)
        .Field("climbable", &E::climbable)
        .Field("hitweapontransform", &E::hitweapontransform)
        .Field("hearRange", &E::hearRange)
        .Field("visibleDistance", &E::visibleDistance)
        .Field("playerDistance", &E::playerDistance)
        .Field("attackTimeMin", &E::attackTimeMin)
        .Field("attackTimeMax", &E::attackTimeMax)
        .Field("SpawnFromThisLevel", &E::SpawnFromThisLevel)
        .Field("BloodEffect", &E::BloodEffect)
        .Field("_deathEffect", &E::_deathEffect)
        .Field("isArcher", &E::isArcher)
        .Field("Projectile", &E::Projectile)
        .Field("WeaponLeft", &E::WeaponLeft)
        .Field("killcamTargets", &E::killcamTargets)
        .Field("deathFromAnim", &E::deathFromAnim)
        .Field("turnFromAnim", &E::turnFromAnim)
        .Field("idle_type", &E::idle_type)
        .Field("idle_type_lerp", &E::idle_type_lerp)
        .Field("idle_type_timer", &E::idle_type_timer)
        .Field("battle_idle", &E::battle_idle)
        .Field("player_in_range", &E::player_in_range)
        .Field("LevelGenerator", &E::LevelGenerator)
        .Field("Enemy_Positions", &E::Enemy_Positions)
        .Field("isgrounded", &E::isgrounded)
        .Field("dissolve", &E::dissolve)
        .Field("StaminaRegeneration", &E::StaminaRegeneration)
        .Field("MaximumStamina", &E::MaximumStamina)
        .Field("dissolve_time", &E::dissolve_time)
        .Field("dissolve_speed", &E::dissolve_speed)
        .Field("anim_layer_time", &E::anim_layer_time)
        .Field("tryBackwalk", &E::tryBackwalk)
        .Field("isBackwalk", &E::isBackwalk)
        .Field("isBackWalk_anim", &E::isBackWalk_anim)
        .Field("DestroyAfterDeath", &E::DestroyAfterDeath)
        .Field("Opponent", &E::Opponent)
        .Field("sentryController", &E::sentryController)
        .Field("additional_attack_distance", &E::additional_attack_distance)
        .Field("blendanimlayer", &E::blendanimlayer)
        .Field("blenddirection", &E::blenddirection)
        .Field("isanimblending", &E::isanimblending)
        .Field("blendedlayerindex", &E::blendedlayerindex)
        .Field("EffectStoneHit", &E::EffectStoneHit)
        .Field("Effect_Position", &E::Effect_Position)
        .Field("islanded", &E::islanded)
        .Field("specialAttackDefended", &E::specialAttackDefended)
        .Field("heavyAttackAbility", &E::heavyAttackAbility)
        .Field("enemyMaterial", &E::enemyMaterial)
        .Field("Bip01", &E::Bip01)
        .Field("goblinStamina", &E::goblinStamina)
        .Field("onplayer", &E::onplayer)
        .Field("ignoreLayer", &E::ignoreLayer)
        .Field("ignoreLayerbackwalk", &E::ignoreLayerbackwalk)
        .Field("ignoreLayerclimb", &E::ignoreLayerclimb)
        .Field("sightBlockerMask", &E::sightBlockerMask)
        .Field("goblinStartHP", &E::goblinStartHP)
        .Field("goblinStartStamina", &E::goblinStartStamina)
        .Field("goblinAnim", &E::goblinAnim)
        .Field("HPBarScale", &E::HPBarScale)
        .Field("StaminaBarScale", &E::StaminaBarScale)
        .Field("damaged", &E::damaged)
        .Field("crossbowStunTimer", &E::crossbowStunTimer)
        .Field("facingRight", &E::facingRight)
        .Field("hitableObject", &E::hitableObject)
        .Field("key_chest", &E::key_chest)
        .Field("attackCounter", &E::attackCounter)
        .Field("turnRotation", &E::turnRotation)
        .Field("turnSpeed", &E::turnSpeed)
        .Field("damageTime", &E::damageTime)
        .Field("direction", &E::direction)
        .Field("startRotation", &E::startRotation)
        .Field("playerFront", &E::playerFront)
        .Field("latestTransformX", &E::latestTransformX)
        .Field("Player", &E::Player)
        .Field("is_climbing", &E::is_climbing)
        .Field("climbing_start_Y", &E::climbing_start_Y)
        .Field("climbing_end_Y", &E::climbing_end_Y)
        .Field("climb_timer_Y", &E::climb_timer_Y)
        .Field("climbing_start_Z", &E::climbing_start_Z)
        .Field("climbing_end_Z", &E::climbing_end_Z)
        .Field("climb_timer_Z", &E::climb_timer_Z)
        .Field("climingUpFinished", &E::climingUpFinished)
        .Field("skinnedMeshRenderer", &E::skinnedMeshRenderer)
        .Field("isVisible", &E::isVisible)
        .Field("isOnscreen", &E::isOnscreen)
        .Field("enemy_in_position", &E::enemy_in_position)
        .Field("TargetPosition", &E::TargetPosition)
        .Field("followSmoothTime", &E::followSmoothTime)
        .Field("followVelocity", &E::followVelocity)
        .Field("floatingPoint", &E::floatingPoint)
        .Field("isShoting", &E::isShoting)
        .Field("_questGiver", &E::_questGiver)
        .Field("defending", &E::defending)
        .Field("goblinCollider", &E::goblinCollider)
        .Field("goblinRB", &E::goblinRB)
        .Field("isDead", &E::isDead)
        .Field("playerController", &E::playerController)
        .Field("LootItems", &E::LootItems)
        .Field("ChanceToGiveLoot", &E::ChanceToGiveLoot)
        .Field("_camera", &E::_camera)
        .Field("SkinMeshRenderer", &E::SkinMeshRenderer)
        .Field("itemDatabase", &E::itemDatabase)
        .Field("AudioShootSound", &E::AudioShootSound)
        .Field("audioSource", &E::audioSource)
        .Field("diefromflyingweapon", &E::diefromflyingweapon)
        .Field("dieFromArrow", &E::dieFromArrow)
        .Field("arrowDirection", &E::arrowDirection)
        .Field("arrowSpeed", &E::arrowSpeed)
        .Field("Left_Toe", &E::Left_Toe)
        .Field("Right_Toe", &E::Right_Toe)
        .Field("Footstep_Effect", &E::Footstep_Effect)
        .Field("islandingended", &E::islandingended)
        .Field("hit_sound", &E::hit_sound)
        .Field("audiosource", &E::audiosource)
        .Field("deflector", &E::deflector);
    // What messages, animation events and other classes may call by name.
    t.Message("Damage", &E::DamageByName)
        .Message("Die", &E::Die)
        .Message("DefendStart", &E::DefendStart)
        .Message("SpecialAttackDefend", &E::SpecialAttackDefend)
        .Message("ApplyCrossbowStun", &E::ApplyCrossbowStun)
        .Message("SetTargetPositon", &E::SetTargetPositonByName)
        .Message("LandingEnd", &E::LandingEnd)
        .Message("ResetAttack", &E::ResetAttack)
        .Message("Attacking", &E::Attacking)
        .Message("Attack", &E::Attack)
        .Message("Shot", &E::Shot)
        .Message("Attack_End", &E::Attack_End)
        .Message("AttackEnd", &E::AttackEnd)
        .Message("ShotingEnd", &E::ShotingEnd)
        .Message("PlayerDefend", &E::PlayerDefend)
        .Message("DefendEnd", &E::DefendEnd)
        .Message("DefendLayerIn", &E::DefendLayerIn)
        .Message("DefendLayerOut", &E::DefendLayerOut)
        .Message("PainLayerIn", &E::PainLayerIn)
        .Message("PainLayerOut", &E::PainLayerOut)
        .Message("BlendAnimLayer", &E::BlendAnimLayerEvent)
        .Message("TurnOffAnim", &E::TurnOffAnim)
        .Message("IsGrounded", &E::IsGrounded)
        .Message("CameraShake", &E::CameraShake)
        .Message("StoneHit", &E::StoneHit)
        .Message("Left_Foot_Effect", &E::Left_Foot_Effect)
        .Message("Right_Foot_Effect", &E::Right_Foot_Effect)
        .Message("ThrowLoot", &E::ThrowLoot)
        .Message("AddDeathForce", &E::AddDeathForce)
        .Message("SetKinematic", &E::SetKinematic)
        .Message("Flip", &E::Flip)
        .Message("SetIdleType", &E::SetIdleType)
        .Message("Climbing_Check_Positions", &E::Climbing_Check_Positions)
        .Message("CheckSpeedAndDirection", &E::CheckSpeedAndDirection)
        .Message("SetStaminaBarSwordPoint", &E::SetStaminaBarSwordPoint)
        .Message("EnsureLevelGenerator", &E::EnsureLevelGenerator)
        .Message("AddToOnScreenEnemies", &E::AddToOnScreenEnemies)
        .Message("RemoveFromOnScreenEnemies", &E::RemoveFromOnScreenEnemies)
        .Message("AddToVisibleEnemies", &E::AddToVisibleEnemies)
        .Message("RemoveFromVisibleEnemies", &E::RemoveFromVisibleEnemies);
}
