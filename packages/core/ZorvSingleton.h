/*
 * Keeps one live component per type T behind a static handle. Instance() returns it or, when it is
 * empty, searches the scenes and then creates one as T's attribute allows. A component that wakes
 * by itself stores itself in the same handle, so both routes end in one place. Destruction empties
 * the handle, and the next Instance() call starts the search again.
 */
#pragma once
// A component singleton: found in the loaded scenes, else created (or loaded from a template) on first use.
#include "engine/core/Log.h"
#include "engine/content/Resources.h"
#include "engine/loop/World.h"
#include "packages/core/ZorvSingletonAttribute.h"
#include "packages/core/ZorvSingletonBehaviour.h"

namespace zorv {

template <class T>
class ZorvSingleton : public ZorvSingletonBehaviour, public ISingleton {
public:
    bool InactiveOnStart = false;  // deactivate the instance's object on its first frame

    // One flag per T. Quitting, pausing, deactivating and destruction raise it; resuming,
    // activating and ResetStatics lower it.
    inline static bool Disposed = false;

    static T* Instance() {
        if (T* live = instance.get()) return live;
        std::optional<ZorvSingletonAttribute> attr = SingletonAttributeOf<T>();
        std::string name = engine::TypeOf<T>().name;
        bool found = false;
        auto all = engine::FindAllOfType<T>();
        if (!all.empty()) {
            instance = all.front();
            found = true;
            // The first one found is kept and the whole object of each other is destroyed: of
            // three, those at 1 and 2 go.
            for (size_t i = 1; i < all.size(); ++i) engine::Destroy(all[i]->sceneObjectPtr());
        }
        if (!instance) {
            // Without an attribute a new object is made. With one, LoadFromTemplate is tested
            // before DontCreateNew, so a template is still loaded when both are set. DontCreateNew
            // alone leaves the handle empty and null is returned.
            if (!attr) {
                CreateNew(name);
            } else if (attr->LoadFromTemplate) {
                if (!attr->TemplateName.empty()) name = attr->TemplateName;
                if (engine::SceneObject* tpl = engine::Resources::LoadTemplate(name)) {
                    engine::SceneObject* copy = engine::Instantiate(*tpl);
                    instance = copy ? copy->GetComponent<T>() : nullptr;
                } else {
                    engine::Log::Error("Singleton template '" + name + "' not found");
                }
            } else if (!attr->DontCreateNew) {
                CreateNew(name);
            }
        }
        if (found && !attr) return instance.get();
        // Applies to a found instance as well as to a new one.
        if (attr && attr->DontDestroyOnLoad && instance) engine::DontDestroyOnLoad(instance->sceneObject());
        return instance.get();
    }

    static bool Initialized() { return static_cast<bool>(instance); }
    static void Init() {
        if (!instance) Instance();
    }
    void InitEditor() { Instance(); }

    // Does not create an instance: with none, only the flag changes.
    static void SetActive(bool active) {
        if (T* t = instance.get()) t->sceneObject().SetActive(active);
        Disposed = !active;
    }

    void PreWarm() override {
        if (T* self = dynamic_cast<T*>(this)) instance = self;
    }

    void ZorvAwake() override {
        ZorvSingletonBehaviour::ZorvAwake();
        if (T* self = dynamic_cast<T*>(this)) {
            // Stored before the hook runs, so code in OnSingletonInitComplete can already call
            // Instance().
            instance = self;
            self->OnSingletonInitComplete();
        }
    }

    void Start() override {
        if (InactiveOnStart) sceneObject().SetActive(false);
    }
    void OnApplicationQuit() override { Disposed = true; }
    void OnApplicationPause(bool paused) override { Disposed = paused; }
    void OnDestroy() override {
        // A destroyed duplicate must not take the live instance with it.
        if (instance.get() == this) instance = nullptr;
        Disposed = true;
    }

    // Empties the handle without destroying the object it pointed to.
    static void ResetStatics() {
        instance = nullptr;
        Disposed = false;
    }

    static void Describe(engine::TypeTable<ZorvSingleton>& t) { t.Field("InactiveOnStart", &ZorvSingleton::InactiveOnStart); }

protected:
    inline static engine::Ref<T> instance;

private:
    static void CreateNew(const std::string& name) {
        engine::SceneObject* o = engine::CreateObject(name);
        T* t = o->AddComponent<T>();  // its creation step stores the instance
        instance = t;
    }
};

}  // namespace zorv
