#pragma once
// The persistent service that runs routines for code without a component of its own, keeps the scaled and
// unscaled queues of named delayed calls, and relays scene-loaded, first-frame, pause and quit as events.
#include <functional>
#include <memory>
#include <string>

#include "engine/core/Event.h"
#include "packages/core/ScaledInvoker.h"
#include "packages/core/UnScaledInvoker.h"
#include "packages/core/ZorvSingleton.h"

namespace zorv {

class RoutineHandler : public ZorvSingleton<RoutineHandler> {
public:
    static constexpr const char* TypeName = "RoutineHandler";
    static constexpr const char* FullTypeName = "Zorv.Core.RoutineHandler";
    static ZorvSingletonAttribute SingletonAttribute() { return {false, true, false, ""}; }

    inline static engine::Event<> SceneLoadedEvent;
    inline static engine::Event<> AppQuitEvent;
    inline static engine::Event<bool> AppPauseEvent;
    inline static engine::Event<> OnStart;

    std::unique_ptr<UnScaledInvoker> UnScaledInvoker_;
    std::unique_ptr<ScaledInvoker> ScaledInvoker_;

    // The default click test: the primary pointer button or the Return key went down this frame.
    static bool PointerOrReturnDown();
    inline static std::function<bool()> DefaultClickTest = &RoutineHandler::PointerOrReturnDown;

    static void Initialize();
    static void Invoke(std::function<void()> callback, float delay, const std::string& name, bool unscaled);
    void invoke(std::function<void()> callback, float delay, const std::string& name, bool unscaled);
    static void CancelMethodInvoke(const std::string& name);
    void cancelMethodInvoke(const std::string& name);

    static engine::RoutineHandle WaitForSeconds(float time, bool ignoreTimeScale);
    static engine::Routine WaitForSecondsEnumerator(float time, bool ignoreTimeScale);
    static engine::Routine WaitForSecondsOrClick(float time, bool ignoreTimeScale, std::function<bool(bool)> clickAction);
    static engine::Routine WaitForSecondsOrClick(float time, bool ignoreTimeScale);
    static engine::Routine WaitForSecondsOrClickEnumerator(float time, bool ignoreTimeScale, std::function<bool(bool)> clickAction);
    static engine::RoutineHandle WaitForClick();
    static engine::RoutineHandle WaitForAction(std::function<bool(bool)> waitPredicate, std::function<void()> onFinishAction);
    static engine::Routine WaitForActionEnumerator(std::function<bool(bool)> waitPredicate, std::function<void()> onFinishAction);
    static void ThrowException(const std::string& message);

    void ZorvAwake() override;
    void OnSingletonInitComplete() override;
    void Start() override;
    void OnApplicationPause(bool paused) override;
    void OnApplicationQuit() override;
    void OnDestroy() override;

    // Back to the state of a fresh run: events hold their one empty handler again.
    static void ResetStatics();

    static void Describe(engine::TypeTable<RoutineHandler>& t) { t.Base<ZorvSingleton<RoutineHandler>>(); }

private:
    void OnSceneLoaded();
    engine::Event<engine::SceneInfo, bool>::Token sceneLoadedToken_ = 0;
    engine::Runtime* subscribedTo_ = nullptr;
};

}  // namespace zorv
