/*
 * Runs a frame-driven object runtime: Boot runs the start-up hooks and loads the first scene, and
 * each Frame call then takes starts, physics, updates, routines, timers, posted work, late updates
 * and rendering through a fixed sequence. Structural changes are held back to the end of that
 * sequence, where due destroys run first and a requested scene load follows. objects_ owns the
 * scene objects while the step lists hold plain pointers to their behaviours, so destroying marks
 * an object dead and freeDestroyed later cleans the lists and releases the memory together.
 * Routines live in routines_, with routineById_ listing the unfinished ones; the free functions at
 * the end connect co_await to them through the current runtime.
 */
#include "engine/core/Guarded.h"
#include "engine/loop/Runtime.h"

#include <algorithm>
#include <cmath>
#include <unordered_map>

#include "engine/core/Behaviour.h"
#include "engine/content/Content.h"
#include "engine/core/Log.h"
#include "engine/content/PreferenceStore.h"
#include "engine/loop/RoutineState.h"
#include "engine/loop/Task.h"

namespace engine {
namespace {
// Null before the first runtime is built and after the last one is gone. Code that may run in
// those periods asks currentOrNull(), because current() aborts.
Runtime* g_current = nullptr;
// Runtimes may overlap (a test builds a second one); the newest live one is current.
std::vector<Runtime*>& Live() {
    // Built on first use, so a runtime constructed during static initialisation still finds a
    // ready list. Entries stay in construction order, which makes back() the newest.
    static std::vector<Runtime*> list;
    return list;
}

}  // namespace

size_t Runtime::NextSystemSlot() {
    // One counter serves every runtime, so a slot number stands for the same thing in each of them
    // and is not handed out twice.
    static size_t next = 0;
    return next++;
}

Runtime& Runtime::current() {
    if (!g_current) {
        Log::Error("No runtime exists");
        std::abort();
    }
    return *g_current;
}
Runtime* Runtime::currentOrNull() { return g_current; }
void Runtime::MakeCurrent() { g_current = this; }

Runtime::CurrentScope::CurrentScope(Runtime& rt) : previous_(g_current) { g_current = &rt; }
Runtime::CurrentScope::~CurrentScope() {
    // The previous runtime may have been destroyed inside the scope, so its pointer is looked up
    // in the live list and never followed. If A was current, a scope entered B and A died
    // meanwhile, the newest live runtime takes over, or none.
    auto& live = Live();
    bool previousLives = std::find(live.begin(), live.end(), previous_) != live.end();
    g_current = previousLives ? previous_ : live.empty() ? nullptr : live.back();
}

Runtime::Runtime(Options options) : options_(std::move(options)) {
    Live().push_back(this);
    // Current before the modules run, so a module that calls current() during its set-up gets this
    // runtime and not an older one.
    g_current = this;
    clocks_.fixedStep = options_.fixedStep;
    clocks_.maxFrameTime = options_.maxFrameTime;
    // Filled before the modules are called, so a module can already look up scenes by index or
    // name.
    scanBuildTable();
    for (auto& m : options_.modules) m(*this);
}

Runtime::~Runtime() {
    g_current = this;  // teardown steps act on this runtime's state
    tearingDown_ = true;
    // Routines first: their frames may hold references to objects.
    for (auto& r : routines_)
        if (!r->finished && r->handle) {
            r->handle.destroy();
            r->finished = true;
        }
    routines_.clear();
    routineById_.clear();
    // Roots suffice because destroyNow takes the whole subtree. Templates go too, unlike in Quit,
    // since the store itself is about to be emptied.
    for (auto& o : objects_)
        if (!o->dead_ && !o->transform().parent()) destroyNow(*o);
    freeDestroyed();
    objects_.clear();
    // Task coroutines still waiting can never finish now: free their frames, then the waits themselves.
    detail::DestroyPendingTasks(this);
    timers_.clear();
    posted_.clear();
    changeListener_ = nullptr;
    // Out of the table first: a system whose teardown reaches the runtime finds an empty one.
    auto systems = std::move(systems_);
    systems_.clear();
    systemSlots_.clear();
    systems.clear();
    auto& live = Live();
    live.erase(std::remove(live.begin(), live.end(), this), live.end());
    g_current = live.empty() ? nullptr : live.back();
}

void Runtime::ReportContentError(const std::string& line) {
    ++contentErrors_;
    Log::Error(line);
}

// ---------------- start-up ----------------
void Runtime::AddStartupHook(StartupHook hook) { hooks_.push_back(std::move(hook)); }

void Runtime::runStartupPhase(StartupPhase phase) {
    std::vector<std::pair<size_t, const StartupHook*>> list;
    for (size_t i = 0; i < hooks_.size(); ++i)
        if (hooks_[i].phase == phase) list.push_back({i, &hooks_[i]});
    // Ascending order; equal orders keep their registration order. (A plain sort with the registration
    // index as tie-break: stable_sort's temporary buffer trips the address sanitizer's new/delete check.)
    std::sort(list.begin(), list.end(), [](auto& a, auto& b) {
        // Hooks registered with orders 5, 0, 5 have indices 0, 1, 2 and run as 1, 0, 2.
        return a.second->order != b.second->order ? a.second->order < b.second->order : a.first < b.first;
    });
    // The functions are copied out before the first one runs: a hook may call AddStartupHook,
    // which can reallocate hooks_ and leave the pointers in list dangling. A hook added to the
    // phase now running is therefore not run.
    std::vector<std::function<void()>> runs;
    for (auto& [i, h] : list) runs.push_back(h->run);
    for (auto& run : runs) Guarded([&] { run(); });
}

void Runtime::Boot(int firstScene) {
    CurrentScope scope(*this);
    if (booted_) return;
    // Set before the hooks, so a hook that calls Boot again returns at once instead of starting a
    // second boot.
    booted_ = true;
    runStartupPhase(StartupPhase::SubsystemRegistration);
    runStartupPhase(StartupPhase::BeforeSceneLoad);
    // Loads directly, without the request queue. A LoadScene made by a hook stays queued until the
    // end of a frame.
    loadSceneNow(firstScene, false);
    runStartupPhase(StartupPhase::AfterSceneLoad);
}

// ---------------- the frame ----------------
void Runtime::Frame(float dt) {
    CurrentScope scope(*this);
    if (quit_) return;
    // Loops over systems and behaviours go by index and read the size each time, because a
    // callback may append and reallocate the list. An entry appended during a pass is still
    // reached by it.
    for (size_t i = 0; i < systems_.size(); ++i) {
        RuntimeSystem* sys = systems_[i].get();
        Guarded([&] { sys->OnFrameStart(); });
    }

    Clocks& c = clocks_;
    c.inFrame = true;
    // A negative dt counts as 0. With dt 0.5, a frame cap of 0.1 and a time scale of 0.5, real
    // time gains 0.5, unscaled time 0.1 and scaled time 0.05.
    double real = std::max(0.f, dt);
    float unscaled = static_cast<float>(std::min<double>(real, c.maxFrameTime));
    c.realTime += real;
    c.unscaledDeltaTime = unscaled;
    c.unscaledTime += unscaled;
    c.deltaTime = unscaled * c.timeScale;
    c.time += c.deltaTime;

    runPendingStarts();
    physicsPhase();
    // A second pass, so behaviours enabled during the first pass or by physics get Start before
    // their first Update.
    runPendingStarts();
    for (size_t i = 0; i < updaters_.size(); ++i) {
        Behaviour* b = updaters_[i];
        if (b->steps()) Guarded([&] { b->Update(); });
    }
    // Runs after the updates. A routine that began waiting in this frame's Update has the current
    // frame as its waitFrame and so is not resumed before the next frame.
    resumeRoutines(false, false);
    // Timers and posted continuations; what they post runs in the same pass.
    {
        auto due = [&](const PendingTimer& t) {
            // Frame timers compare with frameCount, which rises only at the end of Frame; the
            // others read their own clock. The small tolerance lets a timer fire when rounding
            // leaves the sum just short of its due time.
            double reading = t.byFrame ? static_cast<double>(c.frameCount) : now(t.clock);
            return reading + 1e-9 >= t.due;
        };
        // Due timers leave timers_ before any of them fires, so a callback can add timers without
        // disturbing the walk. A timer added that way is first tested in the next frame.
        std::vector<PendingTimer> ready;
        for (auto it = timers_.begin(); it != timers_.end();) {
            if (due(*it)) {
                ready.push_back(std::move(*it));
                it = timers_.erase(it);
            } else {
                ++it;
            }
        }
        for (auto& t : ready) Guarded([&] { t.fire(); });
    }
    drainPosted();
    for (size_t i = 0; i < systems_.size(); ++i) {
        RuntimeSystem* sys = systems_[i].get();
        Guarded([&] { sys->OnAnimate(c.deltaTime); });
    }
    for (size_t i = 0; i < lateUpdaters_.size(); ++i) {
        Behaviour* b = lateUpdaters_[i];
        if (b->steps()) Guarded([&] { b->LateUpdate(); });
    }
    for (size_t i = 0; i < systems_.size(); ++i) {
        RuntimeSystem* sys = systems_[i].get();
        Guarded([&] { sys->OnRender(); });
    }
    resumeRoutines(true, false);
    // Destroys come after rendering and the end-of-frame routines, once the behaviour loops are
    // over, because freeing compacts the lists those loops index.
    processDestroys();
    applySceneLoad();
    // Raised after the scene load, so waits that begin in an Awake during the load still count as
    // this frame's and may end in the next one.
    ++c.frameCount;
    c.inFrame = false;
    // A requested quit waits until here, so its teardown does not remove objects in the middle of
    // the frame's steps.
    if (quitRequested_) Quit();
}

double Runtime::now(Clock clock) const {
    switch (clock) {
        case Clock::Scaled: return clocks_.time;
        case Clock::Unscaled: return clocks_.unscaledTime;
        case Clock::Real: return clocks_.realTime;
    }
    return clocks_.realTime;
}

void Runtime::RunFrames(int frames, float dt) {
    for (int i = 0; i < frames && !quit_; ++i) Frame(dt);
}

// Counts real time, which the frame cap does not shorten: 1 second at dt 0.25 gives four frames.
// dt must be above 0, as the loop ends only when realTime reaches the end or the runtime quits.
void Runtime::RunSeconds(double seconds, float dt) {
    double end = clocks_.realTime + seconds;
    while (!quit_ && clocks_.realTime + 1e-9 < end) Frame(dt);
}

void Runtime::runPendingStarts() {
    while (!pendingStarts_.empty()) {
        // The queue is taken over whole, so a Start that enables other behaviours fills a fresh
        // list and not the one being walked.
        auto list = std::move(pendingStarts_);
        pendingStarts_.clear();
        std::vector<Behaviour*> live;
        for (auto& r : list)
            if (Behaviour* b = r.get()) live.push_back(b);
        // Start order follows creation, not the order in which the behaviours were enabled.
        std::sort(live.begin(), live.end(),
                  [](Behaviour* a, Behaviour* b) { return a->creationSerial() < b->creationSerial(); });
        for (Behaviour* b : live) {
            // An earlier Start in this pass may have destroyed this behaviour; the handle then
            // reads none.
            Ref<Behaviour> keep(b);
            if (!keep) continue;
            // Cleared even when the start is skipped below. If it stayed set, onBehaviourEnabled
            // would take the behaviour for queued and its Start would never come.
            b->startQueued_ = false;
            if (b->started_ || !b->isActiveAndEnabled()) continue;  // re-queued when enabled
            // Set before the call, so disabling and enabling inside Start does not queue a second
            // one.
            b->started_ = true;
            Guarded([&] { b->Start(); });
        }
        // Starts queued by these starts wait for the next pass.
        break;
    }
}

void Runtime::physicsPhase() {
    Clocks& c = clocks_;
    if (c.timeScale <= 0.f || c.fixedStep <= 0.f) return;
    c.physicsAccumulator += c.deltaTime;
    int steps = 0;
    // With a step of 0.02, a deltaTime of 0.05 runs two steps and carries 0.01 into the next
    // frame. With a limit of 5 steps, 0.2 runs five and the 0.1 left over is dropped below.
    while (c.physicsAccumulator + 1e-9 >= c.fixedStep && steps < options_.maxPhysicsSteps) {
        c.physicsAccumulator -= c.fixedStep;
        ++steps;
        // Takes the starts queued by the pass at the beginning of the frame, so these behaviours
        // get Start before their first FixedUpdate.
        if (steps == 1) runPendingStarts();
        c.inFixedStep = true;
        // Advanced before the step's callbacks. A routine that begins a fixed-step wait inside the
        // step records the new value and so waits for the following step.
        c.fixedTime += c.fixedStep;
        for (size_t i = 0; i < fixedUpdaters_.size(); ++i) {
            Behaviour* b = fixedUpdaters_[i];
            if (b->steps()) Guarded([&] { b->FixedUpdate(); });
        }
        for (size_t i = 0; i < systems_.size(); ++i) {
            RuntimeSystem* sys = systems_[i].get();
            Guarded([&] { sys->OnPhysicsStep(c.fixedStep); });
        }
        // Comes after the systems' physics step, so a resumed routine sees its results.
        resumeRoutines(false, true);
        c.inFixedStep = false;
    }
    // Time we could not catch up on is dropped rather than carried into a spiral.
    if (steps == options_.maxPhysicsSteps && c.physicsAccumulator >= c.fixedStep) c.physicsAccumulator = 0;
}

void Runtime::drainPosted() {
    int rounds = 0;
    while (!posted_.empty()) {
        // A round runs the whole queue, and what it posts forms the next round within the same
        // frame. At the limit the queue has not been taken yet, so nothing in it is lost.
        if (++rounds > 10000) {
            Log::Error("Main-loop queue keeps refilling itself; the rest waits for the next frame");
            break;
        }
        auto list = std::move(posted_);
        posted_.clear();
        for (auto& fn : list) Guarded([&] { fn(); });
    }
}

// ---------------- application events ----------------
void Runtime::SetFocus(bool focused) {
    CurrentScope scope(*this);
    if (focused == focused_ || quit_) return;
    focused_ = focused;
    for (size_t i = 0; i < behaviours_.size(); ++i) {
        // Entries can be null: forgetBehaviour clears a slot without erasing it, so the indices
        // hold while a callback destroys behaviours. Only the object's active state is tested, so
        // disabled behaviours are told as well.
        Behaviour* b = behaviours_[i];
        if (b && b->sceneObject().activeInHierarchy()) Guarded([&] { b->OnApplicationFocus(focused); });
    }
    focusChanged.Raise(focused);
}

void Runtime::SetPaused(bool paused) {
    CurrentScope scope(*this);
    if (paused == paused_ || quit_) return;
    paused_ = paused;
    for (size_t i = 0; i < behaviours_.size(); ++i) {
        Behaviour* b = behaviours_[i];
        if (b && b->sceneObject().activeInHierarchy()) Guarded([&] { b->OnApplicationPause(paused); });
    }
    pauseChanged.Raise(paused);
    // Unsaved preferences go to disk when the app may be killed in the background.
    if (paused && PreferenceStore::dirty()) PreferenceStore::Save();
}

void Runtime::Quit() {
    CurrentScope scope(*this);
    if (quit_) return;
    // Set first, so a quit handler that calls Quit, SetFocus or Frame returns at once.
    quit_ = true;
    for (size_t i = 0; i < behaviours_.size(); ++i) {
        Behaviour* b = behaviours_[i];
        if (b && b->sceneObject().activeInHierarchy()) Guarded([&] { b->OnApplicationQuit(); });
    }
    quitting.Raise();
    // Saved after the handlers and the event, so preferences they change are still written.
    if (PreferenceStore::dirty()) PreferenceStore::Save();
    for (auto& r : routines_)
        if (!r->finished && r->handle) {
            r->handle.destroy();
            r->finished = true;
            routinesFinished_ = true;
        }
    routineById_.clear();
    // Templates are left standing here; the destructor removes them.
    for (auto& o : objects_)
        if (!o->dead_ && !o->isTemplate_ && !o->transform().parent()) destroyNow(*o);
    freeDestroyed();
}

// ---------------- objects ----------------
void Runtime::registerObject(std::unique_ptr<SceneObject> obj) {
    obj->serial_ = nextSerial();
    obj->runtime_ = this;
    objects_.push_back(std::move(obj));
}

SceneObject* Runtime::CreateObject(std::string name, bool active) {
    auto o = std::make_unique<SceneObject>(std::move(name));
    SceneObject* raw = o.get();
    raw->scene_ = activeScene_.buildIndex;
    raw->transform_->serial_ = nextSerial();
    // Set before the activation below, so an object created inactive does not wake its components.
    raw->activeSelf_ = active;
    registerObject(std::move(o));
    // RootObjects and FindObject skip the object until this is set, which happens once the store
    // owns it.
    raw->live_ = true;
    raw->refreshActiveInHierarchy(true);
    return raw;
}

SceneObject* Runtime::CreateTemplateRoot(std::string name) {
    auto o = std::make_unique<SceneObject>(std::move(name));
    SceneObject* raw = o.get();
    raw->isTemplate_ = true;
    // A negative scene value keeps an object out of scene unloading, which takes values of 0 and
    // up: -2 marks templates and -1 objects kept across loads. live_ stays unset as well, so
    // searches do not return the template.
    raw->scene_ = -2;
    registerObject(std::move(o));
    return raw;
}

std::vector<SceneObject*> Runtime::RootObjects(bool includeInactive) const {
    std::vector<SceneObject*> out;
    for (auto& o : objects_)
        if (o->live_ && !o->dead_ && !o->isTemplate_ && !o->transform().parent() &&
            (includeInactive || o->activeSelf_))
            out.push_back(o.get());
    return out;
}

SceneObject* Runtime::FindObject(std::string_view name, bool includeInactive) const {
    // A linear search in creation order: of several objects with the same name, the oldest match
    // is returned, and null when there is none.
    for (auto& o : objects_) {
        if (o->isTemplate_ || o->dead_ || !o->live_) continue;
        if (!includeInactive && !o->activeInHierarchy_) continue;
        if (o->name() == name) return o.get();
    }
    return nullptr;
}

void Runtime::DontDestroyOnLoad(SceneObject& obj) {
    // The whole tree is marked from its root, because unloading decides by the root's scene value
    // and destroys the subtree with it. Marking obj alone would not keep it if its root went.
    Transform& root = obj.transform().root();
    std::vector<Transform*> stack{&root};
    while (!stack.empty()) {
        Transform* t = stack.back();
        stack.pop_back();
        t->sceneObject().scene_ = -1;
        for (Transform* c : t->children()) stack.push_back(c);
    }
}

void Runtime::onActivated(SceneObject& obj) {
    for (size_t i = 0; i < obj.components_.size(); ++i) {
        if (!obj.activeInHierarchy_) return;  // a step deactivated it again
        onComponentActivated(obj, *obj.components_[i]);
    }
}

void Runtime::onComponentActivated(SceneObject& obj, Component& comp) {
    Component* c = &comp;
    // Awake or OnEnable may destroy the component; the handle then reads none and the remaining
    // steps are skipped.
    Ref<Component> keep(c);
    auto* b = dynamic_cast<Behaviour*>(c);
    if (!c->awoken_) {
        // Set before the call, so being activated again from inside Awake does not run Awake
        // twice.
        c->awoken_ = true;
        if (b) {
            behaviours_.push_back(b);
            // Each phase keeps only the behaviours whose class has its step, in the same order.
            const TypeInfo* t = b->typeInfoSet();
            // Without type information the behaviour is treated as having every step and joins all
            // three lists.
            uint32_t steps = t ? t->steps : kStepAll;
            if (steps & kStepFixedUpdate) fixedUpdaters_.push_back(b);
            if (steps & kStepUpdate) updaters_.push_back(b);
            if (steps & kStepLateUpdate) lateUpdaters_.push_back(b);
        }
        Guarded([&] { c->Awake(); });
        if (!keep) return;
    }
    // Read again after Awake, which may have disabled the behaviour or deactivated its object.
    if (b && b->enabled_ && obj.activeInHierarchy_) {
        Guarded([&] { b->OnEnable(); });
        if (keep) onBehaviourEnabled(*b);
    }
}

void Runtime::onDeactivated(SceneObject& obj) {
    for (size_t i = 0; i < obj.components_.size(); ++i) {
        auto* b = dynamic_cast<Behaviour*>(obj.components_[i].get());
        // A behaviour that was never awoken has had no OnEnable, so it gets no OnDisable either.
        if (!b || !b->awoken_) continue;
        StopAllRoutines(*b);
        if (b->enabled_) Guarded([&] { b->OnDisable(); });
    }
}

void Runtime::onBehaviourEnabled(Behaviour& b) {
    // Enabling, disabling and enabling again before the next start pass leaves a single entry in
    // the queue.
    if (b.started_ || b.startQueued_) return;
    b.startQueued_ = true;
    pendingStarts_.push_back(&b);
}

// A queued start needs no removal: runPendingStarts skips a disabled behaviour and clears its
// queued flag.
void Runtime::onBehaviourDisabled(Behaviour&) {}

void Runtime::Destroy(Object* obj, float delay) {
    if (!obj) return;
    if (auto* so = dynamic_cast<SceneObject*>(obj); so && so->isTemplate_) {
        Log::Warning("Destroying template '" + so->name() + "' is not allowed");
        return;
    }
    if (dynamic_cast<Transform*>(obj)) {
        Log::Error("A transform cannot be destroyed on its own; destroy its object");
        return;
    }
    // Measured in scaled time, so a delayed destroy does not come due while the time scale is 0.
    double due = clocks_.time + std::max(0.f, delay);
    // The earliest request wins. A 5 second delay asked for at time 10 is due at 15; a 2 second
    // delay at time 11 moves it to 13, and a longer one later changes nothing. destroyScheduled_
    // keeps the object in the list only once.
    if (!obj->destroyScheduled_ || due < obj->destroyAt_) obj->destroyAt_ = due;
    if (delay <= 0) obj->destroyPending_ = true;
    if (!obj->destroyScheduled_) {
        obj->destroyScheduled_ = true;
        pendingDestroys_.push_back(obj);
    }
}

void Runtime::DestroyImmediate(Object* obj) {
    if (!obj) return;
    if (auto* so = dynamic_cast<SceneObject*>(obj)) {
        if (so->isTemplate_) {
            Log::Warning("Destroying template '" + so->name() + "' is not allowed");
            return;
        }
        destroyNow(*so);
        // Handles read none at once; the memory goes at the end of the frame (the caller may be inside it).
        for (auto& o : objects_)
            if (o->dead_) {
                for (auto& c : o->components_) c->releaseHandle();
                o->releaseHandle();
            }
        // Makes processDestroys free memory at the end of the frame even when nothing else is
        // scheduled.
        freePending_ = true;
    } else if (auto* c = dynamic_cast<Component*>(obj)) {
        destroyComponentNow(*c);
    }
}

void Runtime::processDestroys() {
    if (pendingDestroys_.empty()) {
        if (freePending_) freeDestroyed();
        return;
    }
    std::vector<Ref<Object>> keep;
    // Taken over first, so a Destroy call from a destroy step goes into a fresh list. Such an
    // object stays until the next frame's pass, even with no delay.
    auto list = std::move(pendingDestroys_);
    pendingDestroys_.clear();
    bool any = false;
    for (auto& r : list) {
        Object* o = r.get();
        if (!o) continue;
        if (o->destroyAt_ > clocks_.time + 1e-9) {
            keep.push_back(r);
            continue;
        }
        o->destroyPending_ = true;
        if (auto* so = dynamic_cast<SceneObject*>(o)) {
            if (!so->dead_) { destroyNow(*so); any = true; }
        } else if (auto* c = dynamic_cast<Component*>(o)) {
            destroyComponentNow(*c);
        }
    }
    for (auto& r : pendingDestroys_) keep.push_back(r);  // scheduled during the pass
    pendingDestroys_ = std::move(keep);
    if (any || freePending_) freeDestroyed();
}

void Runtime::destroyNow(SceneObject& obj) {
    if (obj.dead_) return;
    obj.notifyChanged();  // while it still hangs where it was
    // Disable steps for the whole subtree, then destroy steps, then the objects go.
    if (obj.activeInHierarchy_) {
        obj.activeInHierarchy_ = false;
        std::vector<SceneObject*> stack{&obj};
        while (!stack.empty()) {
            SceneObject* s = stack.back();
            stack.pop_back();
            onDeactivated(*s);
            for (Transform* c : s->transform().children()) {
                SceneObject& co = c->sceneObject();
                // Inactive branches are skipped: their behaviours were already told when they were
                // deactivated.
                if (co.activeInHierarchy_) {
                    co.activeInHierarchy_ = false;
                    stack.push_back(&co);
                }
            }
        }
    }
    // Collected afresh, this time with inactive children, since components awoken earlier need
    // their destroy step even while inactive. A parent comes before its descendants.
    std::vector<SceneObject*> all;
    std::vector<SceneObject*> stack{&obj};
    while (!stack.empty()) {
        SceneObject* s = stack.back();
        stack.pop_back();
        all.push_back(s);
        for (Transform* c : s->transform().children()) stack.push_back(&c->sceneObject());
    }
    for (SceneObject* s : all) {
        s->destroyPending_ = true;
        for (size_t i = 0; i < s->components_.size(); ++i) {
            Component* c = s->components_[i].get();
            if (auto* b = dynamic_cast<Behaviour*>(c)) StopAllRoutines(*b);
            if (c->awoken_) Guarded([&] { c->OnDestroy(); });
        }
    }
    // A surviving parent must let go of the child here; its list would otherwise point to freed
    // memory after the next free.
    if (Transform* p = obj.transform().parent()) {
        auto& sib = p->children_;
        sib.erase(std::remove(sib.begin(), sib.end(), &obj.transform()), sib.end());
        obj.transform().parent_ = nullptr;
    }
    // Marked dead only after the whole subtree's destroy steps, so during those steps its objects
    // still count as existing.
    for (SceneObject* s : all) {
        s->dead_ = true;
        for (auto& c : s->components_) {
            for (size_t k = 0; k < systems_.size(); ++k) systems_[k]->OnObjectDestroyed(*c);
            if (auto* b = dynamic_cast<Behaviour*>(c.get())) forgetBehaviour(*b);
        }
        for (size_t k = 0; k < systems_.size(); ++k) systems_[k]->OnObjectDestroyed(*s);
    }
}

void Runtime::destroyComponentNow(Component& c) {
    SceneObject& o = c.sceneObject();
    // The transform would otherwise go on pointing to a component whose memory is about to go.
    if (o.transform_->localListener_ == &c) o.transform_->localListener_ = nullptr;
    if (c.kindBits() & kKindUI) o.notifyChanged();
    auto* b = dynamic_cast<Behaviour*>(&c);
    if (b) {
        StopAllRoutines(*b);
        if (b->awoken_ && b->enabled_ && o.activeInHierarchy_) Guarded([&] { b->OnDisable(); });
    }
    if (c.awoken_) Guarded([&] { c.OnDestroy(); });
    for (size_t k = 0; k < systems_.size(); ++k) systems_[k]->OnObjectDestroyed(c);
    if (b) forgetBehaviour(*b);
    auto& list = o.components_;
    for (auto it = list.begin(); it != list.end(); ++it)
        if (it->get() == &c) {
            c.releaseHandle();
            // Kept and not freed on the spot, as the call may come from one of the component's own
            // methods. freeDestroyed releases it later.
            deadComponents_.push_back(std::move(*it));
            list.erase(it);
            freePending_ = true;
            break;
        }
}

void Runtime::forgetBehaviour(Behaviour& b) {
    auto it = std::find(behaviours_.begin(), behaviours_.end(), &b);
    // Cleared and not erased, because SetFocus, SetPaused and Quit may be walking this list by
    // index; freeDestroyed drops the empty slots.
    if (it != behaviours_.end()) *it = nullptr;
    // The step lists drop it at the next free; until then its flag keeps it from being stepped.
    b.forgotten_ = true;
    forgotten_ = true;
}

void Runtime::freeDestroyed() {
    // Free in a separate vector first so destructors never see a half-erased store.
    std::vector<std::unique_ptr<SceneObject>> dead;
    std::vector<std::unique_ptr<SceneObject>> alive;
    alive.reserve(objects_.size());
    // Both vectors keep the creation order, on which FindObject relies for duplicate names.
    for (auto& o : objects_) (o->dead_ ? dead : alive).push_back(std::move(o));
    objects_ = std::move(alive);
    behaviours_.erase(std::remove(behaviours_.begin(), behaviours_.end(), nullptr), behaviours_.end());
    if (forgotten_) {
        auto gone = [](Behaviour* b) { return b->forgotten_; };
        for (auto* list : {&fixedUpdaters_, &updaters_, &lateUpdaters_})
            list->erase(std::remove_if(list->begin(), list->end(), gone), list->end());
        forgotten_ = false;
    }
    // Their handles read none from here; task coroutines they own that still wait end before the memory goes.
    for (auto& o : dead) {
        for (auto& c : o->components_) c->releaseHandle();
        o->releaseHandle();
    }
    detail::EndOrphanedTasks(this);
    dead.clear();
    deadComponents_.clear();
    freePending_ = false;
}

// ---------------- scenes ----------------
void Runtime::scanBuildTable() {
    // Listing errors count as content errors. If two listed scenes carry the same index, the later
    // one replaces the earlier.
    for (auto& s : content::ListSceneFiles(options_.contentDir, [this](const std::string& e) { ReportContentError(e); }))
        buildTable_[s.buildIndex] = {s.name, s.file};
}

SceneInfo Runtime::sceneByBuildIndex(int index) const {
    auto it = buildTable_.find(index);
    if (it == buildTable_.end()) return {};
    return {index, it->second.name, 0};
}

void Runtime::LoadScene(int buildIndex, bool additive) {
    if (!pendingLoads_.empty()) Log::Warning("Scene load requested twice in one frame; the last request wins");
    pendingLoads_.clear();
    // Only a request: the load happens at the end of a frame, and 0 lets it be the current one.
    pendingLoads_.push_back({buildIndex, additive, 0});
}

void Runtime::LoadScene(const std::string& name, bool additive) {
    for (auto& [i, e] : buildTable_)
        if (e.name == name) return LoadScene(i, additive);
    Log::Error("Scene '" + name + "' is not in the build");
}

void Runtime::LoadSceneAsync(int buildIndex, bool additive) {
    pendingLoads_.clear();
    // Asked for in frame 7 this stores 8, so the load happens at the end of frame 8 at the
    // earliest. It replaces a waiting request without a warning.
    pendingLoads_.push_back({buildIndex, additive, clocks_.frameCount + 1});
}

void Runtime::applySceneLoad() {
    if (pendingLoads_.empty()) return;
    PendingLoad p = pendingLoads_.back();
    // Too early: the request stays queued and is tested again at the end of the next frame.
    if (p.notBeforeFrame > clocks_.frameCount) return;
    // Cleared before loading, so a scene requested by an Awake during the load survives for a
    // later frame.
    pendingLoads_.clear();
    loadSceneNow(p.buildIndex, p.additive);
}

void Runtime::loadSceneNow(int buildIndex, bool additive) {
    // An unknown index is reported before anything is destroyed, so the current scene stays as it
    // is.
    auto it = buildTable_.find(buildIndex);
    if (it == buildTable_.end()) {
        ReportContentError("Scene with build index " + std::to_string(buildIndex) + " is not in the build (" +
                           options_.contentDir + "/scenes)");
        return;
    }
    if (!additive) {
        for (auto& o : objects_)
            if (!o->dead_ && !o->isTemplate_ && o->live_ && o->scene_ >= 0 && !o->transform().parent())
                destroyNow(*o);
        freeDestroyed();
        for (size_t i = 0; i < systems_.size(); ++i) systems_[i]->OnSceneUnloaded();
    }
    SceneInfo info{buildIndex, it->second.name, ++nextSceneHandle_};
    SceneInfo old = activeScene_;
    // Set before the objects wake, because CreateObject stamps new objects with the active scene's
    // index.
    if (!additive) activeScene_ = info;
    std::vector<SceneObject*> roots;
    // A content error is reported and leaves roots empty; the events below are raised all the
    // same.
    try {
        roots = content::LoadSceneFile(*this, it->second.file, buildIndex);
    } catch (const ContentError& e) {
        ReportContentError(e.what());
    }
    clocks_.levelLoadTime = clocks_.time;
    // Activation waits until the whole file is loaded, so an Awake can find the scene's other
    // objects. An earlier root may destroy a later one, hence the handle.
    for (SceneObject* r : roots) {
        Ref<SceneObject> keep(r);
        if (keep) r->refreshActiveInHierarchy(true);
    }
    if (!additive) activeSceneChanged.Raise(old, info);
    sceneLoaded.Raise(info, additive);
}

// ---------------- routines ----------------
void Runtime::linkNested(uint64_t child, uint64_t parent) {
    auto it = routineById_.find(child);
    if (it != routineById_.end()) it->second->parent = parent;
}

// Id 0 means no routine. Ended routines leave routineById_ at once, though their state may stay in
// routines_ until a pass removes it.
bool Runtime::RoutineRunning(uint64_t id) const { return id && routineById_.count(id) > 0; }

RoutineHandle Runtime::StartRoutine(Behaviour& owner, Routine routine) {
    if (!routine) return {};
    if (!owner.sceneObject().activeInHierarchy()) {
        Log::Error("Routine could not be started: object '" + owner.sceneObject().name() + "' is inactive");
        return {};
    }
    auto st = std::make_unique<detail::RoutineState>();
    st->id = ++nextRoutineId_;
    st->owner = &owner;
    st->handle = routine.release();
    // Lets SuspendRoutine find this state from the coroutine handle. The state has its own
    // allocation, so the pointer holds while routines_ grows.
    st->handle.promise().state = st.get();
    detail::RoutineState* raw = st.get();
    routines_.push_back(std::move(st));
    routineById_[raw->id] = raw;
    uint64_t id = raw->id;
    // Runs the body at once up to its first real wait. A routine that ends before that returns a
    // handle that already reads as not running.
    resumeRoutine(*raw);
    return RoutineHandle(id);
}

void Runtime::resumeRoutine(detail::RoutineState& s) {
    if (s.finished) return;
    // While this is set, StopRoutine only records the request, since a coroutine frame must not be
    // destroyed while it executes.
    s.running = true;
    // The old wait is cleared first; the next co_await records a new one. With kind None,
    // resumeRoutines would not pick the routine up.
    s.wait = {};
    s.handle.resume();
    s.running = false;
    if (s.handle.done()) {
        // The frame still exists after the last step because the final suspend always suspends, so
        // the stored exception can be read before finishRoutine destroys it. A failed routine is
        // logged and then ends like any other, which lets an awaiting parent go on.
        if (auto err = s.handle.promise().error) {
            try {
                std::rethrow_exception(err);
            } catch (const std::exception& e) {
                Log::Exception(e.what(), detail::DemangledName(typeid(e)));
            } catch (...) {
                Log::Exception("unknown error in a routine", "Exception");
            }
        }
        finishRoutine(s);
    } else if (s.stopRequested) {
        StopRoutine(RoutineHandle(s.id));
    }
}

void Runtime::finishRoutine(detail::RoutineState& s) {
    if (s.finished) return;
    s.finished = true;
    routinesFinished_ = true;
    // Removed before the frame is destroyed, so destructors of its locals already see the routine
    // as ended.
    routineById_.erase(s.id);
    if (s.handle) {
        s.handle.destroy();
        s.handle = {};
    }
    // A stopped parent takes its nested child with it. The parent is out of the map by now, so the
    // child's own finish cannot resume it.
    if (s.child) {
        auto it = routineById_.find(s.child);
        if (it != routineById_.end()) StopRoutine(RoutineHandle(s.child));
    }
    if (s.parent) {
        auto it = routineById_.find(s.parent);
        if (it != routineById_.end()) {
            detail::RoutineState& p = *it->second;
            if (p.child == s.id) {
                p.child = 0;
                // The parent goes on right here, not in a later pass, and does so whether the
                // child ended by itself or was stopped.
                if (!p.running) resumeRoutine(p);
            }
        }
    }
}

void Runtime::StopRoutine(RoutineHandle h) {
    auto it = routineById_.find(h.id());
    if (it == routineById_.end()) return;
    detail::RoutineState& s = *it->second;
    if (s.running) {
        s.stopRequested = true;  // stops when it next suspends
        return;
    }
    s.stopRequested = true;
    finishRoutine(s);
}

void Runtime::StopAllRoutines(const Behaviour& owner) {
    // Ids are gathered first because stopping erases from the map. One that ends meanwhile is
    // simply not found later.
    std::vector<uint64_t> ids;
    for (auto& [id, s] : routineById_)
        if (s->owner.get() == &owner) ids.push_back(id);
    // Ascending order stops a parent before its nested child, whose id is higher because it
    // started later. If parent 4 awaits child 7, stopping 7 first would resume 4 for another
    // stretch.
    std::sort(ids.begin(), ids.end());
    for (uint64_t id : ids) StopRoutine(RoutineHandle(id));
}

void Runtime::resumeRoutines(bool endOfFrame, bool fixedStep) {
    // The end-of-frame and fixed-step passes resume only routines waiting for them: skipped when none does.
    if (endOfFrame) {
        if (!endOfFrameWaits_) return;
        endOfFrameWaits_ = false;
    }
    if (fixedStep) {
        if (!fixedStepWaits_) return;
        fixedStepWaits_ = false;
    }
    Clocks& c = clocks_;
    // Fixed at the start: routines started during the pass have already run to their first wait
    // and are not looked at again here.
    size_t n = routines_.size();
    bool waitEnd = false, waitFixed = false;
    for (size_t i = 0; i < n; ++i) {
        detail::RoutineState* s = routines_[i].get();
        // A routine with a nested child is resumed by finishRoutine when the child ends, not by
        // this pass.
        if (s->finished || s->running || s->child) continue;
        const detail::WaitSpec& w = s->wait;
        // True once the wait has lasted into a later frame, which is why a wait of 0 seconds still
        // takes one frame.
        bool later = c.frameCount > s->waitFrame;
        bool ready = false;
        try {
            switch (w.kind) {
                case WaitKind::None: ready = false; break;
                case WaitKind::NextFrame: ready = !endOfFrame && !fixedStep && later; break;
                case WaitKind::ScaledSeconds:
                    // A wait of 0.5 begun at time 2.0 ends in the first frame whose time reaches
                    // 2.5; the overshoot is not carried into the next wait.
                    ready = !endOfFrame && !fixedStep && later && c.time - s->waitStart + 1e-9 >= w.seconds;
                    break;
                case WaitKind::UnscaledSeconds:
                    ready = !endOfFrame && !fixedStep && later && c.unscaledTime - s->waitStart + 1e-9 >= w.seconds;
                    break;
                case WaitKind::RealSeconds:
                    ready = !endOfFrame && !fixedStep && later && c.realTime - s->waitStart + 1e-9 >= w.seconds;
                    break;
                case WaitKind::Until: ready = !endOfFrame && !fixedStep && later && w.until && w.until(); break;
                // No later frame is needed: a wait begun during the updates ends in the same
                // frame. One begun again in this pass lasts until the next frame, as each routine
                // is visited once.
                case WaitKind::EndOfFrame: ready = endOfFrame; break;
                // Requires fixedTime to have moved on, so one step cannot satisfy a wait that
                // began within it.
                case WaitKind::FixedStep: ready = fixedStep && c.fixedTime - s->waitStart > 1e-9; break;
                case WaitKind::Routine: ready = !endOfFrame && !fixedStep && !RoutineRunning(w.routine); break;
                case WaitKind::Task: ready = !endOfFrame && !fixedStep && w.task && w.task->done; break;
            }
        } catch (const std::exception& e) {
            Log::Exception(e.what(), detail::DemangledName(typeid(e)));
            StopRoutine(RoutineHandle(s->id));
            continue;
        }
        if (ready) resumeRoutine(*s);
        // Collects who still waits for these two passes, since the flags were cleared at the
        // start.
        if (!s->finished) {
            waitEnd |= s->wait.kind == WaitKind::EndOfFrame;
            waitFixed |= s->wait.kind == WaitKind::FixedStep;
        }
    }
    // Routines that began waiting during the pass have set these already.
    if (endOfFrame) endOfFrameWaits_ |= waitEnd;
    if (fixedStep) fixedStepWaits_ |= waitFixed;
    if (routinesFinished_) {
        routinesFinished_ = false;
        // Finished states are erased only after the walk, so indices and state pointers hold while
        // routines end during it.
        routines_.erase(std::remove_if(routines_.begin(), routines_.end(), [](auto& s) { return s->finished; }),
                        routines_.end());
    }
}

void Runtime::noteWait(WaitKind kind) {
    if (kind == WaitKind::EndOfFrame) endOfFrameWaits_ = true;
    else if (kind == WaitKind::FixedStep) fixedStepWaits_ = true;
}

// ---------------- free functions the coroutine types call ----------------
namespace detail {
void SuspendRoutine(Routine::Handle h, WaitSpec wait) {
    RoutineState* s = h.promise().state;
    Runtime& rt = Runtime::current();
    auto& c = rt.clocks();
    // Between frames, frameCount already names the coming frame. With frameCount 8, one less gives
    // 7, so the wait can end in frame 8 and does not lose a frame.
    s->waitFrame = c.inFrame ? c.frameCount : c.frameCount - 1;
    switch (wait.kind) {
        case WaitKind::ScaledSeconds: s->waitStart = c.time; break;
        case WaitKind::UnscaledSeconds: s->waitStart = c.unscaledTime; break;
        case WaitKind::RealSeconds: s->waitStart = c.realTime; break;
        case WaitKind::FixedStep: s->waitStart = c.fixedTime; break;
        default: s->waitStart = 0; break;
    }
    rt.noteWait(wait.kind);
    s->wait = std::move(wait);
}

bool StartNested(Routine::Handle parentHandle, Routine child) {
    RoutineState* parent = parentHandle.promise().state;
    Runtime& rt = Runtime::current();
    Behaviour* owner = parent->owner.get();
    // With the owner gone the child never runs: its frame is destroyed with the parameter, and the
    // awaiting routine continues at once.
    if (!owner) return false;
    auto h = rt.StartRoutine(*owner, std::move(child));
    // Also taken when the owner's object is inactive, as StartRoutine then returns an empty
    // handle.
    if (!h.running()) return false;  // ended inside its start: the caller goes on at once
    // Link child and parent; the child's end resumes the parent.
    parent->child = h.id();
    parent->wait = {WaitKind::Routine, 0, {}, h.id(), {}};
    parent->waitFrame = rt.clocks().inFrame ? rt.clocks().frameCount : rt.clocks().frameCount - 1;
    // Linked only now, after the child's first stretch; a child that ended within it has nobody to
    // resume.
    rt.linkNested(h.id(), parent->id);
    return true;
}

bool RoutineRunning(uint64_t id) {
    Runtime* rt = Runtime::currentOrNull();
    // Without a runtime nothing runs, so awaiting a leftover handle completes at once.
    return rt && rt->RoutineRunning(id);
}
}  // namespace detail

bool RoutineHandle::running() const { return detail::RoutineRunning(id_); }

Routine& Routine::operator=(Routine&& o) noexcept {
    if (this != &o) {
        // The routine held so far was never started through this object, so its frame is still
        // owned here and would leak if overwritten.
        if (h_) h_.destroy();
        h_ = o.h_;
        o.h_ = {};
    }
    return *this;
}

Routine::~Routine() {
    if (h_) h_.destroy();  // never started
}

void PostToMainLoop(std::function<void()> fn) {
    // Without a runtime there is no queue, so the function runs immediately inside this call.
    if (Runtime* rt = Runtime::currentOrNull()) rt->Post(std::move(fn));
    else fn();
}

}  // namespace engine
