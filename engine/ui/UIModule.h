#pragma once
#include "engine/loop/Runtime.h"

namespace engine {
// Registers the UI: component types, the "sprite" resource kind, the UI and event systems, and the input
// scripts' clicks on buttons by object path.
void RegisterUI(Runtime& runtime);
}  // namespace engine
