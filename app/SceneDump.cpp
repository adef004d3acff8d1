/*
 * Builds a JSON picture of the live scene. DumpScene writes the clocks and the active scene, then
 * passes each root to AddObject, which appends an entry for the object and recurses into its
 * children. ComponentDoc has each described field written by that field's own writer and passes
 * the result through ShortenForDump.
 */
#include "app/SceneDump.h"

#include <exception>
#include <vector>

#include "engine/core/ObjectPath.h"
#include "engine/core/Reflection.h"
#include "engine/core/SceneObject.h"
#include "engine/loop/Runtime.h"
#include "engine/core/Json.h"

using engine::Json;

namespace {

Json ComponentDoc(const engine::Component& c) {
    Json doc = Json::object();
    const engine::TypeInfo* type = c.type();
    // A component without a type record is still listed, by its typeName and without fields.
    doc["type"] = type ? type->name : c.typeName();
    if (c.hasEnabledFlag()) doc["enabled"] = c.isEnabled();
    if (!type || type->fields.empty()) return doc;
    Json fields = Json::object();
    // The writers take an untyped pointer, so the Object base is picked before the type is lost;
    // the component's own address could differ from it.
    const void* self = static_cast<const engine::Object*>(&c);
    for (const engine::FieldInfo& f : type->fields) {
        try {
            fields[f.name] = ShortenForDump(f.write(self));
        } catch (const std::exception& e) {
            // One field that cannot be written must not cost the rest of the picture.
            fields[f.name] = std::string("<not written: ") + e.what() + ">";
        }
    }
    doc["fields"] = std::move(fields);
    return doc;
}

void AddObject(const engine::SceneObject& o, Json& out) {
    Json doc = Json::object();
    doc["path"] = engine::ObjectPath(o);
    doc["active"] = o.activeSelf();
    doc["activeInHierarchy"] = o.activeInHierarchy();
    doc["scene"] = o.scene();
    doc["position"] = engine::FieldCodec<engine::Vector3>::write(o.transform().position());
    Json comps = Json::array();
    for (const auto& c : o.components()) {
        if (c->type() == &engine::TypeOf<engine::Transform>()) continue;  // its world position is above
        comps.push_back(ComponentDoc(*c));
    }
    doc["components"] = std::move(comps);
    // Pushed before the recursion, so a parent comes ahead of its children. The list is flat:
    // nesting shows only in the paths.
    out.push_back(std::move(doc));
    // A child that is no longer alive is left out together with everything below it.
    for (const engine::Transform* child : o.transform().children())
        if (child->sceneObject().alive()) AddObject(child->sceneObject(), out);
}

}  // namespace

Json ShortenForDump(const Json& v) {
    if (v.is_array()) {
        Json a = Json::array();
        size_t n = std::min(v.size(), kDumpListLimit);
        for (size_t i = 0; i < n; ++i) a.push_back(ShortenForDump(v[i]));
        // A list of 16 stays a plain array; one of 17 becomes an object with count 17 and its
        // first 16 entries, so a reader of the dump has to expect both shapes.
        if (v.size() <= kDumpListLimit) return a;
        Json cut = Json::object();
        cut["count"] = v.size();
        cut["first"] = std::move(a);
        return cut;
    }
    if (v.is_object()) {
        Json o = Json::object();
        for (auto it = v.begin(); it != v.end(); ++it) o[it.key()] = ShortenForDump(it.value());
        return o;
    }
    if (v.is_string() && v.get_ref<const std::string&>().size() > kDumpTextLimit) {
        const std::string& s = v.get_ref<const std::string&>();
        // s[cut] is the first byte left out. If it continues a UTF-8 character, the cut moves back
        // to that character's start: with one at bytes 199 to 201 it goes from 200 to 199, and the
        // character is dropped whole.
        size_t cut = kDumpTextLimit;
        while (cut > 0 && (static_cast<unsigned char>(s[cut]) & 0xC0) == 0x80) --cut;  // whole characters only
        return s.substr(0, cut) + "... (" + std::to_string(s.size()) + " bytes)";
    }
    return v;
}

Json DumpScene(engine::Runtime& rt) {
    Json doc = Json::object();
    const auto& clocks = rt.clocks();
    doc["frame"] = clocks.frameCount;
    doc["realTime"] = clocks.realTime;
    doc["time"] = clocks.time;
    engine::SceneInfo scene = rt.activeScene();
    // Without a valid active scene the name is written as null.
    doc["scene"] = scene.isValid() ? Json(scene.name) : Json();
    doc["buildIndex"] = scene.buildIndex;
    Json objects = Json::array();
    for (engine::SceneObject* root : rt.RootObjects(true)) AddObject(*root, objects);
    doc["objects"] = std::move(objects);
    return doc;
}
