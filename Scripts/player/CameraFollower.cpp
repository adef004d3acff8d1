/*
 * Keeps the level camera on its subject by easing it a fraction of the remaining way in each
 * physics step. Awake sets the depth from the screen's shape and then measures the camera's offset
 * from the hero, which the follow, inventory, dialogue and boss framings add to their targets.
 * Update fades what stands between camera and hero, works out the shake and picks the subject;
 * FixedUpdate reads those results and moves and tilts the camera. Public flags choose the
 * framings, and _iscinematic stops both steps except for the fading.
 */
#include "Scripts/player/CameraFollower.h"

#include <cmath>
#include <cstdint>
#include <string>

#include "Scripts/app/GraphicsQuality.h"
#include "Scripts/player/ControlType.h"
#include "Scripts/player/ObjectFader.h"
#include "Scripts/player/playerController.h"
#include "Scripts/player/sentry_controller.h"
#include "engine/core/Application.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/loop/World.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/rendering/Camera.h"
#include "engine/rendering/RenderAssets.h"
#include "engine/rendering/RenderSettings.h"

using engine::Quaternion;
using engine::Vector3;

void CameraFollower::Describe(engine::TypeTable<CameraFollower>& t) {
    using C = CameraFollower;
    t.Field("PlayerTransform", &C::PlayerTransform)
        .Field("TargetTransform", &C::TargetTransform)
        .Field("Light", &C::Light)
        .Field("_offset", &C::_offset)
        .Field("smoothTime", &C::smoothTime)
        .Field("directionOffset", &C::directionOffset)
        .Field("OffsetVector", &C::OffsetVector)
        .Field("PlayerController", &C::PlayerController)
        .Field("camerashake", &C::camerashake)
        .Field("shaketimer", &C::shaketimer)
        .Field("ShakeVector", &C::ShakeVector)
        .Field("shakemultiply", &C::shakemultiply)
        .Field("inventoryopened", &C::inventoryopened)
        .Field("shopopened", &C::shopopened)
        .Field("dialoque", &C::dialoque)
        .Field("boss", &C::boss)
        .Field("InventoryVector", &C::InventoryVector)
        .Field("DialoqueVector", &C::DialoqueVector)
        .Field("ShopTransform", &C::ShopTransform)
        .Field("BossVector", &C::BossVector)
        .Field("onDwarfSentry", &C::onDwarfSentry)
        .Field("dwarfSentry", &C::dwarfSentry)
        .Field("_RenderTexture", &C::_RenderTexture)
        .Field("ReflectionResolution", &C::ReflectionResolution)
        .Field("Resolution", &C::Resolution)
        .Field("Z_distance", &C::Z_distance)
        .Field("_iscinematic", &C::_iscinematic)
        .Field("X_rotation", &C::X_rotation)
        .Field("_currentFader", &C::_currentFader)
        .Message("CameraShake", &C::CameraShake)
        .Message("FollowSentry", &C::FollowSentry)
        .Message("FollowKavri", &C::FollowKavri)
        .Message("RecalculateForAspect", &C::RecalculateForAspect)
        .Message("VisibleReflectionCamera", &C::VisibleReflectionCamera)
        .Message("GetInventoryPose", &C::GetInventoryPose)
        .Message("ReleseInventoryPose", &C::ReleseInventoryPose)
        .Message("GetShopPose", &C::GetShopPose)
        .Message("ReleaseShopPose", &C::ReleaseShopPose);
}

engine::Camera* CameraFollower::MainCamera() const {
    if (engine::Camera* main = engine::Camera::main()) return main;
    return GetComponent<engine::Camera>();  // while the scene is still being made it may not count as main yet
}

// A 16:9 view gives 1, a 4:3 view 0.75 and a 20:9 view 1.25. The result is above 0 even without a
// camera, so callers may divide by it.
float CameraFollower::AspectFactor() const {
    engine::Camera* cam = MainCamera();
    const float aspect = cam ? cam->aspect() : 16.f / 9.f;
    // A view with no width has no shape to fit: it is framed as 16:9.
    return std::isfinite(aspect) && aspect > 0 ? aspect * 9.f / 16.f : 1.f;
}

// ---------------------------------------------------------------- set-up

