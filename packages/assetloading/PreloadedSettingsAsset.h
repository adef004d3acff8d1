#pragma once
// A settings asset that must be loaded ahead of use from the asset-loading system, at the address of the
// type's full name.
#include <functional>
#include <stdexcept>
#include <typeinfo>

#include "engine/core/Log.h"
#include "engine/content/Resources.h"
#include "engine/loop/Task.h"
#include "packages/assetloading/AssetLoadExtensions.h"
#include "packages/assetloading/IAsyncPreload.h"

namespace zorv {

template <class T>
class PreloadedSettingsAsset : public engine::Asset, public IAsyncPreload, public IAssetLoadFinished {
public:
    static T* Instance() {
        if (!_instance)
            engine::Log::Error(engine::TypeOf<T>().fullName +
                               ": this settings asset is read before it was loaded; preloaded settings assets must be "
                               "preloaded before use");
        return _instance.get();
    }
    static bool IsInitialized() { return static_cast<bool>(_instance); }

    // Hands over an instance found elsewhere (by label); another type is a cast error.
    void Preload(engine::Object* inst) override {
        T* t = dynamic_cast<T*>(inst);
        if (!t) throw std::bad_cast();
        _instance = t;
    }
    void OnLoadFinished() override {}

    virtual engine::Task<void> Preload() {
        engine::AssetHandle h = engine::AssetLoader::LoadAsync(engine::TypeOf<T>().fullName);
        co_await AssetLoadExtensions::GetAwaiter(h);
        if (h.Status() == engine::AsyncStatus::Failed) throw std::runtime_error(h.Error());
        _instance = h.template ResultAs<T>();
    }

    // Loads now, blocking, when no instance is present; then calls back with the instance in both cases.
    static void Load(std::function<void(T*)> onFinish) {
        if (!_instance) {
            engine::AssetHandle h = engine::AssetLoader::LoadAsync(engine::TypeOf<T>().fullName);
            _instance = dynamic_cast<T*>(h.WaitForCompletion());
        }
        if (onFinish) onFinish(_instance.get());
    }

    static void ResetStatics() { _instance = nullptr; }

protected:
    inline static engine::Ref<T> _instance;
};

}  // namespace zorv
