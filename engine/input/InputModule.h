#pragma once
#include "engine/loop/Runtime.h"

namespace engine {
// Registers the input facility: the per-frame input system and the "inputactions" resource kind.
void RegisterInput(Runtime& runtime);
}  // namespace engine
