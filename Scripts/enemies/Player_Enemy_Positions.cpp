/*
 * Shares the close-combat enemies out over the slots on the hero's two sides. Update first moves
 * this object to the hero or the steered sentry, then shares out again if the number of close
 * enemies or the hero's facing has changed, and last probes the ground on both sides. A share-out
 * collects and sorts the candidates per side, pads the lists, hands enemies to slots and recolours
 * the slots. Over a drop, the outer slots of that side move to a line layout and return once there
 * is ground. ForceHammerHit stands apart and only pushes bodies.
 */
#include "Scripts/enemies/Player_Enemy_Positions.h"

#include "Scripts/enemies/Enemy_Position.h"
#include "Scripts/enemies/enemyController.h"
#include "Scripts/player/CameraFollower.h"
#include "Scripts/player/playerController.h"
#include "Scripts/world/Level_Generator.h"
#include "engine/loop/World.h"
#include "engine/physics/Physics.h"
#include "engine/rendering/Camera.h"
#include "engine/rendering/Rendering.h"

using engine::Physics;
namespace math = engine::math;

namespace {
// Turns layer numbers into a mask, one bit each: Bits({4, 13}) is 16 + 8192 = 8208. The shifting
// is done unsigned so that layer 31 is valid too.
constexpr int Bits(std::initializer_list<int> layers) {
    unsigned m = 0;
    for (int l : layers) m |= 1u << l;
    return static_cast<int>(m);
}
constexpr int kLedgeRaySkips = Bits({4, 13, 14, 15, 17, 18, 20});
constexpr int kUnpushedLayer = 20;

// Gives null for an index past the end as well as for an unset reference, so callers cope with
// short or partly filled lists.
Enemy_Position* At(const std::vector<engine::Ref<Enemy_Position>>& list, size_t i) {
    return i < list.size() ? list[i].get() : nullptr;
}
void SetLocal(Enemy_Position* slot, const engine::Vector3& p) {
    if (slot) slot->transform().setLocalPosition(p);
}
}  // namespace

// The home places have to be read before the first Update, because a ledge found there overwrites
// the local positions of slots 1 and 2. The switching methods leave slot 0 where it is.
void Player_Enemy_Positions::Start() {
    // 1. the home places of the outer slots
    if (Enemy_Position* s = At(EnemyPositionsFront, 1)) Front02OriginalPos = s->transform().localPosition();
    if (Enemy_Position* s = At(EnemyPositionsFront, 2)) Front03OriginalPos = s->transform().localPosition();
    if (Enemy_Position* s = At(EnemyPositionsBack, 1)) Back02OriginalPos = s->transform().localPosition();
    if (Enemy_Position* s = At(EnemyPositionsBack, 2)) Back03OriginalPos = s->transform().localPosition();
    // 2.
    ignoreLayer = ~(ignoreLayer | kLedgeRaySkips);
    // 3.
    RayDirection = -transform().up();
    // False means the slots stand at their home places, which matches the state just recorded.
    frontisline = backisline = false;
    // 4.
    engine::SceneObject* hero = engine::FindObject("Player");
    playerController* pc = hero ? hero->GetComponent<playerController>() : nullptr;
    Kavri = pc ? &pc->sceneObject() : nullptr;
    DwarfSentry = engine::FindObject("Dwarf_Sentry");
    engine::SceneObject* gen = engine::FindObject("Level_Generator");
    LevelGenerator = gen ? gen->GetComponent<Level_Generator>() : nullptr;
    Player = pc;
    // Taken from the hero now, so the first Update does not see a turn that never happened.
    PreviousPlayerDirection = pc ? pc->facingRight : false;
}

void Player_Enemy_Positions::Update() {
    // 1.
    playerController* pc = Player.get();
    engine::SceneObject* hero = Kavri.get();
    // Nothing is followed or shared out until the hero, his controller and the generator have all
    // been found.
    if (!hero || !pc || !LevelGenerator) return;
    // 2. follow the hero, or the sentry while it is steered
    engine::Camera* cam = engine::Camera::main();
    CameraFollower* follower = cam ? cam->GetComponent<CameraFollower>() : nullptr;
    if (follower && follower->onDwarfSentry) {
        // The sentry may not have existed at the start, so it is looked up again while missing. If
        // there is still none, the hero is followed instead.
        if (!DwarfSentry) DwarfSentry = engine::FindObject("Dwarf_Sentry");
        engine::SceneObject* sentry = DwarfSentry.get();
        transform().setPosition((sentry ? sentry : hero)->transform().position());
    } else {
        transform().setPosition(hero->transform().position());
    }
    // 3.
    int count = static_cast<int>(Level_Generator::CloseCombatEnemies.size());
    // Only a change in the count is looked at here. The remembered count is updated after the
    // share-out, so each change causes one.
    if (count != PreviousCloseEnemyCount) {
        UpdateEnemyPositions();
        PreviousCloseEnemyCount = count;
    }
    if (pc->facingRight != PreviousPlayerDirection) {
        UpdateEnemyPositions();
        PreviousPlayerDirection = pc->facingRight;
    }
    // 4.
    Vector3 p = transform().position();
    // With this object at (5, 0, 0) the front ray starts at (4, 1, -1) and the back ray at (6, 1,
    // -1). They are recomputed after the move above, so the probes use this frame's position.
    frontRayOffset = p + Vector3{-1, 1, -1};
    backRayOffset = p + Vector3{1, 1, -1};
    // 5., 6.
    LedgeStep(frontRayOffset, frontisline, true);
    LedgeStep(backRayOffset, backisline, false);
}

