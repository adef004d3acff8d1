#pragma once
// One shared settings asset per type, found by the type's simple name on first use. A missing asset is not
// an error: an empty one with the type's defaults takes its place.
#include "engine/content/Resources.h"
#include "packages/core/SettingsAssetHelper.h"

namespace zorv {

template <class T>
class SettingsAssetBase : public engine::Asset {
public:
    // The load is tried once; later reads return what it gave.
    static T* Instance() {
        if (!hasInstance) {
            hasInstance = true;
            instance = SettingsAssetHelper::CreateOrLoadInstance<T>();
        }
        return instance.get();
    }
    static void SetInstance(T* value) { instance = value; }
    static bool HasInstance() { return hasInstance; }
    static bool EngineObjectExists() { return SettingsAssetHelper::EngineObjectExists<T>(); }
    static void ResetStaticInstance() {
        hasInstance = false;
        instance = nullptr;
    }
    static void Preload() {
        if (!hasInstance) Instance();
    }

protected:
    inline static bool hasInstance = false;
    inline static engine::Ref<T> instance;
};

}  // namespace zorv
