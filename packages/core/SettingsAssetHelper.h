#pragma once
// Settings assets by type name: loaded from the packed resources, or made empty in memory when missing.
#include <memory>
#include <string>

#include "engine/content/Resources.h"

namespace zorv {

class SettingsAssetHelper {
public:
    template <class T>
    static T* CreateOrLoadInstance(std::string name = {}) {
        if (name.empty()) name = engine::TypeOf<T>().name;
        if (T* found = engine::Resources::Load<T>(name)) return found;
        auto made = std::make_unique<T>();
        made->setTypeInfo(&engine::TypeOf<T>());
        made->setName(name);
        return static_cast<T*>(KeepInMemory(std::move(made)));
    }

    template <class T>
    static bool EngineObjectExists(std::string name = {}) {
        if (name.empty()) name = engine::TypeOf<T>().name;
        return engine::Resources::Load<T>(name) != nullptr;
    }

private:
    // Owned by the run, never saved.
    static engine::Object* KeepInMemory(std::unique_ptr<engine::Object> obj);
};

}  // namespace zorv
