#pragma once
// The device screen of the current runtime: size in pixels, safe area and orientation.
// A new runtime starts as a 2400 x 1080 landscape phone with the whole screen safe. Tests and the runner
// change it; a 0 x 0 screen is allowed and every engine conversion that reads it stays finite.
#include "engine/core/Math.h"

namespace engine {

enum class ScreenOrientation { Portrait = 1, PortraitUpsideDown = 2, LandscapeLeft = 3, LandscapeRight = 4, AutoRotation = 5 };

class Screen {
public:
    static constexpr int kDefaultWidth = 2400;
    static constexpr int kDefaultHeight = 1080;

    static int width();
    static int height();
    // Negative sizes are taken as 0.
    static void SetResolution(int width, int height);
    // Until a safe area is set it follows the full screen; after that it stays as set.
    static Rect safeArea();
    static void setSafeArea(const Rect& area);
    static void ResetSafeArea();
    // Turning to a portrait or landscape orientation swaps width and height when they do not match it.
    static ScreenOrientation orientation();
    static void setOrientation(ScreenOrientation o);
    static float dpi();
    static void setDpi(float dpi);
    // width / height, or 1 on a screen with no height.
    static float aspect();
};

}  // namespace engine
