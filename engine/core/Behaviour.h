#pragma once
// A component with an enabled flag and the steps the engine calls on it.
#include "engine/loop/Routine.h"
#include "engine/core/SceneObject.h"

namespace engine {

class Collider;
struct Collision;

class Behaviour : public Component {
public:
    ~Behaviour() override;

    bool enabled() const { return enabled_; }
    void setEnabled(bool on);
    bool isActiveAndEnabled() const;
    bool hasEnabledFlag() const override { return true; }
    bool isEnabled() const override { return enabled_; }
    bool started() const { return started_; }
    // Sets the flag without running steps: for copying and loading before the object is live.
    void setEnabledRaw(bool on) { enabled_ = on; }

    // Steps, in the order the frame runs them. All optional.
    virtual void OnEnable() {}
    virtual void Start() {}
    virtual void FixedUpdate() {}
    virtual void Update() {}
    virtual void LateUpdate() {}
    virtual void OnDisable() {}

    virtual void OnTriggerEnter(Collider&) {}
    virtual void OnTriggerStay(Collider&) {}
    virtual void OnTriggerExit(Collider&) {}
    virtual void OnCollisionEnter(const Collision&) {}
    virtual void OnCollisionStay(const Collision&) {}
    virtual void OnCollisionExit(const Collision&) {}
    virtual void OnBecameVisible() {}
    virtual void OnBecameInvisible() {}
    // The player tapped or clicked this object in the world: pressed and released in place over one of its
    // colliders (or of its body), seen through the main camera, with no UI in the way. Enabled behaviours only.
    virtual void OnClicked() {}

    virtual void OnApplicationPause(bool) {}
    virtual void OnApplicationFocus(bool) {}
    virtual void OnApplicationQuit() {}

    // Runs the routine on this behaviour: its body runs at once up to its first wait. Refused (none) on an
    // inactive object. The routine lives until it ends, is stopped, or this object is deactivated or destroyed;
    // disabling only this behaviour does not stop it.
    RoutineHandle StartRoutine(Routine routine);
    void StopRoutine(RoutineHandle handle);
    void StopAllRoutines();

protected:
    Behaviour() = default;

private:
    friend class Runtime;
    friend class SceneObject;
    // Whether the frame steps it now: started, enabled, on an active object, not destroyed.
    bool steps() const { return started_ && enabled_ && !forgotten_ && sceneObject().activeInHierarchy(); }
    bool enabled_ = true;
    bool started_ = false;
    bool startQueued_ = false;
    bool forgotten_ = false;
};

}  // namespace engine
