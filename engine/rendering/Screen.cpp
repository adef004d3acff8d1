/*
 * Reads and changes the simulated screen held in the current render state. Each accessor fetches
 * that state anew through one helper, so the class keeps nothing itself and follows whichever
 * state is current. Size, orientation and safe area are stored separately, and turning the screen
 * may exchange the two sizes.
 */
#include "engine/rendering/Screen.h"

#include <utility>

#include "engine/rendering/RenderSystem.h"

namespace engine {
namespace {
ScreenState& S() { return CurrentRenderState().screen; }
bool IsPortrait(ScreenOrientation o) { return o == ScreenOrientation::Portrait || o == ScreenOrientation::PortraitUpsideDown; }
bool IsLandscape(ScreenOrientation o) { return o == ScreenOrientation::LandscapeLeft || o == ScreenOrientation::LandscapeRight; }
}  // namespace

int Screen::width() { return S().width; }
int Screen::height() { return S().height; }

void Screen::SetResolution(int width, int height) {
    S().width = width < 0 ? 0 : width;
    S().height = height < 0 ? 0 : height;
}

Rect Screen::safeArea() {
    // The full-screen rectangle is computed on request, so it follows later size changes; a stored
    // area does not.
    const ScreenState& s = S();
    if (s.customSafeArea) return s.safeArea;
    return Rect(0, 0, static_cast<float>(s.width), static_cast<float>(s.height));
}

void Screen::setSafeArea(const Rect& area) {
    S().customSafeArea = true;
    S().safeArea = area;
}

void Screen::ResetSafeArea() { S().customSafeArea = false; }

ScreenOrientation Screen::orientation() { return S().orientation; }

void Screen::setOrientation(ScreenOrientation o) {
    ScreenState& s = S();
    // 2400 x 1080 turned to Portrait becomes 1080 x 2400. AutoRotation matches neither helper and
    // a square screen fails both strict comparisons, so their sizes stay.
    s.orientation = o;
    // The device turns: the long side follows the orientation.
    if ((IsPortrait(o) && s.width > s.height) || (IsLandscape(o) && s.height > s.width)) std::swap(s.width, s.height);
}

float Screen::dpi() { return S().dpi; }
void Screen::setDpi(float dpi) { S().dpi = dpi; }

float Screen::aspect() {
    const ScreenState& s = S();
    return s.height > 0 ? static_cast<float>(s.width) / static_cast<float>(s.height) : 1.0f;
}

}  // namespace engine
