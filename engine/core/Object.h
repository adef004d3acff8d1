#pragma once
// Base of everything the engine hands out (scene objects, components, assets) and the weak handle to it.
//
// A Ref<T> is an index into one handle table plus a generation: when the object goes away the slot's
// generation moves on and every Ref to it reads as none. Never keep a raw pointer across frames.
#include <cstdint>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

namespace engine {

struct TypeInfo;

class Object {
public:
    Object();
    virtual ~Object();
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;

    // A component has no name of its own: it answers with its object's, and renaming it renames the object.
    virtual const std::string& name() const { return name_; }
    virtual void setName(std::string n) { name_ = std::move(n); }
    // Unique over the run: never reused, even after the object is gone (handle slots are reused).
    int GetInstanceID() const { return instanceId_; }

    // The registered type of this object (none for unregistered types).
    const TypeInfo* type() const;
    std::string typeName() const;
    // "name (Type)", the text form used in logs.
    std::string ToString() const;

    // Destroy was called; the object still exists until the end of the frame.
    bool isDestroyPending() const { return destroyPending_; }

    // Editor save flags: they mean nothing headless, so they are only kept.
    int hideFlags = 0;

    uint32_t handleIndex() const { return index_; }
    uint32_t handleGeneration() const { return generation_; }

protected:
    std::string name_;

private:
    friend class ObjectStore;
    friend class Runtime;
    friend class SceneObject;
    friend class Component;
    uint32_t index_ = 0;
    uint32_t generation_ = 0;
    int instanceId_ = 0;
    // Turns every Ref to this object into none now; the memory itself may be freed later.
    void releaseHandle();
    bool handleReleased_ = false;
    bool destroyPending_ = false;
    bool destroyScheduled_ = false;
    double destroyAt_ = 0;  // scaled-time deadline of a scheduled destroy
    const TypeInfo* typeInfo_ = nullptr;

public:
    void setTypeInfo(const TypeInfo* t) { typeInfo_ = t; }
    // The table set on the object, without the registry lookup type() falls back on.
    const TypeInfo* typeInfoSet() const { return typeInfo_; }
};

namespace detail {
Object* ResolveHandle(uint32_t index, uint32_t generation);
}

template <class T>
class Ref {
public:
    Ref() = default;
    Ref(std::nullptr_t) {}
    Ref(T* p) {  // NOLINT: implicit on purpose, like assigning an engine reference
        if (p) {
            const Object* o = p;
            index_ = o->handleIndex();
            generation_ = o->handleGeneration();
        }
    }
    template <class U>
        requires std::is_convertible_v<U*, T*>
    Ref(const Ref<U>& other) : Ref(static_cast<T*>(other.get())) {}

    T* get() const {
        if (generation_ == 0) return nullptr;
        Object* o = detail::ResolveHandle(index_, generation_);
        return o ? static_cast<T*>(o) : nullptr;
    }
    T* operator->() const { return get(); }
    T& operator*() const { return *get(); }
    explicit operator bool() const { return get() != nullptr; }
    bool alive() const { return get() != nullptr; }

    // Checked down-cast: none when the object is of another type.
    template <class U>
    Ref<U> as() const {
        return Ref<U>(dynamic_cast<U*>(static_cast<Object*>(get())));
    }

    friend bool operator==(const Ref& a, const Ref& b) { return a.get() == b.get(); }
    friend bool operator==(const Ref& a, std::nullptr_t) { return a.get() == nullptr; }
    friend bool operator==(const Ref& a, const T* b) { return a.get() == b; }

    void reset() { index_ = 0; generation_ = 0; }

private:
    uint32_t index_ = 0;
    uint32_t generation_ = 0;  // 0 = never pointed anywhere
};

}  // namespace engine
