#pragma once
// The runtime owns every live object and runs the frame loop on a virtual clock.
//
// One frame, in order:
//  1. input is sampled, clocks advance (unscaled dt capped at maxFrameTime; scaled = unscaled x time scale)
//  2. pending first-frame steps
//  3. physics phase: whole fixed steps in the accumulated scaled time (none at time scale 0, at most
//     maxPhysicsSteps); each step: physics steps of behaviours, systems' simulation and contacts, fixed waits
//  4. pending first-frame steps again, then per-frame steps in creation order
//  5. routines resume (next-frame, time and condition waits), then task continuations posted to the main loop
//  6. animation   7. late per-frame steps   8. render pass (visibility)   9. end-of-frame waits
// 10. deferred destruction   11. a pending scene load is applied; frame counter + 1
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <typeindex>
#include <unordered_map>
#include <vector>

#include "engine/core/Event.h"
#include "engine/loop/Routine.h"
#include "engine/core/SceneObject.h"

namespace engine {

class Behaviour;
class Runtime;
namespace detail {
struct RoutineState;
}

// A facility of the runtime (physics, animation, rendering, input, ...). Systems are created on first use
// and called at their points of the frame.
class RuntimeSystem {
public:
    virtual ~RuntimeSystem() = default;
    virtual void OnFrameStart() {}              // before the clocks advance: input sampling
    virtual void OnPhysicsStep(float /*step*/) {}
    virtual void OnAnimate(float /*dt*/) {}
    virtual void OnRender() {}
    virtual void OnSceneUnloaded() {}
    virtual void OnObjectDestroyed(Object&) {}  // a component or object is about to be freed
    // The change listener (Runtime::SetChangeListener) hears of changes that may move a layout at or under
    // the object: activation, a new parent, a UI component added, enabled or disabled, a destroy.
    virtual void OnObjectChanged(SceneObject&) {}
};

enum class StartupPhase { SubsystemRegistration, BeforeSceneLoad, AfterSceneLoad };

struct StartupHook {
    StartupPhase phase;
    int order = 0;
    std::string name;
    std::function<void()> run;
};

struct SceneInfo {
    int buildIndex = -1;
    std::string name;
    int handle = 0;
    bool isValid() const { return buildIndex >= 0; }
};

class Runtime {
public:
    struct Options {
        std::string contentDir = "content";
        float fixedStep = 0.02f;
        float maxFrameTime = 1.f / 3.f;
        int maxPhysicsSteps = 8;
        // Game modules: each registers its types and start-up hooks on the new runtime.
        std::vector<std::function<void(Runtime&)>> modules;
    };

    explicit Runtime(Options options);
    Runtime() : Runtime(Options()) {}
    ~Runtime();
    Runtime(const Runtime&) = delete;

    // The runtime the engine's static calls (Application, PreferenceStore, Input, the services) act on: the
    // newest live one, or the one running a frame or a step, or the one made current last.
    static Runtime& current();
    static Runtime* currentOrNull();
    void MakeCurrent();
    // Makes a runtime current while one of its entry points runs (a frame, a step its objects take when
    // called from outside), then restores the caller's.
    class CurrentScope {
    public:
        explicit CurrentScope(Runtime& rt);
        ~CurrentScope();
        CurrentScope(const CurrentScope&) = delete;

    private:
        Runtime* previous_;
    };

    const Options& options() const { return options_; }

    // ---- start-up and the loop ----
    void AddStartupHook(StartupHook hook);
    // Runs the start-up phases around the load of the first scene.
    void Boot(int firstScene = 0);
    void Frame(float dt);
    void RunFrames(int frames, float dt);
    // Steps frames of dt until the real clock has advanced by seconds (or the game quit).
    void RunSeconds(double seconds, float dt);
    // The app going to the background and back: focus(false) then pause(true); pause(false) then focus(true).
    void SetFocus(bool focused);
    void SetPaused(bool paused);
    // Quits as a player would: quit steps and event, then every object is torn down.
    void Quit();
    bool quitRequested() const { return quitRequested_; }
    void RequestQuit() { quitRequested_ = true; }
    bool hasQuit() const { return quit_; }
    int contentErrors() const { return contentErrors_; }
    void ReportContentError(const std::string& line);

