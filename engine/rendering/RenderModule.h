#pragma once
#include "engine/loop/Runtime.h"

namespace engine {
// Registers cameras, renderers, lights, text meshes, scene render settings and the rendering assets, the
// "material", "texture" and "rendertexture" resource kinds, and starts the runtime's render pass.
void RegisterRendering(Runtime& runtime);
}  // namespace engine
