#pragma once
// How each kind of field is read from content JSON, written, copied on instantiate and re-pointed.
// Light on purpose: every component header reaches this one, so it sees only the JSON type's forward
// declaration. The bodies that take JSON apart live in FieldCodec.cpp; templates hand their elements to
// helpers there. A translation unit that builds or inspects JSON itself includes engine/core/Json.h.
#include <cstdint>
#include <functional>
#include <initializer_list>
#include <limits>
#include <memory>
#include <span>
#include <stdexcept>
#include <string>
#include <type_traits>
#include <typeinfo>
#include <vector>

#include "engine/core/JsonFwd.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"

namespace engine {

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

// The one key check of every reader: the keys of an object that are not among the allowed ones, in order,
// and the text for one of them, "unknown key (expected a, b or c)", where `what` names the kind of key.
std::vector<std::string> UnknownKeys(const Json& object, std::initializer_list<const char*> allowed);
std::string UnknownKeyText(std::initializer_list<const char*> allowed, const char* what = "unknown key");
// Fails naming the first unknown key under the context's key (or when the value is no object at all).
void CheckKeys(const Json& v, const LoadContext& ctx, std::initializer_list<const char*> allowed,
               const char* what = "unknown key");

// Every codec has read(json, value, ctx) and write(value, json): the tables call those with the JSON type
// left incomplete. The codecs of single values also offer write(value) -> Json where it reads better.
template <class T>
struct FieldCodec;
template <class T>
const struct TypeInfo& TypeOf();

namespace detail {
template <class T>
concept RecordType = !std::is_base_of_v<Object, T> && requires { T::Describe; };
void ReadRecord(const struct TypeInfo& type, void* rec, const Json& v, LoadContext& ctx);
void WriteRecord(const struct TypeInfo& type, const void* rec, Json& out);
void CopyRecord(const struct TypeInfo& type, const void* src, void* dst);
bool RecordHasRefs(const struct TypeInfo& type);
void RemapRecord(const struct TypeInfo& type, void* rec, const RefMapper& map);
double FloatForJson(float f);  // the double whose shortest text is the float's shortest text
const char* JsonKindName(const Json& v);
bool IsJsonNull(const Json& v);
bool IsJsonString(const Json& v);

// Integers of any width: the value checked against the target's range.
int64_t ReadSigned(const Json& v, int64_t lo, int64_t hi, LoadContext& ctx);
uint64_t ReadUnsigned(const Json& v, uint64_t hi, LoadContext& ctx);
void WriteSigned(int64_t v, Json& out);
void WriteUnsigned(uint64_t v, Json& out);
// A number (integers too) that fits a float; beyond the float range it is mended or refused (LoadContext::mend).
void ReadFloat(const Json& v, float& out, LoadContext& ctx);
void ReadDouble(const Json& v, double& out, LoadContext& ctx);
void WriteFloat(float v, Json& out);
void WriteDouble(double v, Json& out);

// A list: null empties it (size 0), anything but an array fails; each element is read under "<key>[i]"
// and its deferred work handed back to ctx.
void ReadList(const Json& v, LoadContext& ctx, const std::function<void(size_t size)>& resize,
              const std::function<void(size_t i, const Json& element, LoadContext& at)>& readElement);
// An array of n elements; an element whose writer answers false is left out.
void WriteList(size_t n, const std::function<bool(size_t i, Json& element)>& writeElement, Json& out);

// A reference, resolved once every object of the file exists: `accepts` tells the objects of the right
// type, `set` takes the one found.
void ReadReference(const Json& v, LoadContext& ctx, bool (*accepts)(Object*), std::function<void(Object*)> set);
void WriteReference(const Object* o, Json& out);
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
        if constexpr (std::is_signed_v<T>)
            out = static_cast<T>(detail::ReadSigned(v, std::numeric_limits<T>::min(), std::numeric_limits<T>::max(), ctx));
        else out = static_cast<T>(detail::ReadUnsigned(v, std::numeric_limits<T>::max(), ctx));
    }
    static void write(const T& v, Json& out) {
        if constexpr (std::is_signed_v<T>) detail::WriteSigned(v, out);
        else detail::WriteUnsigned(v, out);
    }
};

template <>
struct FieldCodec<bool> : DefaultCodecOps<bool> {
    static void read(const Json& v, bool& out, LoadContext& ctx);
    static void write(const bool& v, Json& out);
};

template <>
struct FieldCodec<float> : DefaultCodecOps<float> {
    static void read(const Json& v, float& out, LoadContext& ctx) { detail::ReadFloat(v, out, ctx); }
    static void write(const float& v, Json& out) { detail::WriteFloat(v, out); }
};
template <>
struct FieldCodec<double> : DefaultCodecOps<double> {
    static void read(const Json& v, double& out, LoadContext& ctx) { detail::ReadDouble(v, out, ctx); }
    static void write(const double& v, Json& out) { detail::WriteDouble(v, out); }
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
    static void write(const T& v, Json& out) {
        FieldCodec<std::underlying_type_t<T>>::write(static_cast<std::underlying_type_t<T>>(v), out);
    }
};