    // ---- clocks ----
    struct Clocks {
        double time = 0, unscaledTime = 0, realTime = 0, fixedTime = 0, levelLoadTime = 0;
        float deltaTime = 0, unscaledDeltaTime = 0;
        float timeScale = 1, fixedStep = 0.02f, maxFrameTime = 1.f / 3.f;
        bool inFixedStep = false;
        bool inFrame = false;  // between frames, "next frame" is the one about to run
        long frameCount = 0;
        double physicsAccumulator = 0;
    };
    Clocks& clocks() { return clocks_; }

    // ---- objects ----
    SceneObject* CreateObject(std::string name, bool active = true);
    SceneObject* CreateTemplateRoot(std::string name);  // an object outside every scene, never stepped
    void Destroy(Object* obj, float delay = 0);
    void DestroyImmediate(Object* obj);
    // activate false leaves the copy's steps to the caller (scene loading activates all roots together).
    SceneObject* Instantiate(const SceneObject& source, const Vector3* pos, const Quaternion* rot, Transform* parent,
                             bool keepWorld, bool activate = true);
    void DontDestroyOnLoad(SceneObject& obj);
    const std::vector<std::unique_ptr<SceneObject>>& allObjects() const { return objects_; }
    // Roots of the loaded scenes and the persistent set, in creation order.
    std::vector<SceneObject*> RootObjects(bool includeInactive = true) const;
    // The first live object of that name in creation order; inactive ones only when asked. Templates never.
    SceneObject* FindObject(std::string_view name, bool includeInactive = false) const;

    // ---- scenes ----
    void LoadScene(int buildIndex, bool additive = false);
    void LoadScene(const std::string& name, bool additive = false);
    void LoadSceneAsync(int buildIndex, bool additive = false);
    SceneInfo activeScene() const { return activeScene_; }
    int sceneCountInBuild() const { return static_cast<int>(buildTable_.size()); }
    SceneInfo sceneByBuildIndex(int index) const;
    Event<SceneInfo, bool /*additive*/> sceneLoaded;
    Event<SceneInfo, SceneInfo> activeSceneChanged;

    // ---- application events ----
    Event<bool> focusChanged;
    Event<bool> pauseChanged;
    Event<> quitting;

    // ---- routines and the main loop ----
    RoutineHandle StartRoutine(Behaviour& owner, Routine routine);
    void StopRoutine(RoutineHandle h);
    void StopAllRoutines(const Behaviour& owner);
    bool RoutineRunning(uint64_t id) const;
    void Post(std::function<void()> fn) { posted_.push_back(std::move(fn)); }
    // Runs fire on the main loop once the clock reads due or more (after the routine pass of that frame).
    struct Timer {
        Clock clock = Clock::Real;
        double due = 0;
        std::function<void()> fire;
    };
    void AddTimer(Timer t) { timers_.push_back({false, t.clock, t.due, std::move(t.fire)}); }
    // The same once the frame counter reads frame or more.
    void AtFrame(long frame, std::function<void()> fire) {
        timers_.push_back({true, Clock::Real, static_cast<double>(frame), std::move(fire)});
    }
    // The reading of a clock now.
    double now(Clock clock) const;

    // ---- systems ----
    // Found by a small number each system type gets on first use: facilities ask for their system often.
    template <class S>
    S& system() {
        size_t k = SystemSlot<S>();
        if (k < systemSlots_.size() && systemSlots_[k]) return static_cast<S&>(*systemSlots_[k]);
        systems_.push_back(std::make_unique<S>());
        if (systemSlots_.size() <= k) systemSlots_.resize(k + 1, nullptr);
        systemSlots_[k] = systems_.back().get();
        return static_cast<S&>(*systems_.back());
    }
    template <class S>
    S* findSystem() {
        size_t k = SystemSlot<S>();
        return k < systemSlots_.size() ? static_cast<S*>(systemSlots_[k]) : nullptr;
    }

    // One system of this runtime may listen for changes to objects (see RuntimeSystem::OnObjectChanged).
    void SetChangeListener(RuntimeSystem* s) { changeListener_ = s; }
    void NotifyChanged(SceneObject& o) {
        if (changeListener_ && !tearingDown_) changeListener_->OnObjectChanged(o);
    }

