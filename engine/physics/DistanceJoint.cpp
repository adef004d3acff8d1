#include "engine/physics/DistanceJoint.h"

#include "engine/core/Reflection.h"
#include "engine/physics/Physics.h"

namespace engine {

DistanceJoint::~DistanceJoint() {
    // Normally the world has let go at the destroy step; this covers objects freed some other way.
    if (slot_ >= 0)
        if (Runtime* rt = Runtime::currentOrNull())
            if (PhysicsWorld* w = rt->findSystem<PhysicsWorld>()) w->Remove(*this);
}

void DistanceJoint::Awake() { Runtime::current().system<PhysicsWorld>().Add(*this); }

void DistanceJoint::Describe(TypeTable<DistanceJoint>& t) {
    t.Field("connectedBody", &DistanceJoint::connectedBody)
        .Field("anchor", &DistanceJoint::anchor)
        .Field("connectedAnchor", &DistanceJoint::connectedAnchor);
}

}  // namespace engine
