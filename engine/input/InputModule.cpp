#include "engine/input/InputModule.h"

#include "engine/input/InputActions.h"
#include "engine/input/InputState.h"
#include "engine/content/Resources.h"
#include "engine/core/Json.h"

namespace engine {

void RegisterInput(Runtime& runtime) {
    // Made now, not on first use: systems must exist before the frame loop walks them.
    runtime.system<InputSystem>();
    Resources::RegisterKind("inputactions", [](const Json& value, LoadContext& ctx) -> std::unique_ptr<Object> {
        auto def = InputActionDefinition::Read(value, ctx);
        def->setTypeInfo(&TypeOf<InputActionDefinition>());
        return def;
    });
}

}  // namespace engine
