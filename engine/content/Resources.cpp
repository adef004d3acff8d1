/*
 * Turns JSON files in the content folder into shared objects, cached per runtime. Resources takes
 * paths under Resources and AssetLoader takes addresses under Addressables; both end in
 * ResourceCache::load, which answers from its cache or makes the object with read. A read may ask
 * for further resources, so load can re-enter itself, tracks the chain of open reads and lets an
 * error travel to the outermost one. The async calls put the same load off to the next frame.
 */
#include "engine/content/Resources.h"

#include <filesystem>
#include <map>

#include "engine/core/Log.h"
#include "engine/core/Json.h"

namespace engine {
namespace {
namespace fs = std::filesystem;

// One table for all runtimes, while the cache below is per runtime. A function-local static is
// built on first use, so registering works even before main.
std::map<std::string, ResourceReader>& readers() {
    static std::map<std::string, ResourceReader> r;
    return r;
}

// Refuses an empty path, a leading '/' and any part that is exactly "..": "a/../b" is refused,
// "a..b" is accepted.
bool SafePath(const std::string& p) {
    if (p.empty() || p.front() == '/') return false;
    fs::path path(p);
    for (auto& part : path)
        if (part == "..") return false;
    return true;
}

std::string LastSegment(const std::string& p) {
    auto s = p.rfind('/');
    return s == std::string::npos ? p : p.substr(s + 1);
}

// The per-run cache: one shared instance per path.
class ResourceCache : public RuntimeSystem {
public:
    std::map<std::string, Ref<Object>> byPath;
    std::map<std::string, bool> missing;  // no file, or a file that failed (already reported)
    // Keeps assets and added objects alive as long as the cache. Growing the vector moves the
    // pointers, not the objects, so raw pointers handed out stay valid.
    std::vector<std::unique_ptr<Object>> owned;
    struct Reading {
        std::string key;
        std::string file;
    };
    std::vector<Reading> chain;  // resources being read now, outermost first

    // key names the cache entry, file is what gets read, and name goes to the new object. An entry
    // whose object is gone is read again, but a key in missing gives null without another look at
    // the disk.
    Object* load(const std::string& key, const std::string& file, const std::string& name) {
        auto it = byPath.find(key);
        if (it != byPath.end()) {
            if (Object* o = it->second.get()) return o;
        }
        if (missing.count(key)) return nullptr;
        std::error_code ec;
        if (!fs::exists(file, ec)) {
            missing[key] = true;
            return nullptr;
        }
        // A resource asked for while it is being read would be read again without end.
        for (size_t i = 0; i < chain.size(); ++i)
            if (chain[i].key == key) {
                // With a reading b and b asking for a again, the chain is a, b and the text
                // becomes "cycle of resources: a -> b -> a". The error is placed in b's file,
                // which holds the last reference.
                std::string text = "cycle of resources: ";
                for (size_t j = i; j < chain.size(); ++j) text += chain[j].key + " -> ";
                throw ReferenceError(chain.back().file, text + key);
            }
        content::ReadingScope scope;
        // Pops on return and on a throw alike; an entry left behind could make a later load of
        // that key look like a cycle.
        struct Pop {
            std::vector<Reading>& c;
            ~Pop() { c.pop_back(); }
        } pop{chain};
        chain.push_back({key, file});
        Object* made = nullptr;
        try {
            made = read(file, name);
        } catch (const ContentError& e) {
            // Each load the error passes through marks its own key, so a broken resource also
            // takes down those that were reading it.
            missing[key] = true;
            // Inside another read the error fails that read as a whole, to be reported once by the
            // outermost. A reference error is placed by now: it must not be placed again further out.
            if (scope.nested()) {
                if (dynamic_cast<const ReferenceError*>(&e)) throw ContentError(e.what());
                throw;
            }
            Runtime::current().ReportContentError(e.what());
            return nullptr;
        }
        if (!made) {
            missing[key] = true;
            return nullptr;
        }
        byPath[key] = made;
        return made;
    }