void CameraFollower::Awake() {
    GraphicsQuality::ApplyFromSave();
    dialoque = false;
    // Comes before _offset is measured, because ApplyDepth moves the camera in z and the offset
    // has to hold the new depth.
    ApplyDepth(AspectFactor());
    if (SceneObject* hero = PlayerTransform.get()) {
        _offset = transform().position() - hero->transform().position();
        PlayerController = hero->GetComponent<playerController>();
    } else {
        engine::Log::Error("CameraFollower on '" + sceneObject().name() + "': no PlayerTransform; the camera stays where it is",
                           this);
    }
    ShakeVector = Vector3();
    engine::Application::setScreenNeverSleeps(true);
    if (engine::Camera* cam = MainCamera()) cam->backgroundColor = engine::RenderSettings::fogColor();
    TargetTransform = PlayerTransform;
    ReflectionResolution = 1080;
    engine::RenderSettings::setFogStartDistance(std::fabs(transform().position().z));
}

void CameraFollower::RecalculateForAspect(float aspect) {
    // ApplyDepth divides by the factor, so zero, a negative, an infinity or NaN is turned away
    // before anything changes.
    if (!std::isfinite(aspect) || aspect <= 0) {
        engine::Log::Error("CameraFollower.RecalculateForAspect: the aspect must be a number above 0, got " +
                               std::to_string(aspect) + "; the depth stays",
                           this);
        return;
    }
    ApplyDepth(aspect * 9.f / 16.f);
}

// A narrower view steps back: k = 0.75 gives z = -20, k = 1 gives -15 and k = 1.25 gives -12.
// Z_distance is negative, so subtracting it moves the fog end further out. k must be above 0.
void CameraFollower::ApplyDepth(float k) {
    Z_distance = -15.f / k;
    engine::RenderSettings::setFogEndDistance(engine::RenderSettings::fogEndDistance() - Z_distance);
    Vector3 p = transform().position();
    transform().setPosition(Vector3(p.x, p.y, Z_distance));
}

void CameraFollower::Start() {
    if (SceneObject* shop = engine::FindObject("ShopCameraTransform")) ShopTransform = shop;
    if (SceneObject* sentry = engine::FindObject("Dwarf_Sentry")) dwarfSentry = sentry;
    if (engine::Camera* cam = MainCamera())
        Resolution = engine::Vector2(static_cast<float>(cam->pixelWidth()), static_cast<float>(cam->pixelHeight()));
    engine::RenderTexture* rt = _RenderTexture.get();
    if (!rt) return;
    const int64_t w = engine::math::RoundToInt(Resolution.x);
    const int64_t h = engine::math::RoundToInt(Resolution.y);
    // A screen with no pixels has no shape to follow: the texture keeps its size.
    if (w <= 0 || h <= 0) return;
    rt->Release();
    // The 64-bit w keeps the product from overflowing before the division. A 1920 by 1080 screen
    // with a basis of 1080 gives 960 by 540.
    rt->setWidth(static_cast<int>((ReflectionResolution * w / h) / 2));
    rt->setHeight(ReflectionResolution / 2);
}

// ---------------------------------------------------------------- operations

void CameraFollower::CameraShake(float strength) {
    // Strength sets both size and length: 0.8 lasts about 0.5 s and starts at up to 0.8 * 0.5 =
    // 0.4 units an axis. A new call replaces a running shake instead of adding to it.
    shakemultiply = strength;
    shaketimer = strength / 1.6f;
    camerashake = true;
}

// Searches again if the sentry was missing in Start, and follows the hero when there is still
// none.
void CameraFollower::FollowSentry() {
    if (!dwarfSentry)
        if (SceneObject* sentry = engine::FindObject("Dwarf_Sentry")) dwarfSentry = sentry;
    TargetTransform = dwarfSentry ? dwarfSentry : PlayerTransform;
}

void CameraFollower::FollowKavri() { TargetTransform = PlayerTransform; }

void CameraFollower::VisibleReflectionCamera(bool hide) { (void)hide; }

// ---------------------------------------------------------------- frame step

void CameraFollower::Update() {
    // Runs ahead of the cutscene check, so fading goes on during a cutscene, while a running shake
    // is frozen and resumes afterwards.
    Occluder();
    if (_iscinematic) return;

    if (camerashake) {
        const float r1 = engine::Random::Range(-1.f, 1.f);
        const float r2 = engine::Random::Range(-1.f, 1.f);
        // The time left scales the swing, so the shake dies down. The vector is cleared at the
        // end, or FixedUpdate would go on adding the last one in each step.
        ShakeVector = Vector3(r1, r2, 0) * shakemultiply * shaketimer;
        if (shaketimer > 0) {
            shaketimer -= engine::Time::deltaTime();
        } else {
            camerashake = false;
            ShakeVector = Vector3();
        }
    }

    // Chosen anew in each frame from onDwarfSentry, so a lone FollowSentry or FollowKavri call
    // holds only until this runs again.
    if (onDwarfSentry) FollowSentry();
    else TargetTransform = PlayerTransform;
}

