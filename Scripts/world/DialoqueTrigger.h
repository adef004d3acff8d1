#pragma once
// The area that starts a level's dialogue. The hero only looks for it (and where it stands) so far; the
// dialogues follow.
#include "engine/core/Behaviour.h"
#include "engine/core/Reflection.h"

class DialoqueTrigger : public engine::Behaviour {
public:
    static constexpr const char* TypeName = "DialoqueTrigger";
    static void Describe(engine::TypeTable<DialoqueTrigger>&) {}
};
