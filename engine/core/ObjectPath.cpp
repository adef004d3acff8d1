/*
 * Builds slash-separated paths by climbing from an object's transform to the root, then reading
 * the collected chain backwards.
 */
#include "engine/core/ObjectPath.h"

#include <vector>

#include "engine/core/SceneObject.h"

namespace engine {

std::string ObjectPath(const SceneObject& o) {
    std::vector<const SceneObject*> chain;
    for (const Transform* t = &o.transform(); t; t = t->parent()) chain.push_back(&t->sceneObject());
    std::string path;
    for (auto it = chain.rbegin(); it != chain.rend(); ++it) {
        if (!path.empty()) path += '/';
        path += (*it)->name();
    }
    return path;
}

// Null gives an empty string.
std::string ReferenceText(const Object* o) {
    if (!o) return {};
    if (auto* so = dynamic_cast<const SceneObject*>(o)) return ObjectPath(*so);
    // A component without an owner falls through to its own name() below.
    if (auto* c = dynamic_cast<const Component*>(o))
        if (SceneObject* owner = c->sceneObjectPtr()) return ObjectPath(*owner);
    return o->name();
}

}  // namespace engine
