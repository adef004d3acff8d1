#pragma once
// The gameplay camera on the main camera of every level: depth by the screen's aspect, the follow with a
// lead toward the facing side, the shake, the inventory, shop, dialogue and boss framings, the occluder
// between camera and hero, the light beside the camera and the size of the water-reflection texture.
// The framings run in the physics step; the occluder, the shake and the subject in the frame step.
#include <cstdint>

#include "engine/core/Behaviour.h"
#include "engine/core/Math.h"
#include "engine/core/Reflection.h"

namespace engine {
class Camera;
class RenderTexture;
}  // namespace engine

class ObjectFader;
class playerController;

class CameraFollower : public engine::Behaviour {
public:
    static constexpr const char* TypeName = "CameraFollower";
    template <class T> using Ref = engine::Ref<T>;
    using SceneObject = engine::SceneObject;
    using Vector3 = engine::Vector3;

    // ---- fields, in declaration order ----
    Ref<SceneObject> PlayerTransform;
    Ref<SceneObject> TargetTransform;  // the follow subject: the hero, or the sentry while it is steered
    Ref<SceneObject> Light;            // kept beside the camera; may be empty
    Vector3 _offset;                   // camera minus hero, taken at creation once the depth is set
    float smoothTime = 5;              // interpolation rate per second
    float directionOffset = 0;
    Vector3 OffsetVector;              // the lead: (+-directionOffset, 0, 0)
    Ref<playerController> PlayerController;
    bool camerashake = false;
    float shaketimer = 0;
    Vector3 ShakeVector;               // z stays 0
    float shakemultiply = 0;
    bool inventoryopened = false;
    bool shopopened = false;
    bool dialoque = false;             // a dialogue runs
    bool boss = false;                 // a boss is in close combat
    Vector3 InventoryVector;           // framing offsets as they apply on a 16:9 screen
    Vector3 DialoqueVector;
    Ref<SceneObject> ShopTransform;
    Vector3 BossVector;
    bool onDwarfSentry = false;        // the sentry is steered
    Ref<SceneObject> dwarfSentry;
    Ref<engine::RenderTexture> _RenderTexture;
    int32_t ReflectionResolution = 1080;  // height basis of the reflection texture
    engine::Vector2 Resolution;        // the main camera's pixels, taken on the first frame
    float Z_distance = 0;
    bool _iscinematic = false;         // a cutscene owns the camera
    float X_rotation = 0;              // pitch, degrees
    Ref<ObjectFader> _currentFader;

    void CameraShake(float strength);
    void FollowSentry();
    void FollowKavri();
    void RecalculateForAspect(float aspect);
    void VisibleReflectionCamera(bool hide);

    // Sent by name by the HUD.
    void GetInventoryPose() { inventoryopened = true; }
    void ReleseInventoryPose() { inventoryopened = false; }
    void GetShopPose() { shopopened = true; }
    void ReleaseShopPose() { shopopened = false; }

    static void Describe(engine::TypeTable<CameraFollower>& t);

    void Awake() override;
    void Start() override;
    void Update() override;
    void FixedUpdate() override;

private:
    engine::Camera* MainCamera() const;
    // Width over height by 16:9; framing offsets are divided by it.
    float AspectFactor() const;
    // Depth, fog end and camera z for a factor k.
    void ApplyDepth(float k);
    void Occluder();
    void MoveToward(const Vector3& target, float t);
    void Pitch(float t);
    void PlaceLight();
};
