#include "engine/content/Content.h"

#include <fstream>
#include <sstream>

#include "engine/core/Behaviour.h"
#include "engine/core/Layers.h"
#include "engine/core/Log.h"
#include "engine/content/Resources.h"
#include "engine/loop/Runtime.h"

namespace engine::content {
namespace {

const char* kObjectKeys[] = {"name", "tag", "layer", "active", "position", "rotation", "scale",
                             "components", "children", "template"};

struct Builder {
    Runtime& rt;
    LoadContext ctx;
    bool isTemplate;
    int scene;
    std::vector<SceneObject*> roots;
    SceneObject* templateRoot = nullptr;

    void checkKeys(const Json& o, const std::string& path) {
        for (auto it = o.begin(); it != o.end(); ++it) {
            bool known = false;
            for (const char* k : kObjectKeys) known |= it.key() == k;
            if (!known) {
                LoadContext c = ctx;
                c.object = path;
                c.key = it.key();
                c.Fail("unknown object key (expected name, tag, layer, active, position, rotation, scale, components, children or template)");
            }
        }
    }

    int readLayer(const Json& v, LoadContext& c) {
        if (v.is_string()) {
            int l = Layers::NameToLayer(v.get<std::string>());
            if (l < 0) c.Fail("unknown layer name '" + v.get<std::string>() + "'");
            return l;
        }
        int l = 0;
        FieldCodec<int>::read(v, l, c);
        if (l < 0 || l > 31) c.Fail("layer must be 0 to 31");
        return l;
    }

    SceneObject* make(const std::string& name) {
        if (isTemplate) {
            SceneObject* o = rt.CreateTemplateRoot(name);
            return o;
        }
        auto owned = std::make_unique<SceneObject>(name);
        SceneObject* o = owned.get();
        o->transform().setTypeInfo(&TypeOf<Transform>());
        rt.registerObject(std::move(owned));
        return o;
    }

    SceneObject* build(const Json& o, SceneObject* parent, const std::string& parentPath) {
        if (!o.is_object()) {
            LoadContext c = ctx;
            c.object = parentPath;
            c.Fail("expected an object description");
        }
        std::string name = o.value("name", std::string());
        if (o.contains("name") && !o["name"].is_string()) {
            LoadContext c = ctx;
            c.object = parentPath;
            c.key = "name";
            c.Fail("expected a string");
        }
        std::string path = parentPath.empty() ? name : parentPath + "/" + name;
        checkKeys(o, path);
        LoadContext c = ctx;
        c.object = path;

        SceneObject* obj = nullptr;
        if (o.contains("template")) {
            c.key = "template";
            if (!o["template"].is_string()) c.Fail("expected a resource path");
            if (isTemplate) c.Fail("templates cannot place other templates");
            std::string res = o["template"].get<std::string>();
            SceneObject* tpl = Resources::LoadTemplate(res);
            if (!tpl) c.Fail("template resource '" + res + "' not found");
            obj = rt.Instantiate(*tpl, nullptr, nullptr, nullptr, false, false);
            if (name.empty()) name = tpl->name();
            obj->setName(name);
            if (parent) obj->transform().SetParent(&parent->transform(), false);
            c.key.clear();
        } else {
            obj = make(name);
        }
        if (!isTemplate) SceneObjectAccess::SetScene(*obj, scene);
        if (o.contains("tag")) {
            c.key = "tag";
            std::string t;
            FieldCodec<std::string>::read(o["tag"], t, c);
            obj->setTag(t);
        }
        if (o.contains("layer")) {
            c.key = "layer";
            obj->setLayer(readLayer(o["layer"], c));
        }
        if (o.contains("active")) {
            c.key = "active";
            bool a = true;
            FieldCodec<bool>::read(o["active"], a, c);
            SceneObjectAccess::SetActiveSelfRaw(*obj, a);
        }
        Transform& t = obj->transform();
        if (o.contains("position")) {
            c.key = "position";
            Vector3 v;
            FieldCodec<Vector3>::read(o["position"], v, c);
            t.setLocalPosition(v);
        }
        if (o.contains("rotation")) {
            c.key = "rotation";
            Quaternion q;
            FieldCodec<Quaternion>::read(o["rotation"], q, c);
            t.setLocalRotation(q);
        }
        if (o.contains("scale")) {
            c.key = "scale";
            Vector3 v;
            FieldCodec<Vector3>::read(o["scale"], v, c);
            t.setLocalScale(v);
        }
        c.key.clear();
        if (parent && !o.contains("template")) {
            SceneObjectAccess::AttachRaw(t, parent->transform());
        }
        if (o.contains("components")) {
            const Json& list = o["components"];
            if (!list.is_array()) {
                c.key = "components";
                c.Fail("expected an array");
            }
            for (const Json& cj : list) buildComponent(*obj, cj, c);
        }
        if (o.contains("children")) {
            const Json& kids = o["children"];
            if (!kids.is_array()) {
                c.key = "children";
                c.Fail("expected an array");
            }
            for (const Json& k : kids) build(k, obj, path);
        }
        return obj;
    }

