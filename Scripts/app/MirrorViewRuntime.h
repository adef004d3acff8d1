/*
 * Polls the active scene on each update and also listens for scene loads, feeding both into the
 * suppression, while a countdown paces the UI rescans.
 */
#pragma once
// Follows scene changes for the left-handed mode and rescans the UI for new canvases' content.
#include "engine/core/Behaviour.h"
#include "engine/core/Event.h"
#include "engine/loop/Runtime.h"

class MirrorViewRuntime : public engine::Behaviour {
public:
    static constexpr const char* TypeName = "MirrorViewRuntime";
    static constexpr float RescanInterval = 0.5f;

    static void Describe(engine::TypeTable<MirrorViewRuntime>&) {}

    float rescanTimer() const { return _rescanTimer; }
    int lastSceneHandle() const { return _lastSceneHandle; }

    void OnSceneLoaded(const engine::SceneInfo& scene, bool additive);

    void OnEnable() override;
    void OnDisable() override;
    void Update() override;

private:
    // Starts at zero, so the first mirrored update rescans at once.
    float _rescanTimer = 0;
    int _lastSceneHandle = 0;

    // Doubles as the subscribed flag that OnEnable and OnDisable test.
    engine::Runtime* subscribedTo_ = nullptr;
    engine::Event<engine::SceneInfo, bool>::Token sceneToken_ = 0;
};
