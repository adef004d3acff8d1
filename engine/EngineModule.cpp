#include "engine/EngineModule.h"

#include "engine/Reflection.h"
#include "engine/SceneObject.h"
#include "engine/AnimationModule.h"
#include "engine/AudioModule.h"
#include "engine/InputModule.h"
#include "engine/PhysicsModule.h"
#include "engine/RenderModule.h"
#include "engine/ServicesModule.h"
#include "engine/SpriteAtlas.h"
#include "engine/UIModule.h"

namespace engine {

void RegisterEngine(Runtime& runtime) {
    TypeRegistry::Add<Transform>();
    TypeRegistry::Add<SpriteAtlas>();
    RegisterPhysics(runtime);
    RegisterInput(runtime);
    RegisterUI(runtime);
    RegisterAnimation(runtime);
    RegisterRendering(runtime);
    RegisterAudio(runtime);
    RegisterServices(runtime);
}

}  // namespace engine
