#pragma once
// A distance joint: holds a point of its object's rigid body at a fixed distance from a point of another
// body, the way a ragdoll's chained bones hang together.
//
// The rest distance is the distance between the two points when the joint first steps (so a template's
// bones keep the spacing they were placed with). Each physics step, after the bodies move and before
// contacts are resolved, the two points are pulled back to that distance, the correction split by inverse
// mass (a kinematic body does not move), and the bodies' velocities along the joint are evened out. The
// joint keeps the distance only: the chain bends freely. It holds nothing while its object is inactive,
// without a rigid body on its own object or when connected to that same body (an error, once), without a
// connected body (never set, or destroyed), or while both bodies are kinematic (a ragdoll asleep).
//
// Content: {"type": "DistanceJoint", "fields": {"connectedBody": "Hips", "anchor": [0, 0.2, 0],
//           "connectedAnchor": [0, 0, 0]}}; the anchors are in each object's local space (default the origin).
#include "engine/core/Math.h"
#include "engine/core/SceneObject.h"

namespace engine {

class Rigidbody;

class DistanceJoint : public Component {
public:
    static constexpr const char* TypeName = "DistanceJoint";
    ~DistanceJoint() override;

    Ref<Rigidbody> connectedBody;
    Vector3 anchor;           // local to this object
    Vector3 connectedAnchor;  // local to the connected body's object

    // The distance the joint keeps; below 0 until it has stepped once.
    float restDistance() const { return restDistance_; }

    void Awake() override;
    static void Describe(TypeTable<DistanceJoint>& t);

private:
    friend class PhysicsWorld;
    float restDistance_ = -1;
    bool reported_ = false;
    int slot_ = -1;  // index in the world's joint list
};

}  // namespace engine
