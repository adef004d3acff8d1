/*
 * Keeps the process-wide index of type tables, by name and by C++ type, and finds fields and
 * methods in a table by name. The index holds pointers, so an added table must stay alive as long
 * as lookups may return it; the tables from TypeOf are function statics and do. InvokeMethod goes
 * from the object to its table, then to the method entry and its stored call.
 */
#include "engine/core/Reflection.h"

#include <map>

#include "engine/core/Log.h"

namespace engine {
namespace {
struct Registry {
    std::map<std::string, const TypeInfo*, std::less<>> byName;
    std::map<std::type_index, const TypeInfo*> byType;
    std::vector<const TypeInfo*> all;
};
Registry& registry() {
    static Registry r;
    return r;
}
}  // namespace

// Slow path of DerivesFrom: runs the base's cast test and keeps the answer under the base's id. Id
// 5 on an empty cache grows it to 6 entries, the untouched ones 0. Tables with id 0 have no slot,
// so they are tested on every call.
bool TypeInfo::learnDerives(const TypeInfo& base, const Object& instance) const {
    if (&base == this) return true;
    if (base.typeId <= 0 || !base.isInstance) return base.isInstance && base.isInstance(instance);
    size_t k = static_cast<size_t>(base.typeId);
    bool yes = base.isInstance(instance);
    if (k >= derives_.size()) derives_.resize(k + 1, 0);
    derives_[k] = yes ? 1 : -1;
    return yes;
}

const FieldInfo* TypeInfo::FindField(std::string_view n) const {
    for (auto& f : fields)
        if (f.name == n) return &f;
    return nullptr;
}

const MethodInfo* TypeInfo::FindMethod(std::string_view n) const {
    for (auto& m : methods)
        if (m.name == n) return &m;
    return nullptr;
}

const TypeInfo& TypeRegistry::Add(const TypeInfo& info) {
    Registry& r = registry();
    auto found = r.byType.find(info.id);
    // The first table added for a C++ type wins, and a later one is ignored.
    if (found != r.byType.end()) return *found->second;
    r.byType[info.id] = &info;
    // Types sharing a name overwrite each other here; each stays reachable by its C++ type.
    r.byName[info.name] = &info;
    if (!info.fullName.empty()) r.byName[info.fullName] = &info;
    r.all.push_back(&info);
    return info;
}

const TypeInfo* TypeRegistry::Find(std::string_view name) {
    Registry& r = registry();
    auto it = r.byName.find(name);
    return it == r.byName.end() ? nullptr : it->second;
}

const TypeInfo* TypeRegistry::Find(const std::type_info& t) {
    Registry& r = registry();
    auto it = r.byType.find(std::type_index(t));
    return it == r.byType.end() ? nullptr : it->second;
}

std::vector<const TypeInfo*> TypeRegistry::All() { return registry().all; }

bool InvokeMethod(Object& target, std::string_view method, const MessageArg& arg) {
    const TypeInfo* t = target.type();
    if (!t) return false;
    const MethodInfo* m = t->FindMethod(method);
    if (!m) return false;
    // The stored call casts its void* back through Object*, so the conversion to Object* must
    // happen here.
    m->call(static_cast<Object*>(&target), arg);
    return true;
}

namespace detail {
int NextTypeId() {
    static int last = 0;
    return ++last;
}
}  // namespace detail
}  // namespace engine
