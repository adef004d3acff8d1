#pragma once
// Where an object sits, written the way content names it: the root's name, then each child's ("Canvas/Panel/Ok").
#include <string>

namespace engine {

class Object;
class SceneObject;

std::string ObjectPath(const SceneObject& o);
// What a written reference reads: a scene object's path (a component's object's), else the object's name.
std::string ReferenceText(const Object* o);

}  // namespace engine
