#pragma once
// Registration of the music manager and the rolling credits.
#include "engine/loop/Runtime.h"

void RegisterMusic(engine::Runtime& runtime);
