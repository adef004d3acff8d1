/*
 * Backs the weak handles with one table of slots, each holding a pointer and a generation. The
 * constructor takes a slot, releaseHandle gives it back under a new generation, and ResolveHandle
 * yields the pointer only while index and generation both match. Type names come from the
 * registered type, with the demangled C++ name as fallback.
 */
#include "engine/core/Object.h"

#include <cxxabi.h>

#include <cstdlib>
#include <memory>

#include "engine/core/Reflection.h"
#include "engine/core/SceneObject.h"

namespace engine {
namespace {
struct Slot {
    Object* obj = nullptr;
    uint32_t generation = 1;
};
std::vector<Slot>& slots() {
    static std::vector<Slot> s;
    return s;
}
std::vector<uint32_t>& freeSlots() {
    static std::vector<uint32_t> f;
    return f;
}
int g_lastInstanceId = 0;
}  // namespace

Object::Object() : instanceId_(++g_lastInstanceId) {
    auto& s = slots();
    auto& f = freeSlots();
    // A reused slot already carries a raised generation, so a handle (4, 1) to the former holder
    // does not match the new (4, 2).
    if (!f.empty()) {
        index_ = f.back();
        f.pop_back();
    } else {
        index_ = static_cast<uint32_t>(s.size());
        s.push_back({});
    }
    s[index_].obj = this;
    generation_ = s[index_].generation;
}

Object::~Object() { releaseHandle(); }

void Object::releaseHandle() {
    // The destructor calls this again after an early release; without the flag the index would
    // enter the free list twice and two objects would share a slot.
    if (handleReleased_) return;
    handleReleased_ = true;
    auto& slot = slots()[index_];
    slot.obj = nullptr;
    if (++slot.generation == 0) slot.generation = 1;  // 0 means "never pointed anywhere"
    freeSlots().push_back(index_);
}

const TypeInfo* Object::type() const {
    if (typeInfo_) return typeInfo_;
    if (typeid(*this) == typeid(SceneObject)) return &TypeOf<SceneObject>();
    return TypeRegistry::Find(typeid(*this));
}

std::string Object::typeName() const {
    if (const TypeInfo* t = type()) return t->name;
    return detail::DemangledName(typeid(*this));
}

std::string Object::ToString() const { return name_ + " (" + typeName() + ")"; }

namespace detail {
Object* ResolveHandle(uint32_t index, uint32_t generation) {
    auto& s = slots();
    if (index >= s.size() || s[index].generation != generation) return nullptr;
    return s[index].obj;
}

std::string DemangledName(const std::type_info& t) {
    int status = 0;
    std::unique_ptr<char, void (*)(void*)> p(abi::__cxa_demangle(t.name(), nullptr, nullptr, &status), std::free);
    std::string full = status == 0 && p ? p.get() : t.name();
    // Keep the simple name: drop namespaces and template arguments' spelling noise.
    auto lt = full.find('<');
    std::string head = lt == std::string::npos ? full : full.substr(0, lt);
    // Searching only the part before the template arguments keeps a scope inside them from being
    // taken for the type's own namespace.
    auto colon = head.rfind("::");
    if (colon != std::string::npos) full = full.substr(colon + 2);
    return full;
}
}  // namespace detail
}  // namespace engine