    // The document's single key is the kind and its value the content, as in {"asset": {"type":
    // ...}}. The code after each ctx.Fail relies on it not returning.
    Object* read(const std::string& file, const std::string& name) {
        Json doc = content::ReadJsonFile(file);
        LoadContext ctx;
        ctx.file = file;
        if (!doc.is_object() || doc.size() != 1)
            ctx.Fail("a resource file holds one object with one key: template, asset or a registered kind");
        auto it = doc.begin();
        const std::string& kind = it.key();
        if (kind == "template") {
            return content::BuildTemplate(Runtime::current(), it.value(), file, name);
        }
        if (kind == "asset") {
            const Json& a = it.value();
            ctx.key = "type";
            if (!a.is_object() || !a.contains("type") || !a["type"].is_string()) ctx.Fail("an asset needs a \"type\" name");
            std::string typeName = a["type"].get<std::string>();
            const TypeInfo* type = TypeRegistry::Find(typeName);
            if (!type || !type->createObject) ctx.Fail("unknown asset type '" + typeName + "'");
            ctx.key.clear();
            ctx.component = typeName;
            std::unique_ptr<Object> obj = type->createObject();
            if (!dynamic_cast<Asset*>(obj.get())) ctx.Fail("'" + typeName + "' is not a data asset type");
            obj->setTypeInfo(type);
            obj->setName(name);
            if (a.contains("fields")) {
                // Finds what a reference such as {"resource": "items/sword"} points to. If the
                // field does not accept a SceneObject itself, the first of its components that
                // fits is taken. This goes back into load, which is how cycles can arise.
                ctx.resolve = [](const Json& v, const std::function<bool(Object*)>& accepts) -> Object* {
                    if (!v.is_object()) return nullptr;
                    Object* o = Resources::LoadObject(v.value("resource", std::string()));
                    if (o && accepts(o)) return o;
                    if (auto* so = dynamic_cast<SceneObject*>(o))
                        for (auto& c : so->components())
                            if (accepts(c.get())) return c.get();
                    return nullptr;
                };
                content::ReadFields(*obj, a["fields"], ctx);
                // Deferred steps run once the fields are read. obj goes into owned only after
                // them, so a failure on the way destroys it.
                DeferredList deferred = std::move(ctx.deferred);
                for (auto& d : deferred) d();
            }
            owned.push_back(std::move(obj));
            return owned.back().get();
        }
        auto r = readers().find(kind);
        if (r == readers().end()) ctx.Fail("unknown resource kind '" + kind + "'");
        ctx.key = kind;
        std::unique_ptr<Object> obj = r->second(it.value(), ctx);
        if (!obj) ctx.Fail("could not be read");
        if (obj->name().empty()) obj->setName(name);
        owned.push_back(std::move(obj));
        return owned.back().get();
    }
};

std::string ContentDir() { return Runtime::current().options().contentDir; }
}  // namespace

Object* Resources::LoadObject(const std::string& path) {
    if (!SafePath(path)) return nullptr;
    auto& cache = Runtime::current().system<ResourceCache>();
    return cache.load(path, ContentDir() + "/Resources/" + path + ".json", LastSegment(path));
}

SceneObject* Resources::LoadTemplate(const std::string& path) { return dynamic_cast<SceneObject*>(LoadObject(path)); }

// Loads the resource to find out: a broken file gives false, and a good one is in the cache
// afterwards.
bool Resources::Exists(const std::string& path) { return LoadObject(path) != nullptr; }

// Lists one folder without its subfolders, in the form LoadObject takes: sword.json in "items"
// gives "items/sword".
std::vector<std::string> Resources::ListFolder(const std::string& folder) {
    std::vector<std::string> out;
    if (!SafePath(folder)) return out;
    std::error_code ec;
    fs::path dir = fs::path(ContentDir()) / "Resources" / folder;
    if (!fs::is_directory(dir, ec)) return out;
    for (auto& e : fs::directory_iterator(dir, ec))
        if (e.path().extension() == ".json") out.push_back(folder + "/" + e.path().stem().string());
    std::sort(out.begin(), out.end());
    return out;
}

// A second reader for a kind replaces the first. read tests for "template" and "asset" before it
// looks here, so a reader under those names is never called.
void Resources::RegisterKind(const std::string& kind, ResourceReader reader) { readers()[kind] = std::move(reader); }

// obj must not be null. Adding over a path in use changes what later loads return, while the
// earlier object stays in owned and pointers to it remain valid.
Object* Resources::Add(const std::string& path, std::unique_ptr<Object> obj) {
    auto& cache = Runtime::current().system<ResourceCache>();
    if (obj->name().empty()) obj->setName(LastSegment(path));
    cache.owned.push_back(std::move(obj));
    cache.byPath[path] = cache.owned.back().get();
    cache.missing.erase(path);
    return cache.owned.back().get();
}

// ---------------- the asset-loading system ----------------
namespace {
Object* LoadAddress(const std::string& address) {
    if (!SafePath(address)) return nullptr;
    auto& cache = Runtime::current().system<ResourceCache>();
    // The "@" keeps an address apart from a resource path spelled the same, so both can be cached.
    auto hit = cache.byPath.find("@" + address);
    if (hit != cache.byPath.end())
        if (Object* o = hit->second.get()) return o;
    return cache.load("@" + address, ContentDir() + "/Addressables/" + address + ".json", address);
}
}  // namespace

// Takes effect once: when WaitForCompletion got here first, the call scheduled for the next frame
// does nothing. result, status and isDone are set before the callbacks, which may read them.
void AssetLoadOperation::Complete() {
    if (isDone) return;
    result = LoadAddress(address);
    status = result ? AsyncStatus::Succeeded : AsyncStatus::Failed;
    if (!result) error = "No asset at address '" + address + "'";
    isDone = true;
    auto list = std::move(completed);
    completed.clear();
    for (auto& fn : list) fn(*this);
}

Object* AssetHandle::WaitForCompletion() {
    if (!op_) return nullptr;
    op_->Complete();
    return op_->result;
}

void AssetHandle::OnCompleted(std::function<void(AssetLoadOperation&)> fn) {
    if (!op_) return;
    if (op_->isDone) fn(*op_);
    else op_->completed.push_back(std::move(fn));
}

AssetHandle AssetLoader::LoadAsync(const std::string& address) {
    auto op = std::make_shared<AssetLoadOperation>();
    op->address = address;
    Runtime& rt = Runtime::current();
    // The lambda shares ownership, so the operation completes even if the caller drops the handle.
    rt.AtFrame(rt.clocks().frameCount + 1, [op] { op->Complete(); });
    return AssetHandle(op);
}

bool AssetLoader::AddressExists(const std::string& address) { return LoadAddress(address) != nullptr; }

// Reads labels.json anew on each call. A missing file or label gives an empty list, and entries
// that are not strings are skipped.
std::vector<std::string> AssetLoader::AddressesWithLabel(const std::string& label) {
    std::vector<std::string> out;
    std::string file = ContentDir() + "/Addressables/labels.json";
    std::error_code ec;
    if (!fs::exists(file, ec)) return out;
    try {
        Json doc = content::ReadJsonFile(file);
        if (doc.contains(label) && doc[label].is_array())
            for (auto& a : doc[label])
                if (a.is_string()) out.push_back(a.get<std::string>());
    } catch (const ContentError& e) {
        Runtime::current().ReportContentError(e.what());
    }
    return out;
}

AssetHandle AssetLoader::LoadAllWithLabel(const std::string& label, std::function<void(Object*)> onEach) {
    auto op = std::make_shared<AssetLoadOperation>();
    op->address = label;
    auto addresses = AddressesWithLabel(label);
    Runtime& rt = Runtime::current();
    rt.AtFrame(rt.clocks().frameCount + 1, [op, addresses, onEach] {
                     // One missing asset makes the status Failed, but the others still reach
                     // onEach. An empty list loads nothing and counts as Succeeded.
                     bool all = true;
                     for (auto& a : addresses) {
                         Object* o = LoadAddress(a);
                         all &= o != nullptr;
                         if (o && onEach) onEach(o);
                     }
                     op->isDone = true;
                     op->status = all ? AsyncStatus::Succeeded : AsyncStatus::Failed;
                     auto list = std::move(op->completed);
                     for (auto& fn : list) fn(*op);
                 });
    return AssetHandle(op);
}

}  // namespace engine
