#pragma once
// How each kind of field is read from content JSON, written, copied on instantiate and re-pointed.
#include <cstdint>
#include <functional>
#include <initializer_list>
#include <limits>
#include <memory>
#include <nlohmann/json.hpp>
#include <span>
#include <stdexcept>
#include <string>
#include <type_traits>
#include <typeinfo>
#include <vector>

#include "engine/core/Math.h"
#include "engine/core/Object.h"

namespace engine {

using Json = nlohmann::ordered_json;

// A bad content file or record: the text names the file, object, component and key where it can.
class ContentError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// A content error met while following a reference (a resource that refers back to itself): the text
// names the file being read; the reference that led here puts its own object, component and key instead.
class ReferenceError : public ContentError {
public:
    ReferenceError(const std::string& file, std::string problem)
        : ContentError(file + ": " + problem), problem(std::move(problem)) {}
    std::string problem;
};

// Maps an object of the source of a copy to its counterpart in the copy (or itself when outside).
using RefMapper = std::function<Object*(Object*)>;

// Work left until every object of the file exists. Copying a context copies none of it (assigning one
// keeps the target's own), so a sub-context costs the same however much is pending; whoever makes a
// sub-context hands its work back.
class DeferredList {
public:
    DeferredList() = default;
    DeferredList(const DeferredList&) {}
    DeferredList& operator=(const DeferredList&) { return *this; }
    DeferredList(DeferredList&&) = default;
    DeferredList& operator=(DeferredList&&) = default;
    void push_back(std::function<void()> fn) { items_.push_back(std::move(fn)); }
    void clear() { items_.clear(); }
    bool empty() const { return items_.empty(); }
    size_t size() const { return items_.size(); }
    auto begin() { return items_.begin(); }
    auto end() { return items_.end(); }

private:
    std::vector<std::function<void()>> items_;
};

struct LoadContext {
    std::string file;
    std::string object;     // path of the object being read
    std::string component;  // type of the component being read
    std::string key;        // field being read
    bool unknownKeysAreErrors = true;  // content: yes; stored records: unknown keys are ignored
    // Resolves a reference value to an object that `accepts` takes (the object itself or one of its
    // components); set by the scene and template loaders.
    std::function<Object*(const Json& value, const std::function<bool(Object*)>& accepts)> resolve;
    // Reference fields are resolved after every object of the file exists.
    DeferredList deferred;
    // Set by readers of stored records: a value no field can hold (a number beyond the float range) is
    // reported here, naming what was stored and what is used, and the field keeps the value it had (a
    // fresh record's default). Unset, such a value is a content error.
    std::function<void(const LoadContext& at, const std::string& what)> mend;

