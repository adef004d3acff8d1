#pragma once
#include "engine/loop/Runtime.h"

namespace engine {
// Registers audio sources, listeners, clips and mixers, the "audioclip" and "audiomixer" resource kinds,
// and starts the runtime's audio facility.
void RegisterAudio(Runtime& runtime);
}  // namespace engine
