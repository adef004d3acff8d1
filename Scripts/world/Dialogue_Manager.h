#pragma once
// The dialogue runner. What the hero reads of it so far; the dialogues follow.
#include "engine/core/Behaviour.h"
#include "engine/core/Reflection.h"

class quest_item;

class Dialogue_Manager : public engine::Behaviour {
public:
    static constexpr const char* TypeName = "Dialogue_Manager";

    // A dialogue is running: the hero and the enemies hold still.
    static inline bool _conversation = false;
    // Set by a trigger area whose first animated object is a quest item; its area plays when the dialogue ends.
    engine::Ref<quest_item> QuestItem;

    static void ResetStatics() { _conversation = false; }

    static void Describe(engine::TypeTable<Dialogue_Manager>&) {}
};