void Player_Enemy_Positions::LedgeStep(const Vector3& origin, bool& inLine, bool front) {
    engine::RaycastHit hit;
    // Despite its name, ignoreLayer now holds the layers the ray can hit: Start added the skipped
    // ones and inverted the mask.
    bool found = Physics::Raycast(origin, RayDirection, hit, math::Infinity, ignoreLayer);
    // No hit at all counts as a drop. A distance of exactly kLedgeDepth matches neither branch and
    // keeps the current layout.
    if (!found || hit.distance > kLedgeDepth) {
        // The flag limits the switch to the moment of change, so slot positions are not rewritten
        // every frame over a drop.
        if (!inLine) {
            inLine = true;
            if (front) SwitchFrontPositionsToLine();
            else SwitchBackPositionsToLine();
        }
    } else if (hit.distance < kLedgeDepth) {
        if (inLine) {
            if (front) SwitchFrontPositionsToOriginal();
            else SwitchBackPositionsToOriginal();
        }
        inLine = false;
    }
}

void Player_Enemy_Positions::SwitchFrontPositionsToLine() {
    SetLocal(At(EnemyPositionsFront, 1), Front02LinePos);
    SetLocal(At(EnemyPositionsFront, 2), Front03LinePos);
}
void Player_Enemy_Positions::SwitchFrontPositionsToOriginal() {
    SetLocal(At(EnemyPositionsFront, 1), Front02OriginalPos);
    SetLocal(At(EnemyPositionsFront, 2), Front03OriginalPos);
}
void Player_Enemy_Positions::SwitchBackPositionsToLine() {
    SetLocal(At(EnemyPositionsBack, 1), Back02LinePos);
    SetLocal(At(EnemyPositionsBack, 2), Back03LinePos);
}
void Player_Enemy_Positions::SwitchBackPositionsToOriginal() {
    SetLocal(At(EnemyPositionsBack, 1), Back02OriginalPos);
    SetLocal(At(EnemyPositionsBack, 2), Back03OriginalPos);
}

// Only lengthens the list; an index then stands for the same slot whether or not an enemy was
// found for it.
void Player_Enemy_Positions::FillWithNulls(std::vector<Ref<SceneObject>>& list, int targetSize) {
    while (static_cast<int>(list.size()) < targetSize) list.push_back(nullptr);
}

// One side's candidates, nearest first (equal distances keep registry order), at most three.
void Player_Enemy_Positions::Side(std::vector<Ref<SceneObject>>& out, bool front, const Vector3& centre) {
    // Registry entries may refer to objects that are gone; they are skipped here, which lets the
    // sort below use its references without a test.
    for (const auto& e : Level_Generator::CloseCombatEnemies) {
        SceneObject* o = e.get();
        if (!o) continue;
        float x = o->transform().position().x;
        // Front is the side of lower world x, whichever way the hero faces. Enemies within
        // kDeadZone of the centre belong to neither side and get no slot in this share-out.
        if (front ? x < centre.x - kDeadZone : x > centre.x + kDeadZone) out.push_back(o);
    }
    auto dist = [&](const Ref<SceneObject>& r) { return Vector3::Distance(r->transform().position(), centre); };
    // The strict comparison keeps equal distances in order. Distances 4, 2, 3, 1 become 1, 2, 3,
    // 4, and the cut below drops the 4.
    for (size_t i = 1; i < out.size(); ++i)  // insertion sort: stable, and no buffer
        for (size_t j = i; j > 0 && dist(out[j]) < dist(out[j - 1]); --j) std::swap(out[j], out[j - 1]);
    if (out.size() > static_cast<size_t>(kPerSide)) out.resize(kPerSide);
}

void Player_Enemy_Positions::UpdateEnemyPositions() {
    // Side appends to its list, so both must be emptied first or enemies from the last share-out
    // would remain.
    FrontEnemies.clear();
    BackEnemies.clear();
    Vector3 centre = transform().position();
    Side(FrontEnemies, true, centre);
    Side(BackEnemies, false, centre);
    FillWithNulls(FrontEnemies, kPerSide);
    FillWithNulls(BackEnemies, kPerSide);
    // Must run before the colouring, which reads the enemy stored in each slot.
    AssignEnemiesToPositions();
    ColorEnemyPositions();
}

