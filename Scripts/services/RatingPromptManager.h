#pragma once
// The persistent service object that decides when to ask the player for a rating: in the Throne Room and
// the main menu, a few seconds after the scene has loaded.
#include "engine/core/Behaviour.h"
#include "engine/core/Event.h"
#include "engine/core/Reflection.h"
#include "engine/loop/Runtime.h"

class RatingPromptManager : public engine::Behaviour {
public:
    static constexpr const char* TypeName = "RatingPromptManager";
    static constexpr const char* PanelResourcePath = "Rating_Panel";
    static constexpr const char* MainMenuCanvasName = "Canvas_Main_Menu";
    static constexpr const char* GameplayCanvasName = "Canvas";
    static constexpr int ThroneRoomSceneIndex = 2;
    static constexpr int MainMenuSceneIndex = 5;
    static constexpr int MinQuestIndex = 10;
    static constexpr double RetryIntervalHours = 24.0;
    static constexpr float ShowDelay = 3.0f;  // seconds of real time

    static void Describe(engine::TypeTable<RatingPromptManager>&) {}

    // Start-up hook after the first scene's objects exist: creates the persistent "RatingPromptManager"
    // unless one exists, and handles the active scene as just loaded.
    static void Bootstrap();
    static RatingPromptManager* instance() { return _instance.get(); }

    // Scene loads that replace the scene: the pending prompt is dropped; scenes 2 and 5 start a new one.
    void OnSceneLoaded(engine::SceneInfo scene, bool additive);
    bool hasPendingPrompt() const { return _prompt.running(); }

    // Developer reset from the options panel: the record forgets the rating, and in the menu or the Throne
    // Room the delayed prompt starts again.
    static void ResetForTesting();

    static void ResetStatics();

protected:
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    engine::Routine TryShow(int sceneIndex);

    inline static engine::Ref<RatingPromptManager> _instance;
    engine::RoutineHandle _prompt;
    engine::Runtime* subscribedTo_ = nullptr;
    engine::Event<engine::SceneInfo, bool>::Token sceneLoadedToken_ = 0;
};
