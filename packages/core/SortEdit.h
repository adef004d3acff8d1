#pragma once
// Flags a scene object whose sorting the editor tooling leaves alone.
#include "engine/core/Behaviour.h"

namespace zorv {

class SortEdit : public engine::Behaviour {
public:
    static constexpr const char* TypeName = "SortEdit";
    static constexpr const char* FullTypeName = "Zorv.SortEdit";
    bool Overriden = false;

    static void Describe(engine::TypeTable<SortEdit>& t) { t.Field("Overriden", &SortEdit::Overriden); }
};

}  // namespace zorv
