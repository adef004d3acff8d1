#pragma once
// One table per class: the fields content may set (in declaration order) and the methods callable by name.
// The same table serves scene and template loading, messages, animation events, bound UI calls, copying on
// instantiate, and the JSON record serializer.
#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeindex>
#include <vector>

#include "engine/core/FieldCodec.h"
#include "engine/core/Message.h"
#include "engine/core/Object.h"

namespace engine {

class Component;
class Behaviour;

// Writes a field's value: write(obj) gives the JSON back (where the JSON type is complete); write.into(obj,
// out) fills a JSON value in place, which the tables can do with the type left incomplete.
struct FieldWriter {
    std::function<void(const void* obj, Json& out)> into;
    template <class J = Json>
    J operator()(const void* obj) const {
        J out;
        into(obj, out);
        return out;
    }
    explicit operator bool() const { return static_cast<bool>(into); }
};

struct FieldInfo {
    std::string name;
    // The object pointer is the Object sub-object for engine objects, the record itself for plain records.
    std::function<void(void* obj, const Json& value, LoadContext& ctx)> read;
    FieldWriter write;
    std::function<void(const void* src, void* dst)> copy;
    std::function<void(void* obj, const RefMapper& map)> remap;  // re-points references, when the field holds any
};

enum class ArgKind { None, Int, Float, Bool, String, Object };

struct MethodInfo {
    std::string name;
    ArgKind arg = ArgKind::None;
    std::function<void(void* obj, const MessageArg& arg)> call;
};

// The per-frame steps a behaviour class defines itself; the frame visits a behaviour only in those phases.
enum BehaviourStepBits : uint32_t { kStepFixedUpdate = 1u << 0, kStepUpdate = 1u << 1, kStepLateUpdate = 1u << 2,
                                    kStepAll = kStepFixedUpdate | kStepUpdate | kStepLateUpdate };

struct TypeInfo {
    std::string name;      // simple name: object names, resource paths
    std::string fullName;  // namespace, a point, the name: asset addresses
    std::type_index id = typeid(void);
    bool isObject = false;
    bool isComponent = false;
    std::function<std::unique_ptr<Component>()> createComponent;  // none for abstract kinds
    std::function<std::unique_ptr<Object>()> createObject;        // data assets
    std::vector<FieldInfo> fields;
    std::vector<MethodInfo> methods;
    // Small number of its own for every type made by TypeOf (0 for tables made by hand): lookups compare it.
    int typeId = 0;
    uint32_t steps = kStepAll;  // behaviours: the steps the class defines
    // Whether an object of this (concrete) type is a T, for the type ids asked so far. Learnt once per pair
    // from isInstance of the asked type, then read from here.
    bool DerivesFrom(const TypeInfo& base, const Object& instance) const {
        size_t k = static_cast<size_t>(base.typeId);
        if (k > 0 && k < derives_.size() && derives_[k] != 0) return derives_[k] > 0;
        return learnDerives(base, instance);
    }
    bool (*isInstance)(const Object&) = nullptr;