    void buildComponent(SceneObject& obj, const Json& cj, LoadContext c) {
        if (!cj.is_object() || !cj.contains("type") || !cj["type"].is_string()) c.Fail("component needs a \"type\" name");
        std::string typeName = cj["type"].get<std::string>();
        c.component = typeName;
        for (auto it = cj.begin(); it != cj.end(); ++it)
            if (it.key() != "type" && it.key() != "enabled" && it.key() != "fields") {
                c.key = it.key();
                c.Fail("unknown component key (expected type, enabled or fields)");
            }
        const TypeInfo* type = TypeRegistry::Find(typeName);
        if (!type || !type->isComponent) c.Fail("unknown component type");
        Component* comp = nullptr;
        if (typeName == "Transform") {
            comp = &obj.transform();
        } else {
            if (!type->createComponent) c.Fail("component type cannot be created");
            auto made = type->createComponent();
            made->setTypeInfo(type);
            comp = made.get();
            SceneObjectAccess::AddRaw(obj, std::move(made));
        }
        if (cj.contains("enabled")) {
            c.key = "enabled";
            bool en = true;
            FieldCodec<bool>::read(cj["enabled"], en, c);
            if (auto* b = dynamic_cast<Behaviour*>(comp)) b->setEnabledRaw(en);
            c.key.clear();
        }
        if (cj.contains("fields")) {
            LoadContext fc = c;
            fc.deferred.clear();
            ReadFields(*comp, cj["fields"], fc);
            for (auto& d : fc.deferred) ctx.deferred.push_back(std::move(d));
        }
    }
};

Object* ResolveIn(const std::vector<SceneObject*>& roots, SceneObject* templateRoot, const Json& v,
                  const std::function<bool(Object*)>& accepts) {
    auto pick = [&](Object* o) -> Object* {
        if (!o) return nullptr;
        if (accepts(o)) return o;
        if (auto* so = dynamic_cast<SceneObject*>(o))
            for (auto& c : so->components())
                if (accepts(c.get())) return c.get();
        return nullptr;
    };
    if (v.is_object()) {
        std::string res = v["resource"].is_string() ? v["resource"].get<std::string>() : std::string();
        return pick(Resources::LoadObject(res));
    }
    std::string path = v.get<std::string>();
    if (templateRoot) {
        if (path.empty() || path == ".") return pick(templateRoot);
        Transform* t = templateRoot->transform().Find(path);
        return t ? pick(&t->sceneObject()) : nullptr;
    }
    auto slash = path.find('/');
    std::string head = path.substr(0, slash);
    for (SceneObject* r : roots) {
        if (r->name() != head) continue;
        if (slash == std::string::npos) return pick(r);
        Transform* t = r->transform().Find(path.substr(slash + 1));
        if (t) return pick(&t->sceneObject());
    }
    return nullptr;
}

}  // namespace

bool ReadTextFile(const std::string& path, std::string& out, std::string& error) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        error = path + ": cannot be read";
        return false;
    }
    std::stringstream ss;
    ss << in.rdbuf();
    out = ss.str();
    return true;
}

Json ReadJsonFile(const std::string& path) {
    std::string text, error;
    if (!ReadTextFile(path, text, error)) throw ContentError(error);
    try {
        return Json::parse(text);
    } catch (const Json::parse_error& e) {
        throw ContentError(path + ": broken JSON: " + e.what());
    }
}

void ReadFields(Object& target, const Json& fields, LoadContext& ctx) {
    const TypeInfo* type = target.type();
    if (!fields.is_object()) ctx.Fail("\"fields\" must be an object");
    if (!type) ctx.Fail("type has no field table");
    for (auto it = fields.begin(); it != fields.end(); ++it) {
        ctx.key = it.key();
        const FieldInfo* f = type->FindField(it.key());
        if (!f) ctx.Fail("unknown field of " + type->name);
        f->read(static_cast<Object*>(&target), it.value(), ctx);
    }
    ctx.key.clear();
}

std::vector<SceneObject*> LoadSceneFile(Runtime& rt, const std::string& path, int buildIndex) {
    Json doc = ReadJsonFile(path);
    Builder b{rt, {}, false, buildIndex, {}, nullptr};
    b.ctx.file = path;
    if (!doc.is_object() || !doc.contains("objects") || !doc["objects"].is_array())
        throw ContentError(path + ": a scene needs an \"objects\" array");
    std::vector<SceneObject*> roots;
    b.ctx.resolve = [&roots](const Json& v, const std::function<bool(Object*)>& accepts) {
        return ResolveIn(roots, nullptr, v, accepts);
    };
    try {
        for (const Json& o : doc["objects"]) roots.push_back(b.build(o, nullptr, ""));
        auto deferred = std::move(b.ctx.deferred);
        for (auto& d : deferred) d();
    } catch (...) {
        for (SceneObject* r : roots) rt.DestroyImmediate(r);
        throw;
    }
    for (SceneObject* r : roots) {
        std::vector<Transform*> stack{&r->transform()};
        while (!stack.empty()) {
            Transform* t = stack.back();
            stack.pop_back();
            SceneObjectAccess::SetLive(t->sceneObject());
            for (Transform* c : t->children()) stack.push_back(c);
        }
    }
    return roots;
}

SceneObject* BuildTemplate(Runtime& rt, const Json& object, const std::string& file) {
    Builder b{rt, {}, true, -2, {}, nullptr};
    b.ctx.file = file;
    SceneObject* root = nullptr;
    b.ctx.resolve = [&root](const Json& v, const std::function<bool(Object*)>& accepts) {
        return ResolveIn({}, root, v, accepts);
    };
    root = b.build(object, nullptr, "");
    auto deferred = std::move(b.ctx.deferred);
    for (auto& d : deferred) d();
    return root;
}

}  // namespace engine::content
