/*
 * Makes the engine's component types, asset types and resource kinds known at start-up. One
 * function walks through the subsystems in a fixed order and hands each the same runtime, and it
 * adds the remaining types to the type registry itself.
 */
#include "engine/EngineModule.h"

#include "engine/core/Reflection.h"
#include "engine/core/SceneObject.h"
#include "engine/animation/AnimationModule.h"
#include "engine/audio/AudioModule.h"
#include "engine/input/InputModule.h"
#include "engine/physics/PhysicsModule.h"
#include "engine/rendering/RenderModule.h"
#include "engine/localization/Localization.h"
#include "engine/physics/NavAgent.h"
#include "engine/presentation/ParticleSystem.h"
#include "engine/presentation/PostProcess.h"
#include "engine/presentation/Timeline.h"
#include "engine/presentation/VideoPlayer.h"
#include "engine/sdk/ServicesModule.h"
#include "engine/content/SpriteAtlas.h"
#include "engine/ui/UIModule.h"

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
    // Localization ("stringtable", "locales", "fallbackfonts" and the hook that picks the locale), then the
    // presentation stand-ins ("timeline", "volumeprofile").
    RegisterLocalization(runtime);
    RegisterTimeline(runtime);
    RegisterPostProcess(runtime);
    // Plain types need only a registry entry, so they are added directly; the Register functions
    // also take the runtime, for work such as resource kinds and the hook that picks the locale.
    TypeRegistry::Add<ParticleSystem>();
    TypeRegistry::Add<VideoPlayer>();
    TypeRegistry::Add<NavAgent>();
    RegisterServices(runtime);
}

}  // namespace engine
