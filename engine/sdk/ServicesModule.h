#pragma once
// Registration of the outside-service stand-ins and the Android bridge.
#include "engine/loop/Runtime.h"

namespace engine {

// The component types of the stand-ins (the purchase button).
void RegisterServices(Runtime& runtime);

// Back to a device without settings: offline settings, no installed replacements, every stand-in of the
// current runtime (when one exists) as new, the device language "en" and region "US".
void ResetServicesForTests();

}  // namespace engine
