#pragma once
// Wiring of a button's first stored click listener, and a file test by asset id that headless always fails.
#include <string>

#include "engine/core/Object.h"
#include "engine/core/Reflection.h"

namespace engine {
class Button;
}

namespace zorv {

class EngineExtension {
public:
    // Stored listener 0 (made when the button has none) calls `method` on methodParent; the others stay.
    static void SetButtonPersistentListener(engine::Button* button, engine::Object* methodParent, const engine::MethodInfo& method);
    // The same with the method's name and an int passed to it.
    static void SetButtonPersistentListener(engine::Button* button, engine::Object* methodParent, const std::string& method,
                                            int number);
    static bool IsGUIDFileExists(const std::string& GUID);
};

}  // namespace zorv