    // Internal steps, used by SceneObject and Behaviour.
    void onActivated(SceneObject& obj);
    void onComponentActivated(SceneObject& obj, Component& c);
    void onDeactivated(SceneObject& obj);
    void onBehaviourEnabled(Behaviour& b);
    void onBehaviourDisabled(Behaviour& b);
    void registerObject(std::unique_ptr<SceneObject> obj);
    uint64_t nextSerial() { return ++serial_; }
    void resumeRoutine(detail::RoutineState& s);
    void noteWait(WaitKind kind);  // a routine now waits for this
    void linkNested(uint64_t child, uint64_t parent);

private:
    friend struct RuntimeAccess;
    void runStartupPhase(StartupPhase phase);
    void runPendingStarts();
    void physicsPhase();
    void resumeRoutines(bool endOfFrame, bool fixedStep);
    void drainPosted();
    void processDestroys();
    void applySceneLoad();
    void loadSceneNow(int buildIndex, bool additive);
    void destroyNow(SceneObject& obj);
    void destroyComponentNow(Component& c);
    void freeDestroyed();
    void forgetBehaviour(Behaviour& b);
    void scanBuildTable();
    void finishRoutine(detail::RoutineState& s);

    Options options_;
    Clocks clocks_;
    std::vector<std::unique_ptr<SceneObject>> objects_;
    std::vector<Behaviour*> behaviours_;  // creation order of their first activation; null when gone
    // The same order, per step, holding only the behaviours whose class has that step.
    std::vector<Behaviour*> fixedUpdaters_, updaters_, lateUpdaters_;
    bool forgotten_ = false;  // some behaviour is gone and waits to leave the step lists
    RuntimeSystem* changeListener_ = nullptr;
    std::vector<Ref<Behaviour>> pendingStarts_;
    std::vector<Ref<Object>> pendingDestroys_;
    std::vector<StartupHook> hooks_;
    std::vector<std::unique_ptr<RuntimeSystem>> systems_;
    std::vector<RuntimeSystem*> systemSlots_;  // by SystemSlot<S>(); none where that system is not made
    static size_t NextSystemSlot();
    template <class S>
    static size_t SystemSlot() {
        static const size_t slot = NextSystemSlot();
        return slot;
    }
    std::vector<std::function<void()>> posted_;
    // Torn-down components and objects whose handles already read none; freed at the end of the frame so
    // that a step that destroyed its own caller never runs on freed memory.
    std::vector<std::unique_ptr<Component>> deadComponents_;
    bool freePending_ = false;
    struct PendingTimer {
        bool byFrame;
        Clock clock;
        double due;
        std::function<void()> fire;
    };
    std::vector<PendingTimer> timers_;  // in the order they were added, which is the order due ones fire

    // routines
    std::vector<std::unique_ptr<detail::RoutineState>> routines_;
    std::unordered_map<uint64_t, detail::RoutineState*> routineById_;
    uint64_t nextRoutineId_ = 0;
    // Whether some routine may wait for the end of the frame, or for a fixed step; whether one finished.
    bool endOfFrameWaits_ = false, fixedStepWaits_ = false, routinesFinished_ = false;

    struct BuildEntry {
        std::string name;
        std::string file;
    };
    std::map<int, BuildEntry> buildTable_;
    SceneInfo activeScene_;
    int nextSceneHandle_ = 0;
    struct PendingLoad {
        int buildIndex;
        bool additive;
        long notBeforeFrame;
    };
    std::vector<PendingLoad> pendingLoads_;

    uint64_t serial_ = 0;
    bool quitRequested_ = false;
    bool quit_ = false;
    bool booted_ = false;
    bool paused_ = false;
    bool focused_ = true;
    bool tearingDown_ = false;
    int contentErrors_ = 0;
};

namespace detail {
template <class T>
T& HostState() {
    static T value;
    return value;
}
template <class T>
struct RunStateSystem : RuntimeSystem {
    T value = HostState<T>();
};
}  // namespace detail

// State that an engine facility with a static interface keeps per run (application facts, the preference
// store, the services' settings and installed replacements). Inside a runtime it is that runtime's own
// copy, which starts as a copy of the host's (what was set up before any runtime existed, as the runner does
// with the command line) and dies with the runtime; outside every runtime it is the host's. So two runtimes
// in one process never share it, and no list of resets has to be kept by hand.
template <class T>
T& RunState() {
    if (Runtime* rt = Runtime::currentOrNull()) return rt->system<detail::RunStateSystem<T>>().value;
    return detail::HostState<T>();
}

}  // namespace engine
