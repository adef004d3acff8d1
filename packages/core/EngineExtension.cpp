/*
 * Points a button's stored click listener 0 at a named method; both overloads go through
 * StoredClick, which rejects a null button before anything is changed.
 */
#include "packages/core/EngineExtension.h"

#include "engine/ui/UIControls.h"
#include "packages/core/Errors.h"

namespace zorv {

namespace {
engine::UICallbacks<>& StoredClick(engine::Button* button) {
    if (!button) throw NullReferenceException("The button is none.");
    engine::UICallbacks<>& onClick = button->onClick;
    // Entry 0 has to exist before the callers set it. A button that already has listeners gets no
    // new one; its entry 0 is overwritten.
    if (onClick.GetPersistentEventCount() == 0) onClick.AddPersistentListener();
    return onClick;
}
}  // namespace

void EngineExtension::SetButtonPersistentListener(engine::Button* button, engine::Object* methodParent,
                                                  const engine::MethodInfo& method) {
    StoredClick(button).SetPersistentListener(0, methodParent, method.name);
}

void EngineExtension::SetButtonPersistentListener(engine::Button* button, engine::Object* methodParent,
                                                  const std::string& method, int number) {
    StoredClick(button).SetPersistentListener(0, methodParent, method, engine::MessageArg(number));
}

bool EngineExtension::IsGUIDFileExists(const std::string& GUID) {
    (void)GUID;
    return false;
}

}  // namespace zorv
