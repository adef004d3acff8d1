#pragma once
#include "engine/loop/Runtime.h"

namespace engine {
// Registers the collider, rigid-body, physics-material and physics-settings types and creates the world.
void RegisterPhysics(Runtime& runtime);
}  // namespace engine