void Player_Enemy_Positions::AssignEnemiesToPositions() {
    // All slots are emptied before any is filled, so one without a candidate this time does not
    // keep its former enemy.
    for (auto* list : {&EnemyPositionsFront, &EnemyPositionsBack})
        for (auto& slot : *list)
            if (slot) slot->enemy = nullptr;
    auto assign = [](std::vector<Ref<Enemy_Position>>& slots, std::vector<Ref<SceneObject>>& enemies) {
        for (size_t i = 0; i < slots.size() && i < enemies.size(); ++i) {
            Enemy_Position* slot = slots[i].get();
            SceneObject* o = enemies[i].get();
            enemyController* ec = o ? o->GetComponent<enemyController>() : nullptr;
            // Pairs go strictly by index: if the second candidate has no enemyController, slot 1
            // stays empty and the third still goes to slot 2.
            if (!slot || !ec) continue;
            slot->enemy = ec;
            // The link runs both ways: the slot knows its enemy and the enemy learns its slot.
            // Enemies left without a slot are not told anything here.
            ec->SetTargetPositon(slot);
        }
    };
    assign(EnemyPositionsFront, FrontEnemies);
    assign(EnemyPositionsBack, BackEnemies);
}

void Player_Enemy_Positions::ColorEnemyPositions() {
    for (auto* list : {&EnemyPositionsFront, &EnemyPositionsBack})
        for (auto& slot : *list)
            if (Enemy_Position* s = slot.get()) SetColor(s, s->enemy ? mat_full.get() : mat_empty.get());
}

void Player_Enemy_Positions::SetColor(Enemy_Position* slot, engine::Material* material) {
    if (!slot) return;
    // Setting the one it has changes nothing, and would cost the renderer a new list every share-out.
    engine::Renderer* r = slot->GetComponentInChildren<engine::Renderer>(true);
    if (r && r->sharedMaterial() != material) r->setSharedMaterial(material);
}

void Player_Enemy_Positions::ForceHammerHit(float power, engine::Transform* center, float radius) {
    if (!center) return;
    Vector3 c = center->position();
    // The member buffer is reused between calls, so results from the previous one have to be
    // cleared.
    overlap_.clear();
    Physics::world().OverlapSphereAll(c, radius, Physics::AllLayers, engine::QueryTriggerInteraction::UseGlobal, overlap_);
    for (engine::Collider* col : overlap_) {
        engine::Rigidbody* rb = col->attachedRigidbody();
        // Colliders without a rigidbody, such as fixed scenery, cannot be pushed. The layer tested
        // is that of the body's object, which can differ from the collider's own.
        if (!rb || rb->sceneObject().layer() == kUnpushedLayer) continue;
        rb->AddExplosionForce(power, c, radius, 3);
    }
}

// The message RemoveFromEnemyCircle is bound to a method with another name,
// RemoveFromEnemyCircleByName; callers by message use the shorter one.
void Player_Enemy_Positions::Describe(engine::TypeTable<Player_Enemy_Positions>& t) {
    using P = Player_Enemy_Positions;
    t.Field("EnemyPositionsFront", &P::EnemyPositionsFront)
        .Field("EnemyPositionsBack", &P::EnemyPositionsBack)
        .Field("FrontEnemies", &P::FrontEnemies)
        .Field("BackEnemies", &P::BackEnemies)
        .Field("Front02LinePos", &P::Front02LinePos)
        .Field("Front03LinePos", &P::Front03LinePos)
        .Field("Front02OriginalPos", &P::Front02OriginalPos)
        .Field("Front03OriginalPos", &P::Front03OriginalPos)
        .Field("RayDirection", &P::RayDirection)
        .Field("frontRayOffset", &P::frontRayOffset)
        .Field("ignoreLayer", &P::ignoreLayer)
        .Field("frontisline", &P::frontisline)
        .Field("Back02LinePos", &P::Back02LinePos)
        .Field("Back03LinePos", &P::Back03LinePos)
        .Field("Back02OriginalPos", &P::Back02OriginalPos)
        .Field("Back03OriginalPos", &P::Back03OriginalPos)
        .Field("backRayDirection", &P::backRayDirection)
        .Field("backRayOffset", &P::backRayOffset)
        .Field("backisline", &P::backisline)
        .Field("Kavri", &P::Kavri)
        .Field("DwarfSentry", &P::DwarfSentry)
        .Field("maxEnemiesPerSide", &P::maxEnemiesPerSide)
        .Field("LevelGenerator", &P::LevelGenerator)
        .Field("Player", &P::Player)
        .Field("PreviousPlayerDirection", &P::PreviousPlayerDirection)
        .Field("deadZoneRange", &P::deadZoneRange)
        .Field("EnemiesRB", &P::EnemiesRB)
        .Field("mat_empty", &P::mat_empty)
        .Field("mat_full", &P::mat_full)
        .Field("is_front_full", &P::is_front_full)
        .Field("is_back_full", &P::is_back_full)
        .Field("PreviousCloseEnemyCount", &P::PreviousCloseEnemyCount)
        .Message("UpdateEnemyPositions", &P::UpdateEnemyPositions)
        .Message("RemoveFromEnemyCircle", &P::RemoveFromEnemyCircleByName);
}