    std::string where() const;
    [[noreturn]] void Fail(const std::string& what) const;
};

// A copy of the context naming "<key>.<sub>", so an error points at the key that was wrong.
LoadContext At(const LoadContext& ctx, const std::string& sub);
// Fails unless the value is an object whose keys are all among the allowed ones.
void CheckKeys(const Json& v, const LoadContext& ctx, std::initializer_list<const char*> allowed);

template <class T>
struct FieldCodec;
template <class T>
const struct TypeInfo& TypeOf();

namespace detail {
template <class T>
concept RecordType = !std::is_base_of_v<Object, T> && requires { T::Describe; };
void ReadRecord(const struct TypeInfo& type, void* rec, const Json& v, LoadContext& ctx);
Json WriteRecord(const struct TypeInfo& type, const void* rec);
void CopyRecord(const struct TypeInfo& type, const void* src, void* dst);
bool RecordHasRefs(const struct TypeInfo& type);
void RemapRecord(const struct TypeInfo& type, void* rec, const RefMapper& map);
double FloatForJson(float f);  // the double whose shortest text is the float's shortest text
// A number (integers too) that fits a float; beyond the float range it is mended or refused (LoadContext::mend).
void ReadFloat(const Json& v, float& out, LoadContext& ctx);
const char* JsonKindName(const Json& v);
}  // namespace detail

template <class T>
struct DefaultCodecOps {
    static constexpr bool hasRefs = false;
    static void copy(const T& s, T& d) { d = s; }
    static void remap(T&, const RefMapper&) {}
};

template <class T>
    requires std::is_integral_v<T> && (!std::is_same_v<T, bool>)
struct FieldCodec<T> : DefaultCodecOps<T> {
    static void read(const Json& v, T& out, LoadContext& ctx) {
        if (v.is_number_unsigned()) {
            auto u = v.get<uint64_t>();
            if (u > static_cast<uint64_t>(std::numeric_limits<T>::max())) ctx.Fail("integer out of range");
            out = static_cast<T>(u);
        } else if (v.is_number_integer()) {
            auto i = v.get<int64_t>();
            if constexpr (std::is_signed_v<T>) {
                if (i < static_cast<int64_t>(std::numeric_limits<T>::min()) ||
                    i > static_cast<int64_t>(std::numeric_limits<T>::max()))
                    ctx.Fail("integer out of range");
            } else if (i < 0) {
                ctx.Fail("integer out of range");
            }
            out = static_cast<T>(i);
        } else {
            ctx.Fail(std::string("expected an integer, found ") + detail::JsonKindName(v));
        }
    }
    static Json write(const T& v) { return Json(v); }
};

template <>
struct FieldCodec<bool> : DefaultCodecOps<bool> {
    static void read(const Json& v, bool& out, LoadContext& ctx) {
        if (!v.is_boolean()) ctx.Fail(std::string("expected true or false, found ") + detail::JsonKindName(v));
        out = v.get<bool>();
    }
    static Json write(const bool& v) { return Json(v); }
};

template <class T>
    requires std::is_floating_point_v<T>
struct FieldCodec<T> : DefaultCodecOps<T> {
    static void read(const Json& v, T& out, LoadContext& ctx) {
        if constexpr (std::is_same_v<T, float>) {
            detail::ReadFloat(v, out, ctx);
        } else {
            if (!v.is_number()) ctx.Fail(std::string("expected a number, found ") + detail::JsonKindName(v));
            out = static_cast<T>(v.get<double>());  // integers are accepted for floats
        }
    }
    static Json write(const T& v) {
        if constexpr (std::is_same_v<T, float>) return Json(detail::FloatForJson(v));
        else return Json(v);
    }
};

// The names an enumeration may be written with in content, beside its numbers. An enumeration opts in with
// a function beside it, found by argument lookup:
//     inline EnumNameList EnumNames(FogMode) { static constexpr EnumName n[] = {{"Linear", FogMode::Linear}}; return n; }
struct EnumName {
    const char* name;
    int64_t value;
    template <class E>
        requires std::is_enum_v<E>
    constexpr EnumName(const char* n, E e) : name(n), value(static_cast<int64_t>(e)) {}
};
using EnumNameList = std::span<const EnumName>;

namespace detail {
template <class E>
concept NamedEnum = requires(E e) {
    { EnumNames(e) } -> std::convertible_to<EnumNameList>;
};
bool IsJsonString(const Json& v);
// The number of a name from the list; an unknown name is a content error listing the known ones.
int64_t ReadEnumName(const Json& v, EnumNameList names, LoadContext& ctx);
}  // namespace detail

// A number, or for an enumeration with names, one of its names. Written as the number.
template <class T>
    requires std::is_enum_v<T>
struct FieldCodec<T> : DefaultCodecOps<T> {
    static void read(const Json& v, T& out, LoadContext& ctx) {
        if constexpr (detail::NamedEnum<T>) {
            if (detail::IsJsonString(v)) {
                out = static_cast<T>(detail::ReadEnumName(v, EnumNames(T{}), ctx));
                return;
            }
        }
        std::underlying_type_t<T> raw{};
        FieldCodec<std::underlying_type_t<T>>::read(v, raw, ctx);
        out = static_cast<T>(raw);
    }
    static Json write(const T& v) { return Json(static_cast<std::underlying_type_t<T>>(v)); }
};

template <>
struct FieldCodec<std::string> : DefaultCodecOps<std::string> {
    static void read(const Json& v, std::string& out, LoadContext& ctx) {
        if (v.is_null()) { out.clear(); return; }
        if (!v.is_string()) ctx.Fail(std::string("expected a string, found ") + detail::JsonKindName(v));
        out = v.get<std::string>();
    }
    static Json write(const std::string& v) { return Json(v); }
};

namespace detail {
void ReadFloats(const Json& v, float* out, size_t minCount, size_t maxCount, LoadContext& ctx, size_t* count = nullptr);
Json WriteFloats(const float* v, size_t n);
}  // namespace detail

template <>
struct FieldCodec<Vector2> : DefaultCodecOps<Vector2> {
    static void read(const Json& v, Vector2& o, LoadContext& c) { float f[2] = {o.x, o.y}; detail::ReadFloats(v, f, 2, 2, c); o = {f[0], f[1]}; }
    static Json write(const Vector2& v) { float f[2] = {v.x, v.y}; return detail::WriteFloats(f, 2); }
};
template <>
struct FieldCodec<Vector3> : DefaultCodecOps<Vector3> {
    static void read(const Json& v, Vector3& o, LoadContext& c) { float f[3] = {o.x, o.y, o.z}; detail::ReadFloats(v, f, 3, 3, c); o = {f[0], f[1], f[2]}; }
    static Json write(const Vector3& v) { float f[3] = {v.x, v.y, v.z}; return detail::WriteFloats(f, 3); }
};
template <>
struct FieldCodec<Vector4> : DefaultCodecOps<Vector4> {
    static void read(const Json& v, Vector4& o, LoadContext& c) { float f[4] = {o.x, o.y, o.z, o.w}; detail::ReadFloats(v, f, 4, 4, c); o = Vector4{f[0], f[1], f[2], f[3]}; }
    static Json write(const Vector4& v) { float f[4] = {v.x, v.y, v.z, v.w}; return detail::WriteFloats(f, 4); }
};
// Three numbers are Euler angles in degrees, four are x, y, z, w.
template <>
struct FieldCodec<Quaternion> : DefaultCodecOps<Quaternion> {
    static void read(const Json& v, Quaternion& o, LoadContext& c) {
        float f[4] = {0, 0, 0, 1};
        size_t n = 0;
        detail::ReadFloats(v, f, 3, 4, c, &n);
        o = n == 3 ? Quaternion::Euler(f[0], f[1], f[2]) : Quaternion{f[0], f[1], f[2], f[3]};
    }
    static Json write(const Quaternion& q) { float f[4] = {q.x, q.y, q.z, q.w}; return detail::WriteFloats(f, 4); }
};
// Three numbers are r, g, b with full alpha.
template <>
struct FieldCodec<Color> : DefaultCodecOps<Color> {
    static void read(const Json& v, Color& o, LoadContext& c) {
        float f[4] = {o.r, o.g, o.b, 1};
        detail::ReadFloats(v, f, 3, 4, c);
        o = Color{f[0], f[1], f[2], f[3]};
    }
    static Json write(const Color& v) { float f[4] = {v.r, v.g, v.b, v.a}; return detail::WriteFloats(f, 4); }
};
template <>
struct FieldCodec<Rect> : DefaultCodecOps<Rect> {
    static void read(const Json& v, Rect& o, LoadContext& c) { float f[4] = {o.x, o.y, o.width, o.height}; detail::ReadFloats(v, f, 4, 4, c); o = Rect{f[0], f[1], f[2], f[3]}; }
    static Json write(const Rect& v) { float f[4] = {v.x, v.y, v.width, v.height}; return detail::WriteFloats(f, 4); }
};
// The mask's number, one layer's name, or a list of layer names; an unknown name is a content error.
template <>
struct FieldCodec<LayerMask> : DefaultCodecOps<LayerMask> {
    static void read(const Json& v, LayerMask& out, LoadContext& ctx);
    static Json write(const LayerMask& v);
};
// Three or four channels of 0 to 255 (r, g, b, a; alpha 255 when left out).
template <>
struct FieldCodec<Color32> : DefaultCodecOps<Color32> {
    static void read(const Json& v, Color32& out, LoadContext& ctx);
    static Json write(const Color32& v);
};
// {"center": [x, y, z], "size": [x, y, z]}; a part left out is zero.
template <>
struct FieldCodec<Bounds> : DefaultCodecOps<Bounds> {
    static void read(const Json& v, Bounds& out, LoadContext& ctx);
    static Json write(const Bounds& v);
};
// A list of keys, each {"time", "value", "inTangent", "outTangent"} (tangents 0 when left out) or
// [time, value] or [time, value, inTangent, outTangent]; kept in time order.
template <>
struct FieldCodec<AnimationCurve> : DefaultCodecOps<AnimationCurve> {
    static void read(const Json& v, AnimationCurve& out, LoadContext& ctx);
    static Json write(const AnimationCurve& v);
};

// A written reference: a scene object's path (a component's object's), else the name (engine/core/ObjectPath.h).
std::string ReferenceText(const Object* o);

// A reference: a path inside the file ("Canvas/Panel"; "" or "." is the file's root object), or
// {"resource": "Enemies/Orc"} for a packed resource; null is none.
template <class T>
struct FieldCodec<Ref<T>> {
    static constexpr bool hasRefs = true;
    static void read(const Json& v, Ref<T>& out, LoadContext& ctx) {
        if (v.is_null()) { out = nullptr; return; }
        if (!v.is_string() && !(v.is_object() && v.contains("resource")))
            ctx.Fail(std::string("expected a path or {\"resource\": ...}, found ") + detail::JsonKindName(v));
        if (!ctx.resolve) ctx.Fail("references cannot be set here");
        LoadContext where = ctx;
        where.deferred.clear();
        ctx.deferred.push_back([&out, v, where]() {
            Object* o = nullptr;
            try {
                o = where.resolve(v, [](Object* c) { return dynamic_cast<T*>(c) != nullptr; });
            } catch (const ReferenceError& e) {
                where.Fail(e.problem);
            }
            T* t = dynamic_cast<T*>(o);
            if (!t) where.Fail("reference " + v.dump() + " not found or of another type");
            out = t;
        });
    }
    static Json write(const Ref<T>& r) {
        if (!r) return Json();
        return Json(ReferenceText(r.get()));
    }
    static void copy(const Ref<T>& s, Ref<T>& d) { d = s; }
    static void remap(Ref<T>& r, const RefMapper& map) {
        if (T* t = r.get()) r = dynamic_cast<T*>(map(t));
    }
};

template <class T>
struct FieldCodec<std::vector<T>> {
    static constexpr bool hasRefs = FieldCodec<T>::hasRefs;
    static void read(const Json& v, std::vector<T>& out, LoadContext& ctx) {
        if (v.is_null()) { out.clear(); return; }
        if (!v.is_array()) ctx.Fail(std::string("expected an array, found ") + detail::JsonKindName(v));
        out.clear();
        out.resize(v.size());  // sized first: deferred references point into it
        for (size_t i = 0; i < v.size(); ++i) {
            LoadContext sub = ctx;
            sub.key = ctx.key + "[" + std::to_string(i) + "]";
            sub.deferred.clear();
            FieldCodec<T>::read(v[i], out[i], sub);
            for (auto& d : sub.deferred) ctx.deferred.push_back(std::move(d));
        }
    }
    static Json write(const std::vector<T>& v) {
        Json a = Json::array();
        for (const auto& e : v) a.push_back(FieldCodec<T>::write(e));
        return a;
    }
    static void copy(const std::vector<T>& s, std::vector<T>& d) {
        d.resize(s.size());
        for (size_t i = 0; i < s.size(); ++i) FieldCodec<T>::copy(s[i], d[i]);
    }
    static void remap(std::vector<T>& v, const RefMapper& m) {
        if constexpr (detail::RecordType<T>)
            if (!detail::RecordHasRefs(TypeOf<T>())) return;
        for (auto& e : v) FieldCodec<T>::remap(e, m);
    }
};

// A nested plain record (one with a Describe table). Its references are re-pointed like direct fields.
template <class R>
    requires detail::RecordType<R>
struct FieldCodec<R> {
    static constexpr bool hasRefs = true;  // known only from the table: remap asks it
    static void read(const Json& v, R& out, LoadContext& ctx) { detail::ReadRecord(TypeOf<R>(), &out, v, ctx); }
    static Json write(const R& v) { return detail::WriteRecord(TypeOf<R>(), &v); }
    static void copy(const R& s, R& d) { detail::CopyRecord(TypeOf<R>(), &s, &d); }
    static void remap(R& r, const RefMapper& m) { detail::RemapRecord(TypeOf<R>(), &r, m); }
};

// A list of owned, identity-bearing records: each element lives at a stable address.
template <class R>
    requires detail::RecordType<R>
struct FieldCodec<std::vector<std::unique_ptr<R>>> {
    using V = std::vector<std::unique_ptr<R>>;
    static constexpr bool hasRefs = true;
    static void read(const Json& v, V& out, LoadContext& ctx) {
        if (v.is_null()) { out.clear(); return; }
        if (!v.is_array()) ctx.Fail(std::string("expected an array, found ") + detail::JsonKindName(v));
        V fresh;
        for (size_t i = 0; i < v.size(); ++i) {
            auto r = std::make_unique<R>();
            LoadContext sub = ctx;
            sub.key = ctx.key + "[" + std::to_string(i) + "]";
            FieldCodec<R>::read(v[i], *r, sub);
            for (auto& d : sub.deferred) ctx.deferred.push_back(std::move(d));  // they point into *r
            fresh.push_back(std::move(r));
        }
        out = std::move(fresh);
    }
    static Json write(const V& v) {
        Json a = Json::array();
        for (const auto& e : v)
            if (e) a.push_back(FieldCodec<R>::write(*e));
        return a;
    }
    static void copy(const V& s, V& d) {
        d.clear();
        for (const auto& e : s) {
            auto r = std::make_unique<R>();
            if (e) FieldCodec<R>::copy(*e, *r);
            d.push_back(std::move(r));
        }
    }
    static void remap(V& v, const RefMapper& m) {
        if (!detail::RecordHasRefs(TypeOf<R>())) return;
        for (auto& e : v)
            if (e) FieldCodec<R>::remap(*e, m);
    }
};

}  // namespace engine
