#pragma once
// A place that completes its quest when the hero first reaches it. The first touch uses it up for the
// scene visit, whether or not its quest was the active one.
#include "engine/core/Behaviour.h"
#include "engine/core/Reflection.h"

class Quest_Manager;

class Quest_Trigger : public engine::Behaviour {
public:
    static constexpr const char* TypeName = "Quest_Trigger";

    engine::Ref<Quest_Manager> questManager;
    bool activated = false;
    int questindex = 0;  // the quest this place completes

    void Awake() override;
    void OnTriggerStay(engine::Collider& other) override;

    static void Describe(engine::TypeTable<Quest_Trigger>& t);
};
