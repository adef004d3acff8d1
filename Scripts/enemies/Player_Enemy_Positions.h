#pragma once
// The six melee slots around the hero, three a side: close-combat enemies are handed the nearest free
// ones, the slots travel with the hero (or the steered sentry), and near a ledge the outer slots of that
// side pull into a line. Also the radial push of the hero's stone hit.
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Math.h"
#include "engine/core/Reflection.h"

namespace engine {
class Material;
class Rigidbody;
}  // namespace engine

class Enemy_Position;
class Level_Generator;
class playerController;

class Player_Enemy_Positions : public engine::Behaviour {
public:
    static constexpr const char* TypeName = "Player_Enemy_Positions";
    template <class T> using Ref = engine::Ref<T>;
    using SceneObject = engine::SceneObject;
    using Vector3 = engine::Vector3;

    std::vector<Ref<Enemy_Position>> EnemyPositionsFront;  // the -x side; slot 0 takes the nearest
    std::vector<Ref<Enemy_Position>> EnemyPositionsBack;   // the +x side
    std::vector<Ref<SceneObject>> FrontEnemies;
    std::vector<Ref<SceneObject>> BackEnemies;
    Vector3 Front02LinePos;
    Vector3 Front03LinePos;
    Vector3 Front02OriginalPos;
    Vector3 Front03OriginalPos;
    Vector3 RayDirection;
    Vector3 frontRayOffset;
    int ignoreLayer = 0;
    bool frontisline = false;
    Vector3 Back02LinePos;
    Vector3 Back03LinePos;
    Vector3 Back02OriginalPos;
    Vector3 Back03OriginalPos;
    Vector3 backRayDirection;
    Vector3 backRayOffset;
    bool backisline = false;
    Ref<SceneObject> Kavri;
    Ref<SceneObject> DwarfSentry;
    int maxEnemiesPerSide = 3;
    Ref<Level_Generator> LevelGenerator;
    Ref<playerController> Player;
    bool PreviousPlayerDirection = false;
    float deadZoneRange = 2;
    std::vector<Ref<engine::Rigidbody>> EnemiesRB;
    Ref<engine::Material> mat_empty;
    Ref<engine::Material> mat_full;
    bool is_front_full = false;
    bool is_back_full = false;
    int PreviousCloseEnemyCount = 0;

    static constexpr float kDeadZone = 0.5f;
    static constexpr int kPerSide = 3;
    static constexpr float kLedgeDepth = 3;

    void UpdateEnemyPositions();
    void ForceHammerHit(float power, engine::Transform* center, float radius);
    void RemoveFromEnemyCircle(engine::Transform* enemy) { (void)enemy; }
    void SwitchFrontPositionsToLine();
    void SwitchFrontPositionsToOriginal();
    void SwitchBackPositionsToLine();
    void SwitchBackPositionsToOriginal();
    static void FillWithNulls(std::vector<Ref<SceneObject>>& list, int targetSize);
    void AssignEnemiesToPositions();
    void ColorEnemyPositions();
    void SetColor(Enemy_Position* slot, engine::Material* material);

    void Start() override;
    void Update() override;

    static void Describe(engine::TypeTable<Player_Enemy_Positions>& t);

private:
    void RemoveFromEnemyCircleByName(engine::Object* enemy) { (void)enemy; }
    void LedgeStep(const Vector3& origin, bool& inLine, bool front);
    void Side(std::vector<Ref<SceneObject>>& out, bool front, const Vector3& centre);
    std::vector<engine::Collider*> overlap_;  // scratch of the stone hit
};
