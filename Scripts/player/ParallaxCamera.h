#pragma once
// A small parallax sway for a camera: with a gyroscope it drifts with the device's rotation rate inside a
// bounded square, without one it leans toward the pointer around its start pose; it may spring back.
// Every frame it raises OnMove with the camera's movement.
#include "engine/core/Behaviour.h"
#include "engine/core/Event.h"
#include "engine/core/Math.h"
#include "engine/core/Reflection.h"
#include "engine/input/InputState.h"

class ParallaxCamera : public engine::Behaviour {
public:
    static constexpr const char* TypeName = "ParallaxCamera";
    using Vector3 = engine::Vector3;

    // ---- fields, in declaration order ----
    static inline bool DisableParallax = false;  // switches every instance off
    engine::Ref<engine::SceneObject> m_cam;
    Vector3 startPosition;
    engine::Quaternion startRotation;
    engine::Input::Gyroscope gyro;
    Vector3 currentPosition;
    Vector3 previousPosition;
    bool gyroEnabled = false;
    bool AutoReposition = false;
    static inline engine::Event<engine::Vector2> OnMove;  // previous minus current position, x and y
    float Multiplier = 0;

    // The camera moved: the main camera unless set.
    engine::SceneObject* cam();
    engine::Rect screenRect() const;

    void RecachePosition();

    // A new run starts switched on, with the one empty handler the event always has.
    static void ResetStatics();

    static void Describe(engine::TypeTable<ParallaxCamera>& t) {
        t.Field("m_cam", &ParallaxCamera::m_cam)
            .Field("startPosition", &ParallaxCamera::startPosition)
            .Field("startRotation", &ParallaxCamera::startRotation)
            .Field("currentPosition", &ParallaxCamera::currentPosition)
            .Field("previousPosition", &ParallaxCamera::previousPosition)
            .Field("gyroEnabled", &ParallaxCamera::gyroEnabled)
            .Field("AutoReposition", &ParallaxCamera::AutoReposition)
            .Field("Multiplier", &ParallaxCamera::Multiplier)
            .Message("RecachePosition", &ParallaxCamera::RecachePosition);
    }

    void OnEnable() override;
    void Start() override;
    void Update() override;
    void OnDisable() override;

private:
    void SwitchGyroOn();
};
