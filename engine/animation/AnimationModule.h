#pragma once
#include "engine/loop/Runtime.h"

namespace engine {
// Registers the animator, the clip animation, clips, controllers and state behaviours, and the "animator"
// and "clip" resource kinds. Calling it again changes nothing.
void RegisterAnimation(Runtime& runtime);
}  // namespace engine
