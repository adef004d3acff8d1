#pragma once
// Watches the back key (Android's back button drives the keyboard's Escape key) and tells whoever listens,
// every frame while it is held.
#include "engine/core/Behaviour.h"
#include "engine/core/Event.h"

namespace zorv {

class AndroidInputChecker : public engine::Behaviour {
public:
    static constexpr const char* TypeName = "AndroidInputChecker";

    // Raised on every frame the back key is down; no edge detection.
    inline static engine::Event<> OnBackButtonPressed;

    static bool IsBackButtonPressed();
    void Logic();

    static void ResetStatics() { OnBackButtonPressed.Clear(); }

    static void Describe(engine::TypeTable<AndroidInputChecker>&) {}

protected:
    void Update() override { Logic(); }
};

}  // namespace zorv
