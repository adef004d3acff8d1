/*
 * Raises OnBackButtonPressed from Logic when the escape key reads as pressed; without a keyboard
 * or a listener nothing happens.
 */
#include "Scripts/app/AndroidInputChecker.h"

#include "engine/InputState.h"

bool AndroidInputChecker::IsBackButtonPressed() {
    const engine::KeyboardDevice* keyboard = engine::KeyboardDevice::current();
    return keyboard && keyboard->isPressed("escape");
}

void AndroidInputChecker::Logic() {
    if (IsBackButtonPressed() && !OnBackButtonPressed.empty()) OnBackButtonPressed.Raise();
}
