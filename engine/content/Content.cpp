/*
 * Builds scene and template objects from JSON in two passes, and lists the scene files of a
 * content folder. Builder::build walks a description from the top, stages the objects it creates
 * and applies their keys; work that field readers put off collects in ctx.deferred.
 * Builder::finish then indexes the object paths, runs that work and only afterwards moves the
 * objects into the runtime. An exception before that last step destroys the staged objects along
 * with the Builder. ReadingScope keeps a depth count in the runtime, so a read can tell whether it
 * runs inside another one.
 */
#include "engine/content/Content.h"
#include "engine/content/JsonText.h"

#include <algorithm>
#include <charconv>
#include <filesystem>
#include <fstream>
#include <limits>
#include <map>
#include <sstream>
#include <unordered_map>

#include "engine/core/Behaviour.h"
#include "engine/core/Layers.h"
#include "engine/core/Log.h"
#include "engine/content/Resources.h"
#include "engine/loop/Runtime.h"
#include "engine/loop/World.h"
#include "engine/core/Json.h"

namespace engine::content {
namespace {

std::string Join(const std::string& parent, const std::string& name) { return parent.empty() ? name : parent + "/" + name; }

// How many scene and resource reads are under way in this runtime, one inside another.
struct ReadDepth : RuntimeSystem {
    int depth = 0;
};

// Reads one file's objects. Everything it creates stays outside the runtime until the whole file, its
// references included, has been read: a bad file leaves nothing behind.
struct Builder {
    Runtime& rt;
    LoadContext ctx;
    bool isTemplate;
    // Used only for scenes: finish passes it to SetScene, and templates take the other branch.
    int scene;
    // Owns the objects until finish moves them into the runtime. The pointers in roots and paths
    // refer to objects owned here.
    std::vector<std::unique_ptr<SceneObject>> staged;  // in creation order
    std::vector<SceneObject*> roots;                   // a scene's roots in file order; a template's root
    std::unordered_map<std::string, SceneObject*> paths;  // every object by its path; the first one wins
    std::string rootName;                              // a template's root when the file names none

    Builder(Runtime& r, const std::string& file, bool tpl, int sceneIndex) : rt(r), isTemplate(tpl), scene(sceneIndex) {
        ctx.file = file;
        // The callback holds this Builder's address, so a copied Builder would resolve against the
        // roots and paths of another one; the deleted copy constructor rules that out.
        ctx.resolve = [this](const Json& v, const std::function<bool(Object*)>& accepts) { return resolve(v, accepts); };
    }
    Builder(const Builder&) = delete;

    LoadContext at(const std::string& object, const std::string& key = {}) const {
        LoadContext c = ctx;
        c.object = object;
        c.key = key;
        return c;
    }

    void checkKeys(const Json& o, const std::string& path) const {
        CheckKeys(o, at(path),
                  {"name", "tag", "layer", "active", "position", "rotation", "scale", "components", "children",
                   "template"},
                  "unknown object key");
    }

    // Accepts a name or a number. NameToLayer answers an unknown name with a negative value, and a
    // number must lie in 0 to 31, so 31 passes and 32 fails.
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

    // The returned pointer stays valid while staged grows: the vector moves its unique_ptrs, not
    // the objects they own.
    SceneObject* make(std::string name) {
        staged.push_back(std::make_unique<SceneObject>(std::move(name)));
        return staged.back().get();
    }

