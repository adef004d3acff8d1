#pragma once
#include "engine/loop/Runtime.h"

namespace engine {
// Registers the engine's own component and asset types and resource kinds.
void RegisterEngine(Runtime& runtime);
}
