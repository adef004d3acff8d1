#pragma once
// Reading scenes, templates and data assets from the content folder.
//
// An object:   {"name": "Canvas", "tag": "Untagged", "layer": 0 | "Ground", "active": true,
//               "position": [x,y,z], "rotation": [ex,ey,ez] | [x,y,z,w], "scale": [x,y,z],
//               "components": [{"type": "TypeName", "enabled": true, "fields": {...}}],
//               "children": [object, ...]}
//              or {"template": "Enemies/Orc", ...name/tag/layer/active/pose overrides...}
// A scene:     {"objects": [object, ...]}  in content/scenes/<build index>_<name>.json
// A resource:  content/Resources/<path>.json holding {"template": object} or
//              {"asset": {"type": "TypeName", "fields": {...}}}, or another registered kind.
// Reference fields name a path inside the same file ("Canvas/Panel"; "." is a template's root) or
// {"resource": "path"}.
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
// Reads a whole JSON file; throws ContentError naming the file on a missing file or broken JSON.
Json ReadJsonFile(const std::string& path);
// Creates the scene's objects (not yet active) and returns its roots in file order.
std::vector<SceneObject*> LoadSceneFile(Runtime& rt, const std::string& path, int buildIndex);
// Creates a template root (and its children) from an object description.
SceneObject* BuildTemplate(Runtime& rt, const Json& object, const std::string& file);
// Reads the fields of an engine object (a data asset or component) from {"field": value, ...}.
void ReadFields(Object& target, const Json& fields, LoadContext& ctx);
}  // namespace content
}  // namespace engine