    // Reads one object description (a new object or a placed template) under parent.
    SceneObject* build(const Json& o, SceneObject* parent, const std::string& parentPath) {
        if (!o.is_object()) at(parentPath).Fail("expected an object description");
        // Checked before o.value() below, which would throw the JSON library's own type error for
        // a name that is not a string, without the file and object.
        if (o.contains("name") && !o["name"].is_string()) at(parentPath, "name").Fail("expected a string");
        std::string name = o.value("name", std::string());
        // Only a root takes the default name, and for scenes rootName is empty. When a template's
        // unnamed root is itself a placed template, the default replaces the copied name.
        if (name.empty() && !parent) name = rootName;
        bool placed = o.contains("template");
        SceneObject* obj = placed ? place(o, name, parentPath) : make(name);
        // Uses the object's name and not the entry's, because an unnamed placement keeps the
        // template's name: under Camp, a copy whose root is called Orc gets the path Camp/Orc.
        std::string path = Join(parentPath, obj->name());
        checkKeys(o, path);
        if (parent) SceneObjectAccess::AttachRaw(obj->transform(), parent->transform());
        apply(o, *obj, path, placed);
        return obj;
    }

    // A copy of the named template, named as the entry says.
    SceneObject* place(const Json& o, const std::string& name, const std::string& parentPath) {
        LoadContext c = at(Join(parentPath, name), "template");
        if (!o["template"].is_string()) c.Fail("expected a resource path");
        std::string res = o["template"].get<std::string>();
        // Without a slash rfind returns npos, and npos + 1 wraps to 0, so the whole path is taken:
        // "Enemies/Orc" and "Orc" both give Orc.
        if (name.empty()) c.object = Join(parentPath, res.substr(res.rfind('/') + 1));  // the copy's likely name
        Object* found = nullptr;
        try {
            found = Resources::LoadObject(res);
        } catch (const ReferenceError& e) {
            // Reports the inner problem through this context, so the error names the entry that
            // places the template.
            c.Fail(e.problem);
        }
        if (!found) c.Fail("template resource '" + res + "' not found");
        auto* tpl = dynamic_cast<SceneObject*>(found);
        if (!tpl) c.Fail("resource '" + res + "' is not a template");
        // CopyHierarchy is given staged, so the copies join this file's other objects and finish
        // registers them as well.
        SceneObject* copy = detail::CopyHierarchy(*tpl, staged);
        if (!name.empty()) copy->setName(name);
        return copy;
    }

    // Applies an entry's keys to obj. existing: obj came from a template, so component entries of a type
    // it has set that component, and child entries merge into the children of the same name.
    void apply(const Json& o, SceneObject& obj, const std::string& path, bool existing) {
        // A key that the entry lacks leaves obj untouched, which is how a placement keeps the
        // template's tag, layer or pose.
        LoadContext c = at(path);
        if (o.contains("tag")) {
            c.key = "tag";
            std::string t;
            FieldCodec<std::string>::read(o["tag"], t, c);
            obj.setTag(t);
        }
        if (o.contains("layer")) {
            c.key = "layer";
            obj.setLayer(readLayer(o["layer"], c));
        }
        if (o.contains("active")) {
            c.key = "active";
            bool a = true;
            FieldCodec<bool>::read(o["active"], a, c);
            SceneObjectAccess::SetActiveSelfRaw(obj, a);
        }
        Transform& t = obj.transform();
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
        // Drops the last key read, so that a component error does not name "scale", for example.
        c.key.clear();
        if (o.contains("components")) {
            const Json& list = o["components"];
            if (!list.is_array()) at(path, "components").Fail("expected an array");
            std::map<const TypeInfo*, size_t> seen;  // entries of each type so far
            // Null for a new object, where two entries of one type make two components. For a
            // template copy the counter pairs the second entry of a type with the second existing
            // component.
            for (const Json& cj : list) component(obj, cj, c, existing ? &seen : nullptr);
        }
        if (o.contains("children")) {
            const Json& kids = o["children"];
            if (!kids.is_array()) at(path, "children").Fail("expected an array");
            // Counted before the loop, and mergeTarget looks only at the first had children. Two
            // entries with the same new name therefore add two children instead of merging into
            // one.
            size_t had = existing ? obj.transform().children().size() : 0;
            std::vector<bool> merged(had, false);
            for (const Json& k : kids) {
                if (SceneObject* child = mergeTarget(obj, k, had, merged)) {
                    std::string childPath = Join(path, child->name());
                    // A merged child does not go through build, so its keys are checked here.
                    // Passing true to apply carries the merge rules on to its own components and
                    // children.
                    checkKeys(k, childPath);
                    apply(k, *child, childPath, true);
                } else {
                    build(k, &obj, path);
                }
            }
        }
    }

