#include "engine/physics/PhysicsModule.h"

#include "engine/physics/Physics.h"
#include "engine/core/Reflection.h"

namespace engine {

void RegisterPhysics(Runtime& runtime) {
    TypeRegistry::Add<PhysicsMaterial>();
    TypeRegistry::Add<Collider>();
    TypeRegistry::Add<BoxCollider>();
    TypeRegistry::Add<MeshCollider>();
    TypeRegistry::Add<SphereCollider>();
    TypeRegistry::Add<CapsuleCollider>();
    TypeRegistry::Add<Rigidbody>();
    TypeRegistry::Add<Rigidbody2D>();
    TypeRegistry::Add<DistanceJoint>();
    TypeRegistry::Add<PhysicsSettings>();
    // Created now so 2D bodies and settings find it, and so it steps from the first frame.
    runtime.system<PhysicsWorld>();
}

}  // namespace engine
