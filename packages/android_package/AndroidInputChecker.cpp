/*
 * Polls the Escape key and raises the shared event while it is held; a missing keyboard device
 * counts as not pressed.
 */
#include "packages/android_package/AndroidInputChecker.h"

#include "engine/input/InputState.h"

namespace zorv {

bool AndroidInputChecker::IsBackButtonPressed() {
    const engine::KeyboardDevice* keyboard = engine::KeyboardDevice::current();
    return keyboard && keyboard->isPressed("escape");
}

void AndroidInputChecker::Logic() {
    if (IsBackButtonPressed() && !OnBackButtonPressed.empty()) OnBackButtonPressed.Raise();
}

}  // namespace zorv
