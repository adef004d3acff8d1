#pragma once
// Reading scenes, templates and data assets from the content folder. This comment is the reference of
// the content format.
//
// Files
//   content/scenes/<build index>_<name>.json   a scene: {"objects": [object, ...]}; the build index is a
//                                              whole number from 0, one file per index
//   content/Resources/<path>.json              a packed resource, loaded by <path>: {"template": object},
//                                              {"asset": {"type": "TypeName", "fields": {...}}}, or another
//                                              registered kind ({"clip": ...}, {"animator": ...}, ...)
//
// An object
//   {"name": "Canvas", "tag": "Untagged", "layer": 0 | "Ground", "active": true,
//    "position": [x,y,z], "rotation": [ex,ey,ez] | [x,y,z,w], "scale": [x,y,z],
//    "components": [{"type": "TypeName", "enabled": true, "fields": {"field": value, ...}}, ...],
//    "children": [object, ...]}
//   Every key is optional. The fields a component takes are those of its type's Describe table; a field
//   that is not there is an error.
//
// A placed template: an object with "template": "<resource path>"
//   {"template": "Enemies/Orc", "name": "Orc_1", "position": [4, 0, 0],
//    "components": [{"type": "EnemyHealth", "fields": {"maxHealth": 80, "target": "Hero"}}],
//    "children": [{"name": "Weapon", "active": false},
//                 {"name": "Marker", "components": [{"type": "Light"}]}]}
//   The template's objects are copied, then the entry is applied on top of the copy:
//   - name, tag, layer, active and the pose replace the template's (the name defaults to the template's);
//   - a "components" entry whose type the object already has sets that component's fields (and enabled)
//     and leaves the rest as the template has them; the second entry of a type goes to the second
//     component of that type, and so on; an entry beyond the ones the object has adds a component;
//   - a "children" entry whose name is a child of the template merges into that child by the same rules,
//     at any depth; any other entry (a new name, or a placed template) adds a child;
//   - a field set here replaces the field's value whole, except a record ({...}), which sets only the keys
//     given.
//   References written in the placement resolve in the placing file (the scene, or the template that
//   places it); the template's own references stay inside the copy. Templates may place templates; a
//   template that places itself, directly or through others, is an error naming the chain.
//
// References (fields holding a scene object, a component or a resource)
//   "Canvas/Panel"        a path of names inside the same file: in a scene from one of its roots, in a
//                         template from the template's root ("." or "" is the root itself); the first
//                         object in file order with that path. A component field takes the first component
//                         of its type on that object.
//   {"resource": "path"}  a packed resource (for a component field: the first such component of a
//                         template resource). A resource that refers back to itself, directly or through
//                         others, is an error naming the chain.
//   null                  none.
//   References inside records and lists of records resolve the same way, and a copy (Instantiate) re-points
//   every reference into the copied tree at the copy's own objects.
//
// Errors: one line naming the file, object, component and key; a file that fails leaves nothing of itself
// in the runtime (a scene loads whole or not at all).
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/FieldCodec.h"
#include "engine/core/SceneObject.h"

namespace engine {
class Runtime;

namespace content {
// Reads a whole file as text; false with "<path>: cannot be read" in error when it cannot.
bool ReadTextFile(const std::string& path, std::string& out, std::string& error);
// Reads a whole JSON file through ParseJsonText (JsonText.h); throws ContentError naming the file on a missing
// file, broken JSON or nesting too deep.
Json ReadJsonFile(const std::string& path);
// Creates the scene's objects (not yet active) and returns its roots in file order. Throws ContentError
// and leaves nothing behind when any part of the scene is bad.
std::vector<SceneObject*> LoadSceneFile(Runtime& rt, const std::string& path, int buildIndex);
// Creates a template root (and its children) from an object description; an unnamed root takes
// defaultName. Throws ContentError and leaves nothing behind when any part is bad.
SceneObject* BuildTemplate(Runtime& rt, const Json& object, const std::string& file, const std::string& defaultName = {});
// Reads the fields of an engine object (a data asset or component) from {"field": value, ...}.
void ReadFields(Object& target, const Json& fields, LoadContext& ctx);

struct SceneFile {
    int buildIndex = -1;
    std::string name;
    std::string file;
};
// The scene files of a content folder in build-index order. A file there whose name is not
// <build index>_<name>.json, whose index is out of range, or whose index another file has, is reported
// (one line naming it) and left out.
std::vector<SceneFile> ListSceneFiles(const std::string& contentDir, const std::function<void(const std::string&)>& report);

// Marks a scene or resource being read: a resource that fails inside another read fails that whole read
// (its one error line reaches the outermost reader) instead of being reported on its own.
class ReadingScope {
public:
    ReadingScope();
    ~ReadingScope();
    ReadingScope(const ReadingScope&) = delete;
    ReadingScope& operator=(const ReadingScope&) = delete;
    // Whether another read is under way around this one.
    bool nested() const { return nested_; }

private:
    bool nested_ = false;
};
}  // namespace content
}  // namespace engine