    const FieldInfo* FindField(std::string_view n) const;
    const MethodInfo* FindMethod(std::string_view n) const;

private:
    bool learnDerives(const TypeInfo& base, const Object& instance) const;
    mutable std::vector<int8_t> derives_;  // by type id: 0 not known yet, 1 yes, -1 no
};

class TypeRegistry {
public:
    // Registers under the simple and the full name; registering again returns the same entry. Add<T>() also
    // calls T::ResetStatics() when the type has one, so per-run statics need no hand-kept reset list.
    static const TypeInfo& Add(const TypeInfo& info);
    template <class T>
    static const TypeInfo& Add();
    static const TypeInfo* Find(std::string_view name);
    static const TypeInfo* Find(const std::type_info& t);
    static std::vector<const TypeInfo*> All();
};

template <class T>
const TypeInfo& TypeOf();

// Argument conversions for methods called by name: numbers convert between int and float.
template <class A>
constexpr ArgKind ArgKindOf() {
    if constexpr (std::is_same_v<A, bool>) return ArgKind::Bool;
    else if constexpr (std::is_integral_v<A> || std::is_enum_v<A>) return ArgKind::Int;
    else if constexpr (std::is_floating_point_v<A>) return ArgKind::Float;
    else if constexpr (std::is_same_v<A, std::string>) return ArgKind::String;
    else return ArgKind::Object;
}
template <class A>
A ArgAs(const MessageArg& a) {
    if constexpr (std::is_same_v<A, bool>) {
        if (auto* b = std::get_if<bool>(&a)) return *b;
        if (auto* i = std::get_if<int>(&a)) return *i != 0;
        return false;
    } else if constexpr (std::is_integral_v<A> || std::is_enum_v<A>) {
        if (auto* i = std::get_if<int>(&a)) return static_cast<A>(*i);
        if (auto* f = std::get_if<float>(&a)) return static_cast<A>(static_cast<int>(*f));
        if (auto* b = std::get_if<bool>(&a)) return static_cast<A>(*b ? 1 : 0);
        return A{};
    } else if constexpr (std::is_floating_point_v<A>) {
        if (auto* f = std::get_if<float>(&a)) return static_cast<A>(*f);
        if (auto* i = std::get_if<int>(&a)) return static_cast<A>(*i);
        return A{};
    } else if constexpr (std::is_same_v<A, std::string>) {
        if (auto* s = std::get_if<std::string>(&a)) return *s;
        return {};
    } else if constexpr (std::is_pointer_v<A>) {
        if (auto* r = std::get_if<Ref<Object>>(&a)) return dynamic_cast<A>(r->get());
        return nullptr;
    } else {
        if (auto* r = std::get_if<Ref<Object>>(&a)) return A(*r);
        return A{};
    }
}

template <class T>
class TypeTable {
public:
    explicit TypeTable(TypeInfo& info) : info_(info) {}

    template <class F, class C>
        requires std::is_base_of_v<C, T>
    TypeTable& Field(const char* name, F C::*member) {
        FieldInfo f;
        f.name = name;
        f.read = [member](void* o, const Json& v, LoadContext& ctx) { FieldCodec<F>::read(v, self(o)->*member, ctx); };
        f.write.into = [member](const void* o, Json& out) { FieldCodec<F>::write(self(o)->*member, out); };
        f.copy = [member](const void* s, void* d) { FieldCodec<F>::copy(self(s)->*member, self(d)->*member); };
        if constexpr (FieldCodec<F>::hasRefs)
            f.remap = [member](void* o, const RefMapper& m) { FieldCodec<F>::remap(self(o)->*member, m); };
        add(std::move(f));
        return *this;
    }

    // Takes over the fields and methods of a base class (which has a table of its own).
    template <class B>
        requires(std::is_base_of_v<B, T> && std::is_base_of_v<Object, T>)
    TypeTable& Base() {
        const TypeInfo& b = TypeOf<B>();
        for (const auto& f : b.fields) add(FieldInfo(f));
        for (const auto& m : b.methods) addMethod(MethodInfo(m));
        return *this;
    }