    // The child of a template copy that a children entry merges into: the first one of that name not
    // yet merged; none for an entry that adds a child.
    static SceneObject* mergeTarget(SceneObject& obj, const Json& k, size_t had, std::vector<bool>& merged) {
        // A new object, or a template without children, has had at 0 and stops here. A malformed
        // entry gets null as well, and build then reports it.
        if (!had || !k.is_object() || k.contains("template") || !k.contains("name") || !k["name"].is_string()) return nullptr;
        const std::string& name = k["name"].get_ref<const std::string&>();
        const auto& kids = obj.transform().children();
        // With two template children named Slot and three entries named Slot, the first entry
        // takes child 0, the second takes child 1, and the third gets null and is built as a new
        // child.
        for (size_t i = 0; i < had; ++i)
            if (!merged[i] && kids[i]->sceneObject().name() == name) {
                merged[i] = true;
                return &kids[i]->sceneObject();
            }
        return nullptr;
    }

    // Finds or creates the component an entry speaks of, then sets its enabled state and fields.
    // The context comes by value, so the names set on it here do not show up in errors about the
    // next entry.
    void component(SceneObject& obj, const Json& cj, LoadContext c, std::map<const TypeInfo*, size_t>* seen) {
        if (!cj.is_object() || !cj.contains("type") || !cj["type"].is_string()) c.Fail("component needs a \"type\" name");
        std::string typeName = cj["type"].get<std::string>();
        c.component = typeName;
        CheckKeys(cj, c, {"type", "enabled", "fields"}, "unknown component key");
        const TypeInfo* type = TypeRegistry::Find(typeName);
        if (!type || !type->isComponent) c.Fail("unknown component type");
        Component* comp = nullptr;
        // The object already has its Transform, even when newly made, so the entry sets that one
        // and never adds a second.
        if (typeName == "Transform") {
            comp = &obj.transform();
        } else if (seen) {
            // The entry's rank among those of its type: 0 for the first, 1 for the second. If the
            // object has one Light, rank 0 finds it, while rank 1 finds none, leaves comp null and
            // leads to the creation below.
            size_t wanted = (*seen)[type]++;
            size_t n = 0;
            for (auto& have : obj.components()) {
                const TypeInfo* t = have->type();
                // Two TypeInfo records with the same id count as one type. The && keeps n from
                // rising for components of other types.
                if ((t == type || (t && t->id == type->id)) && n++ == wanted) {
                    comp = have.get();
                    break;
                }
            }
        }
        if (!comp) {
            if (!type->createComponent) c.Fail("component type cannot be created");
            auto made = type->createComponent();
            // ReadFields looks up the fields through the target's type and fails without one, so
            // the type is set before any field is read.
            made->setTypeInfo(type);
            comp = made.get();
            SceneObjectAccess::AddRaw(obj, std::move(made));
        }
        if (cj.contains("enabled")) {
            c.key = "enabled";
            bool en = true;
            FieldCodec<bool>::read(cj["enabled"], en, c);
            // For a component that is not a Behaviour the value is still read as a bool, then has
            // no effect.
            if (auto* b = dynamic_cast<Behaviour*>(comp)) b->setEnabledRaw(en);
            c.key.clear();
        }
        if (cj.contains("fields")) {
            LoadContext fc = c;
            ReadFields(*comp, cj["fields"], fc);
            // fc is local to this block; finish runs only what is in ctx.deferred, so the work
            // collected here has to move there.
            for (auto& d : fc.deferred) ctx.deferred.push_back(std::move(d));
        }
    }

