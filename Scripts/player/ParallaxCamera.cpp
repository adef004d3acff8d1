/*
 * Moves a camera from the gyroscope or the pointer and reports how far it went. Both branches work
 * on currentPosition, while the start pose taken by RecachePosition is the centre for the pointer
 * lean and the spring back. Update's order matters: input first, then the spring, then OnMove, and
 * previousPosition last.
 */
#include "Scripts/player/ParallaxCamera.h"

#include <cmath>

#include "engine/core/Time.h"
#include "engine/rendering/Camera.h"
#include "engine/rendering/Screen.h"

void ParallaxCamera::ResetStatics() {
    DisableParallax = false;
    OnMove.Clear();
    OnMove.Add([](engine::Vector2) {});
}

engine::SceneObject* ParallaxCamera::cam() {
    // Looks for the main camera until one is found, then keeps it; callers must handle null.
    if (!m_cam)
        if (engine::Camera* main = engine::Camera::main()) m_cam = &main->sceneObject();
    return m_cam.get();
}

engine::Rect ParallaxCamera::screenRect() const {
    return engine::Rect(0, 0, static_cast<float>(engine::Screen::width()), static_cast<float>(engine::Screen::height()));
}

void ParallaxCamera::RecachePosition() {
    // Call this after placing the camera elsewhere: Update writes its own currentPosition back and
    // would undo the move.
    if (engine::SceneObject* c = cam()) {
        currentPosition = startPosition = c->transform().position();
        startRotation = c->transform().rotation();
    }
}

void ParallaxCamera::SwitchGyroOn() {
    if (engine::Input::Gyroscope::supported() && !DisableParallax) {
        gyro.setEnabled(true);
        gyroEnabled = true;
    }
}

void ParallaxCamera::OnEnable() { SwitchGyroOn(); }

void ParallaxCamera::Start() {
    SwitchGyroOn();
    RecachePosition();
}

void ParallaxCamera::OnDisable() {
    if (gyroEnabled) gyro.setEnabled(false);
}

void ParallaxCamera::Update() {
    if (DisableParallax) return;
    engine::SceneObject* c = cam();
    // Leaving here, or above when disabled, raises no OnMove that frame.
    if (!c) return;
    const float dt = engine::Time::deltaTime();

    if (gyroEnabled) {
        const Vector3 r = gyro.rotationRateUnbiased();
        const Vector3 p = currentPosition;
        // Turning about y moves the camera in x, and about x in y.
        engine::Vector2 a(0.05f * r.y, 0.05f * r.x);
        // A step away from the middle is damped by how far out it already is.
        if (a.x < 0 && p.x < 0) a.x *= 1 - std::fabs(p.x);
        // At p.x 0.4 a step of 0.05 shrinks to 0.05 * 0.6 = 0.03.
        if (a.x > 0 && p.x > 0) a.x *= 1 - std::fabs(p.x);
        // a.y is subtracted below, so a positive one leads outward when p.y is negative; hence the
        // opposite signs to x.
        if (a.y > 0 && p.y < 0) a.y *= 1 - std::fabs(p.y);
        if (a.y < 0 && p.y > 0) a.y *= 1 - std::fabs(p.y);
        const float nx = engine::math::Clamp(p.x + a.x, -0.5f, 0.5f);
        const float ny = engine::math::Clamp(p.y - a.y, -0.5f, 0.5f);
        currentPosition = Vector3(nx * Multiplier, ny * Multiplier, p.z * Multiplier);
        c->transform().setPosition(currentPosition);
    } else {
        const Vector3 pointer = engine::Input::mousePosition();
        const float w = static_cast<float>(engine::Screen::width());
        const float h = static_cast<float>(engine::Screen::height());
        // With the pointer outside the window the camera stays where it is.
        if (pointer.x >= 0 && pointer.x < w && pointer.y >= 0 && pointer.y < h) {
            const Vector3 lean =
                startRotation * Vector3((pointer.x / w - 0.5f) * Multiplier, (pointer.y / h - 0.5f) * Multiplier, 0);
            // Closes 3 * dt of the gap, 6% in a 0.02 s frame, and never more than all of it.
            currentPosition = currentPosition + (startPosition + lean - currentPosition) * engine::math::Clamp01(3 * dt);
            c->transform().setPosition(currentPosition);
        }
    }

    if (AutoReposition) currentPosition = currentPosition + (startPosition - currentPosition) * engine::math::Clamp01(dt);

    OnMove.Raise(engine::Vector2(previousPosition.x - currentPosition.x, previousPosition.y - currentPosition.y));
    previousPosition = currentPosition;
}