template <>
struct FieldCodec<std::string> : DefaultCodecOps<std::string> {
    static void read(const Json& v, std::string& out, LoadContext& ctx);
    static void write(const std::string& v, Json& out);
};

namespace detail {
void ReadFloats(const Json& v, float* out, size_t minCount, size_t maxCount, LoadContext& ctx, size_t* count = nullptr);
void WriteFloats(const float* v, size_t n, Json& out);
}  // namespace detail

// The codecs of single values: bodies in FieldCodec.cpp.
#define KAVRI_VALUE_CODEC(T)                                      \
    template <>                                                   \
    struct FieldCodec<T> : DefaultCodecOps<T> {                   \
        static void read(const Json& v, T& out, LoadContext& ctx); \
        static void write(const T& v, Json& out);                 \
        static Json write(const T& v);                            \
    }
KAVRI_VALUE_CODEC(Vector2);
KAVRI_VALUE_CODEC(Vector3);
KAVRI_VALUE_CODEC(Vector4);
// Three numbers are Euler angles in degrees, four are x, y, z, w.
KAVRI_VALUE_CODEC(Quaternion);
// Three numbers are r, g, b with full alpha.
KAVRI_VALUE_CODEC(Color);
KAVRI_VALUE_CODEC(Rect);
// The mask's number, one layer's name, or a list of layer names; an unknown name is a content error.
KAVRI_VALUE_CODEC(LayerMask);
// Three or four channels of 0 to 255 (r, g, b, a; alpha 255 when left out).
KAVRI_VALUE_CODEC(Color32);
// {"center": [x, y, z], "size": [x, y, z]}; a part left out is zero.
KAVRI_VALUE_CODEC(Bounds);
// A list of keys, each {"time", "value", "inTangent", "outTangent"} (tangents 0 when left out) or
// [time, value] or [time, value, inTangent, outTangent]; kept in time order.
KAVRI_VALUE_CODEC(AnimationCurve);
#undef KAVRI_VALUE_CODEC

// A written reference: a scene object's path (a component's object's), else the name (engine/core/ObjectPath.h).
std::string ReferenceText(const Object* o);

// A reference: a path inside the file ("Canvas/Panel"; "" or "." is the file's root object), or
// {"resource": "Enemies/Orc"} for a packed resource; null is none.
template <class T>
struct FieldCodec<Ref<T>> {
    static constexpr bool hasRefs = true;
    static void read(const Json& v, Ref<T>& out, LoadContext& ctx) {
        detail::ReadReference(
            v, ctx, [](Object* c) { return dynamic_cast<T*>(c) != nullptr; },
            [&out](Object* o) { out = dynamic_cast<T*>(o); });
    }
    static void write(const Ref<T>& r, Json& out) { detail::WriteReference(r.get(), out); }
    static void copy(const Ref<T>& s, Ref<T>& d) { d = s; }
    static void remap(Ref<T>& r, const RefMapper& map) {
        if (T* t = r.get()) r = dynamic_cast<T*>(map(t));
    }
};

template <class T>
struct FieldCodec<std::vector<T>> {
    static constexpr bool hasRefs = FieldCodec<T>::hasRefs;
    static void read(const Json& v, std::vector<T>& out, LoadContext& ctx) {
        // Sized first: deferred references point into it.
        detail::ReadList(
            v, ctx, [&out](size_t n) { out.clear(); out.resize(n); },
            [&out](size_t i, const Json& e, LoadContext& at) { FieldCodec<T>::read(e, out[i], at); });
    }
    static void write(const std::vector<T>& v, Json& out) {
        detail::WriteList(v.size(), [&v](size_t i, Json& e) { FieldCodec<T>::write(v[i], e); return true; }, out);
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
    static void write(const R& v, Json& out) { detail::WriteRecord(TypeOf<R>(), &v, out); }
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
        V fresh;  // the field changes only when every element reads
        detail::ReadList(
            v, ctx,
            [&fresh](size_t n) {
                for (size_t i = 0; i < n; ++i) fresh.push_back(std::make_unique<R>());
            },
            [&fresh](size_t i, const Json& e, LoadContext& at) { FieldCodec<R>::read(e, *fresh[i], at); });
        out = std::move(fresh);  // deferred references point into the records, which keep their places
    }
    static void write(const V& v, Json& out) {
        detail::WriteList(
            v.size(),
            [&v](size_t i, Json& e) {
                if (!v[i]) return false;
                FieldCodec<R>::write(*v[i], e);
                return true;
            },
            out);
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
