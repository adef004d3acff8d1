#pragma once
// Registration of localization, particles, timelines, video, navigation, post-processing, the Android bridge
// and the outside-service stand-ins.
#include "engine/Runtime.h"

namespace engine {

// Component types and resource kinds ("stringtable", "locales", "fallbackfonts", "timeline",
// "volumeprofile"), and the start-up hook that picks the locale.
void RegisterServices(Runtime& runtime);

// Back to a device without settings: offline settings, no installed replacements, every stand-in of the
// current runtime (when one exists) as new, the device language "en" and region "US".
void ResetServicesForTests();

}  // namespace engine
