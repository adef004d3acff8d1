#pragma once
// Registration of the intro video and the Android runtime utilities.
#include "engine/loop/Runtime.h"

void RegisterIntroAndAndroid(engine::Runtime& runtime);