    template <class C>
        requires std::is_base_of_v<C, T>
    TypeTable& Message(const char* name, void (C::*fn)()) {
        addMethod({name, ArgKind::None, [fn](void* o, const MessageArg&) { (self(o)->*fn)(); }});
        return *this;
    }
    template <class A, class C>
        requires std::is_base_of_v<C, T>
    TypeTable& Message(const char* name, void (C::*fn)(A)) {
        using Arg = std::remove_cvref_t<A>;
        addMethod({name, ArgKindOf<Arg>(), [fn](void* o, const MessageArg& a) { (self(o)->*fn)(ArgAs<Arg>(a)); }});
        return *this;
    }

private:
    static T* self(void* p) {
        if constexpr (std::is_base_of_v<Object, T>) return static_cast<T*>(static_cast<Object*>(p));
        else return static_cast<T*>(p);
    }
    static const T* self(const void* p) { return self(const_cast<void*>(p)); }
    void add(FieldInfo f) {
        for (auto& e : info_.fields)
            if (e.name == f.name) { e = std::move(f); return; }
        info_.fields.push_back(std::move(f));
    }
    void addMethod(MethodInfo m) {
        for (auto& e : info_.methods)
            if (e.name == m.name) { e = std::move(m); return; }
        info_.methods.push_back(std::move(m));
    }
    TypeInfo& info_;
};

namespace detail {
template <class T>
concept HasTypeName = requires { T::TypeName; };
template <class T>
concept HasFullTypeName = requires { T::FullTypeName; };
template <class T>
concept Describable = requires(TypeTable<T>& t) { T::Describe(t); };
std::string DemangledName(const std::type_info& t);
int NextTypeId();

// A step counts as defined unless the class inherits the empty one; an override that cannot be named from
// here (a private one) counts as defined.
template <class T>
constexpr uint32_t StepsOf() {
    using Empty = void (Behaviour::*)();
    uint32_t s = 0;
    if constexpr (requires { &T::FixedUpdate; }) {
        if constexpr (!std::is_same_v<decltype(&T::FixedUpdate), Empty>) s |= kStepFixedUpdate;
    } else {
        s |= kStepFixedUpdate;
    }
    if constexpr (requires { &T::Update; }) {
        if constexpr (!std::is_same_v<decltype(&T::Update), Empty>) s |= kStepUpdate;
    } else {
        s |= kStepUpdate;
    }
    if constexpr (requires { &T::LateUpdate; }) {
        if constexpr (!std::is_same_v<decltype(&T::LateUpdate), Empty>) s |= kStepLateUpdate;
    } else {
        s |= kStepLateUpdate;
    }
    return s;
}
}  // namespace detail

// The table of T, built once on first use from T::Describe.
template <class T>
const TypeInfo& TypeOf() {
    static const TypeInfo info = [] {
        TypeInfo i;
        i.id = typeid(T);
        i.typeId = detail::NextTypeId();
        if constexpr (std::is_polymorphic_v<T> && std::is_base_of_v<Object, T>)
            i.isInstance = [](const Object& o) { return dynamic_cast<const T*>(&o) != nullptr; };
        if constexpr (std::is_base_of_v<Behaviour, T>) i.steps = detail::StepsOf<T>();
        if constexpr (detail::HasTypeName<T>) i.name = T::TypeName;
        else i.name = detail::DemangledName(typeid(T));
        if constexpr (detail::HasFullTypeName<T>) i.fullName = T::FullTypeName;
        else i.fullName = i.name;
        i.isObject = std::is_base_of_v<Object, T>;
        i.isComponent = std::is_base_of_v<Component, T>;
        if constexpr (std::is_base_of_v<Component, T> && std::is_default_constructible_v<T> && !std::is_abstract_v<T>)
            i.createComponent = [] { return std::unique_ptr<Component>(new T()); };
        else if constexpr (std::is_base_of_v<Object, T> && std::is_default_constructible_v<T> && !std::is_abstract_v<T>)
            i.createObject = [] { return std::unique_ptr<Object>(new T()); };
        TypeTable<T> table(i);
        if constexpr (detail::Describable<T>) T::Describe(table);
        return i;
    }();
    return info;
}

template <class T>
const TypeInfo& TypeRegistry::Add() {
    // Registration happens once per runtime, at its start: a type's statics start over with it.
    if constexpr (requires { T::ResetStatics(); }) T::ResetStatics();
    return Add(TypeOf<T>());
}

// Calls a method by name on an object of a registered type; false when the type has no such method.
bool InvokeMethod(Object& target, std::string_view method, const MessageArg& arg);

}  // namespace engine
