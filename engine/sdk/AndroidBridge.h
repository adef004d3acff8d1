#pragma once
// The bridge to the Android platform's classes. Here no platform class exists: every lookup answers "not
// found" (none, 0, -1, false, nothing done) with a warning, which the callers already handle. Tests register
// fake classes to drive the found paths: static fields, methods, pending exceptions and released references.
// Native code calling back into the game (by object and method name) reaches only allow-listed pairs.
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <variant>
#include <vector>

namespace engine {

// A local reference to a platform object or class; none is 0.
struct JavaRef {
    int64_t id = 0;
    explicit operator bool() const { return id != 0; }
    bool operator==(const JavaRef&) const = default;
};

using JavaValue = std::variant<std::monostate, bool, int, std::string, JavaRef>;

struct FakeJavaObject;
using FakeJavaFn = std::function<JavaValue(FakeJavaObject* self, const std::vector<JavaValue>& args)>;

struct FakeJavaMethod {
    std::string signature;         // "()I"; empty matches any
    FakeJavaFn fn;                 // none: returns nothing
    std::string throwsException;   // non-empty: the call leaves this pending exception instead
};

// A platform object of the fake world. `state` is free for the methods' use.
struct FakeJavaObject {
    std::string className;
    std::map<std::string, FakeJavaMethod> methods;
    std::map<std::string, JavaValue> state;
};

struct FakeJavaStaticField {
    std::string signature;  // "Ljava/util/Set;"; empty matches any
    std::shared_ptr<FakeJavaObject> object;
};

struct FakeJavaClass {
    std::string name;  // "com.example.Thing" or "com/example/Thing": both spellings find it
    std::map<std::string, FakeJavaStaticField> staticFields;
    std::map<std::string, FakeJavaMethod> staticMethods;
};

class AndroidBridge {
public:
    // The engine's player class on the platform side, whose static "currentActivity" is the app's activity.
    static constexpr const char* kPlayerClass = "org.kavri.engine.PlayerActivity";

    // ---- high level: by name ----
    static JavaRef FindClass(const std::string& name);
    static JavaRef GetStaticObjectField(JavaRef cls, const std::string& field);
    static JavaRef CallObjectMethod(JavaRef obj, const std::string& method, const std::vector<JavaValue>& args = {});
    static bool CallBoolMethod(JavaRef obj, const std::string& method, const std::vector<JavaValue>& args = {});
    static int CallIntMethod(JavaRef obj, const std::string& method, const std::vector<JavaValue>& args = {});
    static void CallVoidMethod(JavaRef obj, const std::string& method, const std::vector<JavaValue>& args = {});
    static void CallStaticVoidMethod(JavaRef cls, const std::string& method, const std::vector<JavaValue>& args = {});
    static JavaValue CallStaticMethod(JavaRef cls, const std::string& method, const std::vector<JavaValue>& args = {});

    // ---- low level: ids and signatures ----
    static int64_t GetStaticFieldID(JavaRef cls, const std::string& name, const std::string& signature);  // 0: none
    static JavaRef GetStaticObjectField(JavaRef cls, int64_t fieldId);
    static JavaRef GetObjectClass(JavaRef obj);
    static int64_t GetMethodID(JavaRef cls, const std::string& name, const std::string& signature);  // 0: none
    static int CallIntMethod(JavaRef obj, int64_t methodId);   // -1 when it cannot be called
    static void CallVoidMethod(JavaRef obj, int64_t methodId);
    static bool ExceptionCheck();
    static std::string PendingException();
    static void ExceptionClear();
    static void DeleteLocalRef(JavaRef ref);

    // ---- tests ----
    static void RegisterFakeClass(FakeJavaClass cls);
    // A java.util.Set of n elements with size() and clear().
    static std::shared_ptr<FakeJavaObject> FakeSet(int n);
    // A new local reference to a fake object (for a fake method that returns an object).
    static JavaRef NewRef(std::shared_ptr<FakeJavaObject> obj);
    static FakeJavaObject* Resolve(JavaRef ref);
    static int liveReferences();      // handed out and not yet deleted
    static int deletedReferences();
    static std::vector<std::string>& calls();  // "Class.method(args)" of every call that reached a fake

    // ---- native code calling back into the game ----
    static void AllowNativeCallback(const std::string& objectName, const std::string& method);
    // Sends the message to the named scene object when the pair is allowed; false (and a warning) otherwise.
    static bool DeliverNativeCallback(const std::string& objectName, const std::string& method,
                                      const std::string& message);
};

}  // namespace engine
