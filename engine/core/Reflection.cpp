#include "engine/core/Reflection.h"

#include <charconv>
#include <cmath>
#include <cstdlib>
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
    if (found != r.byType.end()) return *found->second;
    r.byType[info.id] = &info;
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
    m->call(static_cast<Object*>(&target), arg);
    return true;
}

std::string LoadContext::where() const {
    std::string s = file.empty() ? std::string("<memory>") : file;
    if (!object.empty()) s += ": object '" + object + "'";
    if (!component.empty()) s += ", component '" + component + "'";
    if (!key.empty()) s += ", key '" + key + "'";
    return s;
}

void LoadContext::Fail(const std::string& what) const { throw ContentError(where() + ": " + what); }

LoadContext At(const LoadContext& ctx, const std::string& sub) {
    LoadContext c = ctx;
    c.key = ctx.key.empty() ? sub : ctx.key + "." + sub;
    return c;
}

void CheckKeys(const Json& v, const LoadContext& ctx, std::initializer_list<const char*> allowed) {
    if (!v.is_object()) ctx.Fail(std::string("expected an object, found ") + detail::JsonKindName(v));
    for (auto it = v.begin(); it != v.end(); ++it) {
        bool known = false;
        std::string list;
        for (const char* a : allowed) {
            known |= it.key() == a;
            list += list.empty() ? a : std::string(", ") + a;
        }
        if (!known) At(ctx, it.key()).Fail("unknown key (expected " + list + ")");
    }
}

namespace detail {
const char* JsonKindName(const Json& v) {
    switch (v.type()) {
        case Json::value_t::null: return "null";
        case Json::value_t::object: return "an object";
        case Json::value_t::array: return "an array";
        case Json::value_t::string: return "a string";
        case Json::value_t::boolean: return "a boolean";
        case Json::value_t::number_integer:
        case Json::value_t::number_unsigned: return "an integer";
        case Json::value_t::number_float: return "a number";
        default: return "something else";
    }
}

double FloatForJson(float f) {
    char buf[64];
    auto r = std::to_chars(buf, buf + sizeof buf, f);
    *r.ptr = '\0';
    return std::strtod(buf, nullptr);
}

void ReadFloats(const Json& v, float* out, size_t minCount, size_t maxCount, LoadContext& ctx, size_t* count) {
    if (!v.is_array() || v.size() < minCount || v.size() > maxCount) {
        ctx.Fail("expected an array of " + std::to_string(minCount) +
                 (maxCount != minCount ? " to " + std::to_string(maxCount) : std::string()) + " numbers, found " +
                 (v.is_array() ? std::to_string(v.size()) + " elements" : std::string(JsonKindName(v))));
    }
    for (size_t i = 0; i < v.size(); ++i) {
        if (!v[i].is_number()) ctx.Fail(std::string("expected numbers, found ") + JsonKindName(v[i]));
        LoadContext at = ctx;
        at.key = ctx.key + "[" + std::to_string(i) + "]";
        ReadFloat(v[i], out[i], at);
    }
    if (count) *count = v.size();
}

void ReadFloat(const Json& v, float& out, LoadContext& ctx) {
    if (!v.is_number()) ctx.Fail(std::string("expected a number, found ") + JsonKindName(v));
    const float f = static_cast<float>(v.get<double>());  // integers are accepted for floats
    if (std::isfinite(f)) {
        out = f;
        return;
    }
    // A double beyond the float range would turn into infinity, which no record or scene can hold.
    if (!ctx.mend) ctx.Fail("expected a number in the float range, got " + v.dump());
    char kept[32];
    *std::to_chars(kept, kept + sizeof kept - 1, out).ptr = '\0';
    ctx.mend(ctx, "holds " + v.dump() + ", beyond the float range; using " + kept);
}

Json WriteFloats(const float* v, size_t n) {
    Json a = Json::array();
    for (size_t i = 0; i < n; ++i) a.push_back(FloatForJson(v[i]));
    return a;
}

void ReadRecord(const TypeInfo& type, void* rec, const Json& v, LoadContext& ctx) {
    if (!v.is_object()) ctx.Fail(std::string("expected an object, found ") + JsonKindName(v));
    std::string outer = ctx.key;
    for (auto it = v.begin(); it != v.end(); ++it) {
        const FieldInfo* f = type.FindField(it.key());
        ctx.key = outer.empty() ? it.key() : outer + "." + it.key();
        if (!f) {
            if (ctx.unknownKeysAreErrors) ctx.Fail("unknown field of " + type.name);
            continue;
        }
        f->read(rec, it.value(), ctx);
    }
    ctx.key = outer;
}

Json WriteRecord(const TypeInfo& type, const void* rec) {
    Json o = Json::object();
    for (const FieldInfo& f : type.fields) o[f.name] = f.write(rec);
    return o;
}

void CopyRecord(const TypeInfo& type, const void* src, void* dst) {
    for (const FieldInfo& f : type.fields) f.copy(src, dst);
}

bool RecordHasRefs(const TypeInfo& type) {
    for (const FieldInfo& f : type.fields)
        if (f.remap) return true;
    return false;
}

void RemapRecord(const TypeInfo& type, void* rec, const RefMapper& map) {
    for (const FieldInfo& f : type.fields)
        if (f.remap) f.remap(rec, map);
}
}  // namespace detail
}  // namespace engine