void CameraFollower::Occluder() {
    SceneObject* hero = PlayerTransform.get();
    if (!hero) return;
    const Vector3 from = transform().position();
    const Vector3 toHero = hero->transform().position() - from;
    const float distance = toHero.magnitude();
    engine::RaycastHit hit;
    SceneObject* hitObject = nullptr;
    // The length is tested first because the direction is toHero / distance, which has no value
    // when the camera is right on the hero.
    if (distance > 0 && engine::Physics::Raycast(from, toHero / distance, hit, distance))
        hitObject = &hit.collider->sceneObject();

    if (hitObject && hitObject != hero) {
        ObjectFader* fader = hitObject->GetComponent<ObjectFader>();
        // A hit object without an ObjectFader gives null here, which releases the previous fader
        // too. StartFadeIn goes out once when the fader changes, while StartFadeOut is repeated in
        // each frame the view is blocked.
        if (fader != _currentFader.get()) {
            if (ObjectFader* previous = _currentFader.get()) previous->StartFadeIn();
            _currentFader = fader;
        }
        if (ObjectFader* current = _currentFader.get()) current->StartFadeOut();
    } else {
        if (ObjectFader* previous = _currentFader.get()) previous->StartFadeIn();
        _currentFader = nullptr;
    }
}

// ---------------------------------------------------------------- physics step

void CameraFollower::MoveToward(const Vector3& target, float t) {
    // With t = 0.1 a gap of 10 shrinks to 9, then to 8.1: the camera slows as it nears and cannot
    // overshoot while t is at most 1.
    const Vector3 p = transform().position();
    transform().setPosition(p + (target - p) * t);
}

void CameraFollower::Pitch(float t) {
    transform().setRotation(Quaternion::Lerp(transform().rotation(), Quaternion::Euler(X_rotation, 0, 0), t));
}

void CameraFollower::PlaceLight() {
    if (SceneObject* light = Light.get()) {
        const Vector3 p = transform().position();
        light->transform().setPosition(Vector3(p.x, p.y + 0.3f, -1));
    }
}

void CameraFollower::FixedUpdate() {
    if (_iscinematic) return;
    // Clamped so that a long step cannot overshoot: smoothTime 5 with 0.02 s gives 0.1, while 0.3
    // s would give 1.5 and is cut to 1.
    const float t = engine::math::Clamp01(smoothTime * engine::Time::deltaTime());
    const float k = AspectFactor();
    SceneObject* hero = PlayerTransform.get();

    if (!inventoryopened && !shopopened) {
        if (SceneObject* target = TargetTransform.get()) MoveToward(target->transform().position() + _offset + OffsetVector, t);
        transform().setPosition(transform().position() + ShakeVector);
        Pitch(t);
        PlaceLight();
    }
    if (inventoryopened) {
        // The hero even while the sentry is followed, and no shake.
        if (hero) MoveToward(hero->transform().position() + _offset + InventoryVector / k, t);
        Pitch(t);
        PlaceLight();
    }
    if (shopopened) {
        if (SceneObject* shop = ShopTransform.get()) {
            MoveToward(shop->transform().position(), t);
            transform().setRotation(Quaternion::Lerp(transform().rotation(), shop->transform().rotation(), t));
        }
    }
    // The dialogue and boss pulls come on top of the moves above, not instead of them, so the
    // camera settles between the targets. With the follow, t = 0.1 and both targets at rest, the
    // later one weighs about 0.53.
    if (dialoque) {
        if (hero) MoveToward(hero->transform().position() + _offset + DialoqueVector / k, t);
        Pitch(t);
    }
    if (boss) {
        SceneObject* subject = nullptr;
        if (playerController::controlType == ControlType::Player) subject = hero;
        else if (playerController::controlType == ControlType::Sentry) subject = dwarfSentry.get();
        if (subject) {
            MoveToward(subject->transform().position() + _offset + BossVector / k, t);
            Pitch(t);
        }
    }

    // The lead for the next step.
    bool right = false;
    // If neither the sentry nor the hero can be read, OffsetVector keeps its last value.
    bool known = false;
    if (onDwarfSentry)
        if (SceneObject* sentry = dwarfSentry.get())
            if (sentry_controller* s = sentry->GetComponent<sentry_controller>()) right = s->facingRight, known = true;
    if (!known)
        if (playerController* pc = PlayerController.get()) right = pc->facingRight, known = true;
    if (known) OffsetVector = Vector3(right ? directionOffset : -directionOffset, 0, 0);
}