    // Every object's path, once all exist: from a scene's roots, or below a template's root.
    void indexPaths() {
        struct Item {
            Transform* t;
            std::string path;
        };
        // An explicit stack gives a depth-first walk. Roots and children are pushed in reverse so
        // that they pop in file order; since emplace keeps an existing entry, the first of two
        // roots named A owns the path A.
        std::vector<Item> stack;
        for (auto r = roots.rbegin(); r != roots.rend(); ++r) {
            // A template's root is left out of its paths: Weapon under the root Orc is indexed as
            // Weapon, not Orc/Weapon. resolve handles the root itself.
            if (isTemplate) {
                const auto& kids = (*r)->transform().children();
                for (auto k = kids.rbegin(); k != kids.rend(); ++k) stack.push_back({*k, (*k)->sceneObject().name()});
            } else {
                stack.push_back({&(*r)->transform(), (*r)->name()});
            }
        }
        while (!stack.empty()) {
            Item it = std::move(stack.back());
            stack.pop_back();
            paths.emplace(it.path, &it.t->sceneObject());
            const auto& kids = it.t->children();
            for (auto k = kids.rbegin(); k != kids.rend(); ++k) stack.push_back({*k, it.path + "/" + (*k)->sceneObject().name()});
        }
    }

    // Expects an object holding a resource path, or a string holding an object path. Null means
    // that nothing was found or that accepts turned it down.
    Object* resolve(const Json& v, const std::function<bool(Object*)>& accepts) {
        // The object itself is tried first, then its components in order, so a path to an object
        // can also fill a component field.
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
        const std::string& path = v.get_ref<const std::string&>();
        if (isTemplate && (path.empty() || path == ".")) return pick(roots.front());
        auto it = paths.find(path);
        return it == paths.end() ? nullptr : pick(it->second);
    }

