/*
 * Imitates the platform's object and class calls on top of fake classes held in memory. Callers
 * get numbered references from a lookup, pass them back to read fields or call methods, and
 * release them with DeleteLocalRef. By-name and by-id instance calls meet in BridgeState::call,
 * and static calls join them in BridgeState::invoke, which logs the call and either leaves a
 * pending exception or runs the fake function. Messages going the other way, into the game, pass
 * an allow list before a scene object is looked up.
 */
#include "engine/sdk/AndroidBridge.h"

#include <algorithm>
#include <set>

#include "engine/core/Log.h"
#include "engine/loop/Runtime.h"
#include "engine/loop/World.h"

namespace engine {
namespace {
// Used both when registering and when looking up, so the keys of `classes` are in dotted form.
std::string Normalize(std::string n) {
    std::replace(n.begin(), n.end(), '/', '.');
    return n;
}

// Text of one argument for the call log: 3, "a" and a reference with id 7 are logged as 3, "a" and
// #7. An empty value is logged as null.
std::string ArgText(const JavaValue& v) {
    if (auto* b = std::get_if<bool>(&v)) return *b ? "true" : "false";
    if (auto* i = std::get_if<int>(&v)) return std::to_string(*i);
    if (auto* s = std::get_if<std::string>(&v)) return "\"" + *s + "\"";
    if (auto* r = std::get_if<JavaRef>(&v)) return "#" + std::to_string(r->id);
    return "null";
}

// The bridge's whole state, kept as a system of the current Runtime rather than in globals.
class BridgeState : public RuntimeSystem {
public:
    // What a reference stands for, in one of three shapes: `cls` alone for a class found by name,
    // `obj` alone for an object, and `obj` with `objectClass` set for the class of that object.
    // The shared pointers keep the target alive while the reference exists.
    struct Entry {
        std::shared_ptr<FakeJavaClass> cls;
        std::shared_ptr<FakeJavaObject> obj;  // an object, or the class of this object
        bool objectClass = false;
    };
    // Keeps the name, not the field itself, so the field is looked up again on each read.
    struct FieldId {
        std::shared_ptr<FakeJavaClass> cls;
        std::string name;
    };
    // GetMethodID fills either `cls` or `obj`, not both.
    struct MethodId {
        std::shared_ptr<FakeJavaClass> cls;   // static methods
        std::shared_ptr<FakeJavaObject> obj;  // instance methods of this object's class
        std::string name;
    };
    std::map<std::string, std::shared_ptr<FakeJavaClass>> classes;
    std::map<int64_t, Entry> refs;
    std::map<int64_t, FieldId> fieldIds;
    std::map<int64_t, MethodId> methodIds;
    // Starts at 1 because 0 means none. Ids are not reused, so a deleted reference finds nothing
    // instead of some newer object.
    int64_t nextRef = 1;
    // Shared by field and method ids, so an id of one kind is not found in the other's map.
    int64_t nextId = 1;
    int deleted = 0;
    // Empty means no exception. A later throwing call overwrites it, but a successful call does
    // not clear it.
    std::string pending;
    std::vector<std::string> calls;
    std::set<std::pair<std::string, std::string>> allowed;

