/*
 * Keeps one persistent object that starts a delayed coroutine when a suitable scene loads.
 * Bootstrap creates the object, OnEnable subscribes it to the runtime's scene-loaded event, and
 * OnSceneLoaded replaces the coroutine held in _prompt. TryShow waits for the saved progress and
 * then for the delay. OnDisable and OnDestroy undo the subscription and the shared instance
 * reference.
 */
#include "Scripts/services/RatingPromptManager.h"

#include "Scripts/app/GameProgressHandler.h"
#include "engine/core/Time.h"
#include "engine/loop/World.h"

void RatingPromptManager::ResetStatics() { _instance = nullptr; }

void RatingPromptManager::Bootstrap() {
    if (_instance) return;
    engine::SceneObject* go = engine::CreateObject("RatingPromptManager");
    engine::DontDestroyOnLoad(*go);
    RatingPromptManager* manager = go->AddComponent<RatingPromptManager>();
    _instance = manager;
    // The first scene is already loaded by now, so its event would not reach the new subscription.
    manager->OnSceneLoaded(engine::Runtime::current().activeScene(), false);
}

void RatingPromptManager::OnEnable() {
    engine::Runtime& rt = engine::Runtime::current();
    // Only one token is kept; subscribing twice would overwrite it and leave the first handler
    // impossible to remove.
    if (subscribedTo_ == &rt) return;
    engine::Ref<RatingPromptManager> self(this);
    sceneLoadedToken_ = rt.sceneLoaded.Add([self](engine::SceneInfo scene, bool additive) {
        if (RatingPromptManager* m = self.get()) m->OnSceneLoaded(scene, additive);
    });
    subscribedTo_ = &rt;
}

void RatingPromptManager::OnDisable() {
    if (subscribedTo_) subscribedTo_->sceneLoaded.Remove(sceneLoadedToken_);
    subscribedTo_ = nullptr;
}

void RatingPromptManager::OnDestroy() {
    // Destroying a different copy must not clear the reference to the registered one.
    if (_instance.get() == this) _instance = nullptr;
}

void RatingPromptManager::ResetForTesting() {
    if (PlayerData* data = GameProgressHandler::playerData()) {
        data->ratingSubmitted = false;
        data->lastRatingPromptTicks = 0;
        GameProgressHandler::SaveGameProgress();
    }
    RatingPromptManager* manager = _instance.get();
    engine::Runtime* rt = engine::Runtime::currentOrNull();
    if (!manager || !rt) return;
    int scene = rt->activeScene().buildIndex;
    // Restarting the prompt for the active scene is what a scene load does.
    if (scene == ThroneRoomSceneIndex || scene == MainMenuSceneIndex) manager->OnSceneLoaded(rt->activeScene(), false);
}

void RatingPromptManager::OnSceneLoaded(engine::SceneInfo scene, bool additive) {
    if (additive) return;
    // Stopping comes before the handle is cleared, since the handle is what identifies the
    // routine. Leaving scene 5 one second into the delay for scene 3 thus leaves nothing pending.
    if (_prompt.running()) StopRoutine(_prompt);
    _prompt = {};
    if (scene.buildIndex == ThroneRoomSceneIndex || scene.buildIndex == MainMenuSceneIndex)
        _prompt = StartRoutine(TryShow(scene.buildIndex));
}

engine::Routine RatingPromptManager::TryShow([[maybe_unused]] int sceneIndex) {
    [[maybe_unused]] const float loadedAt = engine::Time::realtimeSinceStartup();
    while (!GameProgressHandler::IsLoaded()) co_await engine::NextFrame{};
    // The delay counts from the moment progress is loaded: if that takes 2 seconds, the wait ends
    // about 5 seconds after the scene load.
    co_await engine::WaitForSecondsRealtime(ShowDelay);
    _prompt = {};
    // Deciding on the prompt (ShouldShow) and showing the panel (Show) follow with the rating panel.
}
