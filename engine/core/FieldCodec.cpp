/*
 * Reads JSON values into typed fields and writes them back, from single numbers to whole records.
 * ReadRecord finds the field for each key and calls its read function, and nested readers extend
 * the key in the LoadContext so that an error names the exact place. Bad input ends in
 * LoadContext::Fail, which throws. Object references are checked for form while reading, but
 * looked up later by work queued in ctx.deferred. The vector, color and rect codecs share
 * ReadFloats and WriteFloats.
 */
#include "engine/core/FieldCodec.h"

#include <charconv>
#include <cmath>
#include <cstdlib>

#include "engine/core/Json.h"
#include "engine/core/Layers.h"
#include "engine/core/Reflection.h"

namespace engine {

// Empty parts are left out, so a full place reads like "a.json: object 'Door', component 'Lamp',
// key 'size[1]'".
std::string LoadContext::where() const {
    std::string s = file.empty() ? std::string("<memory>") : file;
    if (!object.empty()) s += ": object '" + object + "'";
    if (!component.empty()) s += ", component '" + component + "'";
    if (!key.empty()) s += ", key '" + key + "'";
    return s;
}

// Does not return. The readers below rely on that and go on after a check as if the value were
// good.
void LoadContext::Fail(const std::string& what) const { throw ContentError(where() + ": " + what); }

// Works on a copy, so the caller's key stays as it was. Key "box" with sub "size" gives
// "box.size".
LoadContext At(const LoadContext& ctx, const std::string& sub) {
    LoadContext c = ctx;
    c.key = ctx.key.empty() ? sub : ctx.key + "." + sub;
    return c;
}

std::vector<std::string> UnknownKeys(const Json& object, std::initializer_list<const char*> allowed) {
    std::vector<std::string> unknown;
    // A value that is not an object has no keys to report; CheckKeys refuses it before it gets
    // here.
    if (!object.is_object()) return unknown;
    for (auto it = object.begin(); it != object.end(); ++it) {
        bool known = false;
        for (const char* a : allowed) known = known || it.key() == a;
        if (!known) unknown.push_back(it.key());
    }
    return unknown;
}

std::string UnknownKeyText(std::initializer_list<const char*> allowed, const char* what) {
    std::string list;
    size_t i = 0;
    for (const char* a : allowed) {
        // Puts " or " before the last name only: three names read "a, b or c" and two read "a or
        // b".
        if (i > 0) list += i + 1 == allowed.size() ? " or " : ", ";
        list += a;
        ++i;
    }
    return std::string(what) + " (expected " + list + ")";
}

void CheckKeys(const Json& v, const LoadContext& ctx, std::initializer_list<const char*> allowed, const char* what) {
    if (!v.is_object()) ctx.Fail(std::string("expected an object, found ") + detail::JsonKindName(v));
    std::vector<std::string> unknown = UnknownKeys(v, allowed);
    // Only the first unknown key is reported, with its own name added to the key path.
    if (!unknown.empty()) At(ctx, unknown.front()).Fail(UnknownKeyText(allowed, what));
}

namespace detail {
// The names carry their article because they are placed straight after "found " in messages.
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
bool IsJsonNull(const Json& v) { return v.is_null(); }
bool IsJsonString(const Json& v) { return v.is_string(); }

// Goes through text to avoid the digits a plain widening would add: 0.1f widened to double prints
// as 0.10000000149011612, while here it becomes 0.1.
double FloatForJson(float f) {
    char buf[64];
    // Writes the shortest text that reads back as the same float, but no terminating zero, which
    // strtod needs.
    auto r = std::to_chars(buf, buf + sizeof buf, f);
    *r.ptr = '\0';
    return std::strtod(buf, nullptr);
}

int64_t ReadSigned(const Json& v, int64_t lo, int64_t hi, LoadContext& ctx) {
    // Large unsigned values are compared as unsigned, since reading them as int64_t first could
    // turn them negative. lo is not looked at here, so this counts on lo being at most 0 and hi at
    // least 0.
    if (v.is_number_unsigned()) {
        auto u = v.get<uint64_t>();
        if (u > static_cast<uint64_t>(hi)) ctx.Fail("integer out of range");
        return static_cast<int64_t>(u);
    }
    // A number with a fraction part is refused even when it is whole, such as 3.0.
    if (!v.is_number_integer()) ctx.Fail(std::string("expected an integer, found ") + JsonKindName(v));
    auto i = v.get<int64_t>();
    if (i < lo || i > hi) ctx.Fail("integer out of range");
    return i;
}

uint64_t ReadUnsigned(const Json& v, uint64_t hi, LoadContext& ctx) {
    if (v.is_number_unsigned()) {
        auto u = v.get<uint64_t>();
        if (u > hi) ctx.Fail("integer out of range");
        return u;
    }
    if (!v.is_number_integer()) ctx.Fail(std::string("expected an integer, found ") + JsonKindName(v));
    ctx.Fail("integer out of range");  // a negative integer (a non-negative one reads as unsigned)
}

void WriteSigned(int64_t v, Json& out) { out = v; }
void WriteUnsigned(uint64_t v, Json& out) { out = v; }

void ReadFloat(const Json& v, float& out, LoadContext& ctx) {
    if (!v.is_number()) ctx.Fail(std::string("expected a number, found ") + JsonKindName(v));
    const float f = static_cast<float>(v.get<double>());  // integers are accepted for floats
    // 1e39 is a valid double but becomes infinity as a float, so it is not stored.
    if (std::isfinite(f)) {
        out = f;
        return;
    }
    // A double beyond the float range would turn into infinity, which no record or scene can hold.
    if (!ctx.mend) ctx.Fail("expected a number in the float range, got " + v.dump());
    char kept[32];
    *std::to_chars(kept, kept + sizeof kept - 1, out).ptr = '\0';
    // out is not assigned on this path and keeps the value it came in with, which the message
    // quotes.
    ctx.mend(ctx, "holds " + v.dump() + ", beyond the float range; using " + kept);
}

void ReadDouble(const Json& v, double& out, LoadContext& ctx) {
    if (!v.is_number()) ctx.Fail(std::string("expected a number, found ") + JsonKindName(v));
    out = v.get<double>();
}

void WriteFloat(float v, Json& out) { out = FloatForJson(v); }
void WriteDouble(double v, Json& out) { out = v; }

// out must have room for maxCount floats. Slots past the end of a shorter array are not touched,
// so the caller's starting values serve as defaults, and count tells it how many were given.
void ReadFloats(const Json& v, float* out, size_t minCount, size_t maxCount, LoadContext& ctx, size_t* count) {
    if (!v.is_array() || v.size() < minCount || v.size() > maxCount) {
        ctx.Fail("expected an array of " + std::to_string(minCount) +
                 (maxCount != minCount ? " to " + std::to_string(maxCount) : std::string()) + " numbers, found " +
                 (v.is_array() ? std::to_string(v.size()) + " elements" : std::string(JsonKindName(v))));
    }
    for (size_t i = 0; i < v.size(); ++i) {
        if (!v[i].is_number()) ctx.Fail(std::string("expected numbers, found ") + JsonKindName(v[i]));
        // Each element gets its own context, so that a bad third number is reported as "key[2]".
        LoadContext at = ctx;
        at.key = ctx.key + "[" + std::to_string(i) + "]";
        ReadFloat(v[i], out[i], at);
    }
    if (count) *count = v.size();
}

void WriteFloats(const float* v, size_t n, Json& out) {
    out = Json::array();
    for (size_t i = 0; i < n; ++i) out.push_back(FloatForJson(v[i]));
}

void ReadList(const Json& v, LoadContext& ctx, const std::function<void(size_t size)>& resize,
              const std::function<void(size_t i, const Json& element, LoadContext& at)>& readElement) {
    // Null reads as an empty list and clears what was there.
    if (v.is_null()) {
        resize(0);
        return;
    }
    if (!v.is_array()) ctx.Fail(std::string("expected an array, found ") + JsonKindName(v));
    // The list gets its full size before the first element is read, so readElement can write
    // straight into slot i.
    resize(v.size());
    for (size_t i = 0; i < v.size(); ++i) {
        LoadContext at = ctx;  // starts with no deferred work of its own
        at.key = ctx.key + "[" + std::to_string(i) + "]";
        readElement(i, v[i], at);
        // The element's context ends with this turn of the loop, so work queued in it has to move
        // to the caller's or it would be lost.
        for (auto& d : at.deferred) ctx.deferred.push_back(std::move(d));
    }
}

void WriteList(size_t n, const std::function<bool(size_t i, Json& element)>& writeElement, Json& out) {
    out = Json::array();
    for (size_t i = 0; i < n; ++i) {
        Json e;
        // An element whose writer returns false is left out, so the array can be shorter than n
        // and later elements move up.
        if (writeElement(i, e)) out.push_back(std::move(e));
    }
}

void ReadReference(const Json& v, LoadContext& ctx, bool (*accepts)(Object*), std::function<void(Object*)> set) {
    // Null needs no lookup and is set at once instead of being queued.
    if (v.is_null()) {
        set(nullptr);
        return;
    }
    if (!v.is_string() && !(v.is_object() && v.contains("resource")))
        ctx.Fail(std::string("expected a path or {\"resource\": ...}, found ") + JsonKindName(v));
    // Refused now, because the queued work below would have nothing to call.
    if (!ctx.resolve) ctx.Fail("references cannot be set here");
    LoadContext where = ctx;
    where.deferred.clear();
    // The closure holds its own copies of the value and the context, since it runs after this call
    // has returned. Whatever set writes to must still be in place by then.
    ctx.deferred.push_back([set = std::move(set), accepts, v, where]() {
        Object* o = nullptr;
        try {
            // A ReferenceError tells only the problem; failing through the kept context adds the
            // file, object and key.
            o = where.resolve(v, accepts);
        } catch (const ReferenceError& e) {
            where.Fail(e.problem);
        }
        // The type is checked again here, so set receives only an object that accepts has passed.
        if (!o || !accepts(o)) where.Fail("reference " + v.dump() + " not found or of another type");
        set(o);
    });
}

void WriteReference(const Object* o, Json& out) {
    if (o) out = ReferenceText(o);
    else out = nullptr;
}

int64_t ReadEnumName(const Json& v, EnumNameList names, LoadContext& ctx) {
    // The caller must have made sure that v is a string; for other kinds get_ref throws the JSON
    // library's own error, without the place.
    const std::string& name = v.get_ref<const std::string&>();
    std::string known;
    for (const EnumName& n : names) {
        if (name == n.name) return n.value;
        // Gathers the names passed over, so that the error can list them all when none matches.
        known += known.empty() ? n.name : std::string(", ") + n.name;
    }
    ctx.Fail("unknown name '" + name + "' (expected one of " + known + ", or a number)");
}

void ReadRecord(const TypeInfo& type, void* rec, const Json& v, LoadContext& ctx) {
    if (!v.is_object()) ctx.Fail(std::string("expected an object, found ") + JsonKindName(v));
    // The key is changed in place rather than in a copy, so work queued by the fields lands
    // directly in ctx. The old key is put back at the end.
    std::string outer = ctx.key;
    // Walks the keys of the JSON, not the fields of the type: a field the JSON leaves out keeps
    // its present value.
    for (auto it = v.begin(); it != v.end(); ++it) {
        const FieldInfo* f = type.FindField(it.key());
        ctx.key = outer.empty() ? it.key() : outer + "." + it.key();
        if (!f) {
            // With this switched off, unknown keys are skipped without a message.
            if (ctx.unknownKeysAreErrors) ctx.Fail("unknown field of " + type.name);
            continue;
        }
        f->read(rec, it.value(), ctx);
    }
    ctx.key = outer;
}

void WriteRecord(const TypeInfo& type, const void* rec, Json& out) {
    out = Json::object();
    // Each field gets an entry, whatever its value; out[f.name] creates it and the field's writer
    // fills it.
    for (const FieldInfo& f : type.fields) f.write.into(rec, out[f.name]);
}

void CopyRecord(const TypeInfo& type, const void* src, void* dst) {
    // References are copied like other values and still name the source's objects until
    // RemapRecord maps them.
    for (const FieldInfo& f : type.fields) f.copy(src, dst);
}

// Fields holding references are known by their remap function, so one such field is enough.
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

void FieldCodec<bool>::read(const Json& v, bool& out, LoadContext& ctx) {
    // 0, 1 and "true" are refused; only JSON booleans pass.
    if (!v.is_boolean()) ctx.Fail(std::string("expected true or false, found ") + detail::JsonKindName(v));
    out = v.get<bool>();
}
void FieldCodec<bool>::write(const bool& v, Json& out) { out = v; }

void FieldCodec<std::string>::read(const Json& v, std::string& out, LoadContext& ctx) {
    // Null reads as the empty string. Writing gives "" back, not null.
    if (v.is_null()) {
        out.clear();
        return;
    }
    if (!v.is_string()) ctx.Fail(std::string("expected a string, found ") + detail::JsonKindName(v));
    out = v.get<std::string>();
}
void FieldCodec<std::string>::write(const std::string& v, Json& out) { out = v; }

// The value codecs' one-argument form, for the callers that want the JSON back.
#define KAVRI_WRITE_RETURNS(T)                       \
    Json FieldCodec<T>::write(const T& v) {          \
        Json out;                                    \
        write(v, out);                               \
        return out;                                  \
    }

void FieldCodec<Vector2>::read(const Json& v, Vector2& o, LoadContext& c) {
    // Starts from the present value because a mended element keeps its slot: with ctx.mend set,
    // [1e39, 2] read over (5, 6) gives (5, 2). If reading fails, o is unchanged.
    float f[2] = {o.x, o.y};
    detail::ReadFloats(v, f, 2, 2, c);
    o = {f[0], f[1]};
}
void FieldCodec<Vector2>::write(const Vector2& v, Json& out) {
    float f[2] = {v.x, v.y};
    detail::WriteFloats(f, 2, out);
}
KAVRI_WRITE_RETURNS(Vector2)

void FieldCodec<Vector3>::read(const Json& v, Vector3& o, LoadContext& c) {
    float f[3] = {o.x, o.y, o.z};
    detail::ReadFloats(v, f, 3, 3, c);
    o = {f[0], f[1], f[2]};
}
void FieldCodec<Vector3>::write(const Vector3& v, Json& out) {
    float f[3] = {v.x, v.y, v.z};
    detail::WriteFloats(f, 3, out);
}
KAVRI_WRITE_RETURNS(Vector3)

void FieldCodec<Vector4>::read(const Json& v, Vector4& o, LoadContext& c) {
    float f[4] = {o.x, o.y, o.z, o.w};
    detail::ReadFloats(v, f, 4, 4, c);
    o = Vector4{f[0], f[1], f[2], f[3]};
}
void FieldCodec<Vector4>::write(const Vector4& v, Json& out) {
    float f[4] = {v.x, v.y, v.z, v.w};
    detail::WriteFloats(f, 4, out);
}
KAVRI_WRITE_RETURNS(Vector4)

void FieldCodec<Quaternion>::read(const Json& v, Quaternion& o, LoadContext& c) {
    // Starts from no rotation rather than the present one, because three numbers are angles and
    // the old x, y and z would make no sense among them.
    float f[4] = {0, 0, 0, 1};
    size_t n = 0;
    detail::ReadFloats(v, f, 3, 4, c, &n);
    // Three numbers are Euler angles; four are x, y, z, w and are taken as they stand, without
    // normalizing.
    o = n == 3 ? Quaternion::Euler(f[0], f[1], f[2]) : Quaternion{f[0], f[1], f[2], f[3]};
}
void FieldCodec<Quaternion>::write(const Quaternion& q, Json& out) {
    // Writes all four parts, so reading back takes the four-number form and does not pass through
    // angles.
    float f[4] = {q.x, q.y, q.z, q.w};
    detail::WriteFloats(f, 4, out);
}
KAVRI_WRITE_RETURNS(Quaternion)

void FieldCodec<Color>::read(const Json& v, Color& o, LoadContext& c) {
    // Alpha starts at 1, not at the present alpha, so [1, 0, 0] reads as opaque red over a
    // transparent color too.
    float f[4] = {o.r, o.g, o.b, 1};
    detail::ReadFloats(v, f, 3, 4, c);
    o = Color{f[0], f[1], f[2], f[3]};
}
void FieldCodec<Color>::write(const Color& v, Json& out) {
    float f[4] = {v.r, v.g, v.b, v.a};
    detail::WriteFloats(f, 4, out);
}
KAVRI_WRITE_RETURNS(Color)

void FieldCodec<Rect>::read(const Json& v, Rect& o, LoadContext& c) {
    float f[4] = {o.x, o.y, o.width, o.height};
    detail::ReadFloats(v, f, 4, 4, c);
    o = Rect{f[0], f[1], f[2], f[3]};
}
void FieldCodec<Rect>::write(const Rect& v, Json& out) {
    float f[4] = {v.x, v.y, v.width, v.height};
    detail::WriteFloats(f, 4, out);
}
KAVRI_WRITE_RETURNS(Rect)

namespace {
int LayerOfName(const Json& v, LoadContext& ctx) {
    if (!v.is_string()) ctx.Fail(std::string("expected a layer name, found ") + detail::JsonKindName(v));
    const std::string& name = v.get_ref<const std::string&>();
    int layer = Layers::NameToLayer(name);
    // A negative layer means the name is not known. Failing here keeps it from reaching
    // Layers::Mask.
    if (layer < 0) ctx.Fail("unknown layer '" + name + "'");
    return layer;
}
}  // namespace

void FieldCodec<LayerMask>::read(const Json& v, LayerMask& out, LoadContext& ctx) {
    // Takes three forms: one layer name, an array of names, or a number that is the mask itself.
    if (v.is_string()) {
        out.value = Layers::Mask(LayerOfName(v, ctx));
    } else if (v.is_array()) {
        // The names' masks are combined, so a repeated name changes nothing and an empty array
        // gives 0.
        int mask = 0;
        for (size_t i = 0; i < v.size(); ++i) {
            LoadContext at = ctx;
            at.key = ctx.key + "[" + std::to_string(i) + "]";
            mask |= Layers::Mask(LayerOfName(v[i], at));
        }
        out.value = mask;
    } else {
        int i = 0;
        FieldCodec<int>::read(v, i, ctx);
        out.value = i;
    }
}
// Written as the number, so a mask read from names does not come back as names.
void FieldCodec<LayerMask>::write(const LayerMask& v, Json& out) { out = v.value; }
KAVRI_WRITE_RETURNS(LayerMask)

void FieldCodec<Color32>::read(const Json& v, Color32& out, LoadContext& ctx) {
    if (!v.is_array() || v.size() < 3 || v.size() > 4)
        ctx.Fail("expected an array of 3 to 4 channels of 0 to 255, found " +
                 (v.is_array() ? std::to_string(v.size()) + " elements" : std::string(detail::JsonKindName(v))));
    // Alpha is 255 when only three channels are given.
    uint8_t c[4] = {0, 0, 0, 255};
    for (size_t i = 0; i < v.size(); ++i) {
        LoadContext at = ctx;
        at.key = ctx.key + "[" + std::to_string(i) + "]";
        FieldCodec<uint8_t>::read(v[i], c[i], at);
    }
    out = Color32(c[0], c[1], c[2], c[3]);
}
void FieldCodec<Color32>::write(const Color32& v, Json& out) { out = Json::array({v.r, v.g, v.b, v.a}); }
KAVRI_WRITE_RETURNS(Color32)

void FieldCodec<Bounds>::read(const Json& v, Bounds& out, LoadContext& ctx) {
    CheckKeys(v, ctx, {"center", "size"});
    // A missing center or size keeps the default of a new Vector3, not the part out held before.
    Vector3 center, size;
    if (auto it = v.find("center"); it != v.end()) {
        LoadContext at = At(ctx, "center");
        FieldCodec<Vector3>::read(*it, center, at);
    }
    if (auto it = v.find("size"); it != v.end()) {
        LoadContext at = At(ctx, "size");
        FieldCodec<Vector3>::read(*it, size, at);
    }
    out = Bounds(center, size);
}
void FieldCodec<Bounds>::write(const Bounds& v, Json& out) {
    out = Json::object();
    FieldCodec<Vector3>::write(v.center, out["center"]);
    FieldCodec<Vector3>::write(v.size(), out["size"]);
}
KAVRI_WRITE_RETURNS(Bounds)

void FieldCodec<AnimationCurve>::read(const Json& v, AnimationCurve& out, LoadContext& ctx) {
    if (!v.is_array()) ctx.Fail(std::string("expected an array of keys, found ") + detail::JsonKindName(v));
    // The keys are collected apart, so out keeps its old curve when a key is bad.
    std::vector<Keyframe> keys(v.size());
    for (size_t i = 0; i < v.size(); ++i) {
        LoadContext at = ctx;
        at.key = ctx.key + "[" + std::to_string(i) + "]";
        const Json& k = v[i];
        Keyframe& key = keys[i];
        if (k.is_array()) {
            // Tangents left out of the short form are 0: [0, 1] is time 0, value 1 and flat on
            // both sides.
            float f[4] = {0, 0, 0, 0};
            size_t n = 0;
            detail::ReadFloats(k, f, 2, 4, at, &n);
            // ReadFloats lets 2 to 4 numbers through, so a key with only one tangent has to be
            // refused here.
            if (n == 3) at.Fail("expected [time, value] or [time, value, inTangent, outTangent], found 3 numbers");
            key = Keyframe{f[0], f[1], f[2], f[3]};
            continue;
        }
        // Also refuses a key that is neither an array nor an object, so the lookups below can rely
        // on an object.
        CheckKeys(k, at, {"time", "value", "inTangent", "outTangent"});
        if (!k.contains("time") || !k.contains("value")) at.Fail("a key needs \"time\" and \"value\"");
        const std::pair<const char*, float*> parts[] = {
            {"time", &key.time}, {"value", &key.value}, {"inTangent", &key.inTangent}, {"outTangent", &key.outTangent}};
        // Time and value are present by now; a missing tangent keeps the default of a new
        // Keyframe.
        for (const auto& [name, slot] : parts)
            if (auto it = k.find(name); it != k.end()) {
                LoadContext part = At(at, name);
                FieldCodec<float>::read(*it, *slot, part);
            }
    }
    out = AnimationCurve(std::move(keys));
}
void FieldCodec<AnimationCurve>::write(const AnimationCurve& v, Json& out) {
    out = Json::array();
    for (const Keyframe& k : v.keys) {
        // Keys are written in the object form with all four parts, which the reader accepts as
        // well as the short arrays.
        Json o = Json::object();
        FieldCodec<float>::write(k.time, o["time"]);
        FieldCodec<float>::write(k.value, o["value"]);
        FieldCodec<float>::write(k.inTangent, o["inTangent"]);
        FieldCodec<float>::write(k.outTangent, o["outTangent"]);
        out.push_back(std::move(o));
    }
}
KAVRI_WRITE_RETURNS(AnimationCurve)
#undef KAVRI_WRITE_RETURNS

}  // namespace engine
