#pragma once
// Registration of the outside-service stand-ins and the Android bridge.
#include "engine/loop/Runtime.h"

namespace engine {

// The component types of the stand-ins (the purchase button).
void RegisterServices(Runtime& runtime);

// Back to a device without settings: offline settings, no installed replacements, every stand-in as new, the
// device language "en" and region "US". Settings and replacements belong to a runtime: this resets the
// current runtime's, or the host's (what the next runtime starts from) when no runtime exists.
// An installed replacement (Install...) likewise holds for the current runtime only.
void ResetServicesForTests();

}  // namespace engine