    JavaRef add(Entry e) {
        int64_t id = nextRef++;
        refs[id] = std::move(e);
        return JavaRef{id};
    }
    // The pointer leads into `refs`: adding references leaves it valid, erasing this one does not.
    Entry* find(JavaRef r) {
        auto it = refs.find(r.id);
        return it == refs.end() ? nullptr : &it->second;
    }
    JavaValue invoke(const std::string& owner, const std::string& name, const FakeJavaMethod& m, FakeJavaObject* self,
                     const std::vector<JavaValue>& args) {
        std::string text = owner + "." + name + "(";
        for (size_t i = 0; i < args.size(); ++i) text += (i ? ", " : "") + ArgText(args[i]);
        // Logged before the exception check, so a throwing call shows up as well, for example as
        // "java.util.Set.size()".
        calls.push_back(text + ")");
        // A method set to throw does not run its function; the caller gets an empty value and has
        // to ask ExceptionCheck.
        if (!m.throwsException.empty()) {
            pending = m.throwsException;
            return {};
        }
        return m.fn ? m.fn(self, args) : JavaValue{};
    }
    // Instance call by name.
    JavaValue call(JavaRef obj, const std::string& method, const std::vector<JavaValue>& args, bool& found) {
        // Separates "no such method" from "returned nothing". It is also true for a method that
        // throws.
        found = false;
        Entry* e = find(obj);
        // The class of an object is refused here too: its entry has `obj` set, but it is not an
        // instance.
        if (!e || !e->obj || e->objectClass) {
            Log::Warning("Android bridge: no object to call '" + method + "' on");
            return {};
        }
        auto it = e->obj->methods.find(method);
        if (it == e->obj->methods.end()) {
            Log::Warning("Android bridge: method '" + method + "' not found on " + e->obj->className);
            return {};
        }
        found = true;
        return invoke(e->obj->className, method, it->second, e->obj.get(), args);
    }
};

BridgeState& S() { return Runtime::current().system<BridgeState>(); }

template <class T>
T As(const JavaValue& v, T def) {
    // Matches the exact type held and converts nothing: a stored bool read as int gives the
    // default.
    if (auto* t = std::get_if<T>(&v)) return *t;
    return def;
}
}  // namespace

JavaRef AndroidBridge::FindClass(const std::string& name) {
    auto& s = S();
    auto it = s.classes.find(Normalize(name));
    if (it == s.classes.end()) {
        Log::Warning("Android bridge: class '" + name + "' not found");
        return {};
    }
    // Each successful lookup adds a new reference, so finding the same class twice gives two ids
    // to release.
    return s.add({it->second, nullptr, false});
}

JavaRef AndroidBridge::GetStaticObjectField(JavaRef cls, const std::string& field) {
    auto& s = S();
    auto* e = s.find(cls);
    // `cls` is empty for objects and for results of GetObjectClass, so static fields are reached
    // only through FindClass references.
    if (!e || !e->cls) {
        Log::Warning("Android bridge: no class to read '" + field + "' from");
        return {};
    }
    auto it = e->cls->staticFields.find(field);
    // A field registered without an object is reported as not found.
    if (it == e->cls->staticFields.end() || !it->second.object) {
        Log::Warning("Android bridge: static field '" + field + "' not found on " + e->cls->name);
        return {};
    }
    return s.add({nullptr, it->second.object, false});
}

JavaRef AndroidBridge::CallObjectMethod(JavaRef obj, const std::string& method, const std::vector<JavaValue>& args) {
    bool found = false;
    return As<JavaRef>(S().call(obj, method, args, found), JavaRef{});
}

bool AndroidBridge::CallBoolMethod(JavaRef obj, const std::string& method, const std::vector<JavaValue>& args) {
    bool found = false;
    return As<bool>(S().call(obj, method, args, found), false);
}

int AndroidBridge::CallIntMethod(JavaRef obj, const std::string& method, const std::vector<JavaValue>& args) {
    bool found = false;
    JavaValue v = S().call(obj, method, args, found);
    // -1 means the method could not be reached. One that throws or returns something other than an
    // int gives 0.
    return found ? As<int>(v, 0) : -1;
}

void AndroidBridge::CallVoidMethod(JavaRef obj, const std::string& method, const std::vector<JavaValue>& args) {
    bool found = false;
    S().call(obj, method, args, found);
}

JavaValue AndroidBridge::CallStaticMethod(JavaRef cls, const std::string& method, const std::vector<JavaValue>& args) {
    auto& s = S();
    auto* e = s.find(cls);
    if (!e || !e->cls) {
        Log::Warning("Android bridge: no class to call '" + method + "' on");
        return {};
    }
    auto it = e->cls->staticMethods.find(method);
    if (it == e->cls->staticMethods.end()) {
        Log::Warning("Android bridge: static method '" + method + "' not found on " + e->cls->name);
        return {};
    }
    // Static methods get a null `self`.
    return s.invoke(e->cls->name, method, it->second, nullptr, args);
}

void AndroidBridge::CallStaticVoidMethod(JavaRef cls, const std::string& method, const std::vector<JavaValue>& args) {
    CallStaticMethod(cls, method, args);
}

int64_t AndroidBridge::GetStaticFieldID(JavaRef cls, const std::string& name, const std::string& signature) {
    auto& s = S();
    auto* e = s.find(cls);
    if (!e || !e->cls) return 0;
    auto it = e->cls->staticFields.find(name);
    if (it == e->cls->staticFields.end()) return 0;
    // Signatures are compared only when both sides give one: a field registered as
    // "Ljava/util/Set;" is refused for "I" but found for "". The id lookups fail without a
    // warning.
    if (!it->second.signature.empty() && !signature.empty() && it->second.signature != signature) return 0;
    int64_t id = s.nextId++;
    s.fieldIds[id] = {e->cls, name};
    return id;
}

JavaRef AndroidBridge::GetStaticObjectField(JavaRef cls, int64_t fieldId) {
    auto& s = S();
    auto it = s.fieldIds.find(fieldId);
    // `cls` only has to be a live reference; the class read from is the one stored with the id.
    if (!s.find(cls) || it == s.fieldIds.end()) return {};
    auto f = it->second.cls->staticFields.find(it->second.name);
    if (f == it->second.cls->staticFields.end() || !f->second.object) return {};
    return s.add({nullptr, f->second.object, false});
}

JavaRef AndroidBridge::GetObjectClass(JavaRef obj) {
    auto& s = S();
    auto* e = s.find(obj);
    if (!e || !e->obj || e->objectClass) return {};
    // Keeps the object itself because fake instance methods are stored per object, not per class.
    return s.add({nullptr, e->obj, true});
}

int64_t AndroidBridge::GetMethodID(JavaRef cls, const std::string& name, const std::string& signature) {
    auto& s = S();
    auto* e = s.find(cls);
    if (!e) return 0;
    const std::map<std::string, FakeJavaMethod>* table = nullptr;
    // The kind of reference picks the table: instance methods for a GetObjectClass result, static
    // methods for a FindClass result. A plain object matches neither and gets 0.
    if (e->objectClass && e->obj) table = &e->obj->methods;
    else if (e->cls) table = &e->cls->staticMethods;
    if (!table) return 0;
    auto it = table->find(name);
    if (it == table->end()) return 0;
    if (!it->second.signature.empty() && !signature.empty() && it->second.signature != signature) return 0;
    int64_t id = s.nextId++;
    s.methodIds[id] = {e->objectClass ? nullptr : e->cls, e->objectClass ? e->obj : nullptr, name};
    return id;
}

int AndroidBridge::CallIntMethod(JavaRef obj, int64_t methodId) {
    auto& s = S();
    auto m = s.methodIds.find(methodId);
    if (m == s.methodIds.end()) return -1;
    bool found = false;
    // The id supplies only the name; the method is looked up again on `obj`, which may differ from
    // the object the id came from.
    JavaValue v = s.call(obj, m->second.name, {}, found);
    return found ? As<int>(v, 0) : -1;
}

void AndroidBridge::CallVoidMethod(JavaRef obj, int64_t methodId) {
    auto& s = S();
    auto m = s.methodIds.find(methodId);
    // An unknown id is ignored without a warning or a log entry.
    if (m == s.methodIds.end()) return;
    bool found = false;
    s.call(obj, m->second.name, {}, found);
}

bool AndroidBridge::ExceptionCheck() { return !S().pending.empty(); }
std::string AndroidBridge::PendingException() { return S().pending; }
void AndroidBridge::ExceptionClear() { S().pending.clear(); }

void AndroidBridge::DeleteLocalRef(JavaRef ref) {
    auto& s = S();
    // erase returns 0 for the none reference or one already deleted, so only real releases are
    // counted.
    if (s.refs.erase(ref.id)) ++s.deleted;
}

void AndroidBridge::RegisterFakeClass(FakeJavaClass cls) {
    std::string key = Normalize(cls.name);
    cls.name = key;
    // Registering a name again replaces the class for later lookups; references and ids already
    // handed out keep the old one.
    S().classes[key] = std::make_shared<FakeJavaClass>(std::move(cls));
}

std::shared_ptr<FakeJavaObject> AndroidBridge::FakeSet(int n) {
    auto set = std::make_shared<FakeJavaObject>();
    set->className = "java.util.Set";
    // The element count lives in `state`, where both methods find it: FakeSet(3) answers 3, and 0
    // after clear().
    set->state["size"] = n;
    // Reaches the set through `self`; capturing the shared pointer would make the set own itself
    // and never be freed.
    set->methods["size"] = {"()I", [](FakeJavaObject* self, const std::vector<JavaValue>&) -> JavaValue {
                                return As<int>(self->state["size"], 0);
                            }, ""};
    set->methods["clear"] = {"()V", [](FakeJavaObject* self, const std::vector<JavaValue>&) -> JavaValue {
                                 self->state["size"] = 0;
                                 return {};
                             }, ""};
    return set;
}

JavaRef AndroidBridge::NewRef(std::shared_ptr<FakeJavaObject> obj) { return S().add({nullptr, std::move(obj), false}); }

FakeJavaObject* AndroidBridge::Resolve(JavaRef ref) {
    auto* e = S().find(ref);
    // A borrowed pointer, null for unknown references and for either kind of class reference.
    return e && !e->objectClass ? e->obj.get() : nullptr;
}

int AndroidBridge::liveReferences() { return static_cast<int>(S().refs.size()); }
int AndroidBridge::deletedReferences() { return S().deleted; }
// Returned by reference, so the caller can also clear the log.
std::vector<std::string>& AndroidBridge::calls() { return S().calls; }

void AndroidBridge::AllowNativeCallback(const std::string& objectName, const std::string& method) {
    S().allowed.insert({objectName, method});
}

bool AndroidBridge::DeliverNativeCallback(const std::string& objectName, const std::string& method,
                                          const std::string& message) {
    // Checked before the scene is searched, so a refused pair touches no object. Both names must
    // match exactly.
    if (!S().allowed.count({objectName, method})) {
        Log::Warning("Android bridge: callback " + objectName + "." + method + " is not allowed");
        return false;
    }
    SceneObject* o = FindObject(objectName);
    if (!o) {
        Log::Warning("Android bridge: callback target '" + objectName + "' not found");
        return false;
    }
    o->SendMessage(method, message);
    // Tells that the message was handed over, not what the object did with it.
    return true;
}

}  // namespace engine
