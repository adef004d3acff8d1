#include "engine/EngineModule.h"

#include "engine/Reflection.h"
#include "engine/SceneObject.h"
#include "engine/SpriteAtlas.h"

namespace engine {

void RegisterEngine(Runtime&) {
    TypeRegistry::Add<Transform>();
    TypeRegistry::Add<SpriteAtlas>();
}

}  // namespace engine