    // Resolves every reference of the file, then hands its objects to the runtime.
    void finish() {
        indexPaths();
        // Running an item may defer more work, so the loop repeats until none is left. The list is
        // moved out first, because adding to it during the inner loop could invalidate the
        // iterators; clear() gives the moved-from list a known state.
        while (!ctx.deferred.empty()) {
            DeferredList work = std::move(ctx.deferred);
            ctx.deferred.clear();
            for (auto& d : work) d();
        }
        // The deferred lookups have all run by now, so a bad reference throws before the first
        // object is handed over.
        for (auto& o : staged) {
            SceneObject* raw = o.get();
            if (isTemplate) {
                SceneObjectAccess::SetTemplate(*raw);
            } else {
                SceneObjectAccess::SetScene(*raw, scene);
                SceneObjectAccess::SetLive(*raw);
            }
            rt.registerObject(std::move(o));
        }
        staged.clear();
    }
};

}  // namespace

bool ReadTextFile(const std::string& path, std::string& out, std::string& error) {
    // Binary mode keeps line endings as they are in the file. out is left alone when the file
    // cannot be opened.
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
    return ParseJsonText(text, path);
}

void ReadFields(Object& target, const Json& fields, LoadContext& ctx) {
    const TypeInfo* type = target.type();
    if (!fields.is_object()) ctx.Fail("\"fields\" must be an object");
    if (!type) ctx.Fail("type has no field table");
    for (auto it = fields.begin(); it != fields.end(); ++it) {
        // Set for each field so that an error names it, and cleared after the loop so that later
        // errors do not.
        ctx.key = it.key();
        const FieldInfo* f = type->FindField(it.key());
        if (!f) ctx.Fail("unknown field of " + type->name);
        f->read(static_cast<Object*>(&target), it.value(), ctx);
    }
    ctx.key.clear();
}

std::vector<SceneObject*> LoadSceneFile(Runtime& rt, const std::string& path, int buildIndex) {
    // Covers the build as well as the file read, so a resource loaded on behalf of this scene sees
    // itself as nested.
    ReadingScope reading;
    Json doc = ReadJsonFile(path);
    if (!doc.is_object() || !doc.contains("objects") || !doc["objects"].is_array())
        throw ContentError(path + ": a scene needs an \"objects\" array");
    Builder b(rt, path, false, buildIndex);
    for (const Json& o : doc["objects"]) b.roots.push_back(b.build(o, nullptr, ""));
    b.finish();
    return b.roots;
}

SceneObject* BuildTemplate(Runtime& rt, const Json& object, const std::string& file, const std::string& defaultName) {
    ReadingScope reading;
    Builder b(rt, file, true, -2);
    b.rootName = defaultName;
    SceneObject* root = b.build(object, nullptr, "");
    // finish needs the root in place: indexPaths starts from roots, and resolve takes
    // roots.front() for "." references.
    b.roots.push_back(root);
    b.finish();
    return root;
}

std::vector<SceneFile> ListSceneFiles(const std::string& contentDir, const std::function<void(const std::string&)>& report) {
    namespace fs = std::filesystem;
    std::vector<SceneFile> out;
    std::error_code ec;
    fs::path dir = fs::path(contentDir) / "scenes";
    // A missing scenes folder is no error and gives an empty list.
    if (!fs::is_directory(dir, ec)) return out;
    std::vector<fs::path> files;
    for (auto& e : fs::directory_iterator(dir, ec))
        if (e.path().extension() == ".json" && !e.is_directory(ec)) files.push_back(e.path());
    std::sort(files.begin(), files.end());  // the same order, and the same winner of a clash, on every machine
    std::map<int, std::string> taken;
    for (const fs::path& p : files) {
        std::string file = p.string();
        std::string stem = p.stem().string();
        // Splits at the first underscore, so 3_Boss_Arena has index 3 and the name Boss_Arena.
        // Both sides must be non-empty: _Intro and 3_ are reported.
        auto us = stem.find('_');
        std::string digits = us == std::string::npos ? stem : stem.substr(0, us);
        bool named = us != std::string::npos && us > 0 && us + 1 < stem.size() &&
                     digits.find_first_not_of("0123456789") == std::string::npos;
        if (!named) {
            report(file + ": a scene file is named <build index>_<name>.json, the build index a whole number from 0");
            continue;
        }
        int index = 0;
        // The text is known to be all digits, so what can still fail is a value too large for int,
        // such as 2147483648.
        auto r = std::from_chars(digits.data(), digits.data() + digits.size(), index);
        if (r.ec != std::errc() || r.ptr != digits.data() + digits.size()) {
            report(file + ": build index " + digits + " is out of range (0 to " + std::to_string(std::numeric_limits<int>::max()) + ")");
            continue;
        }
        // Keyed by the number, not its spelling: 01_A and 1_B both mean index 1, and 1_B is
        // reported because it sorts later.
        auto [it, fresh] = taken.emplace(index, file);
        if (!fresh) {
            report(file + ": build index " + std::to_string(index) + " is already taken by " + it->second);
            continue;
        }
        out.push_back({index, stem.substr(us + 1), file});
    }
    // The sort by path put 10_ before 2_, so the list is ordered again by number. Indexes are
    // unique here, so there are no ties.
    std::sort(out.begin(), out.end(), [](const SceneFile& a, const SceneFile& b) { return a.buildIndex < b.buildIndex; });
    return out;
}

// Needs a current runtime. nested_ is taken before the increment: the outermost scope sees depth 0
// and gets false, one inside it sees 1 and gets true.
ReadingScope::ReadingScope() {
    int& depth = Runtime::current().system<ReadDepth>().depth;
    nested_ = depth > 0;
    ++depth;
}

// Lowers the count of whichever runtime is current now, so the one that was current at
// construction must still be. With none current, nothing is done.
ReadingScope::~ReadingScope() {
    if (Runtime* rt = Runtime::currentOrNull()) --rt->system<ReadDepth>().depth;
}

}  // namespace engine::content
