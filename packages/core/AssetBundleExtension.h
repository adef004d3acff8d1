#pragma once
// Typed load of one asset from an asset bundle.
#include <string>
#include <type_traits>
#include <typeinfo>

#include "engine/core/Object.h"
#include "packages/core/AssetBundle.h"

namespace zorv {

class AssetBundleExtension {
public:
    template <class T>
        requires std::is_base_of_v<engine::Object, T>
    static T* Load(const AssetBundle& bundle, const std::string& name) {
        return bundle.template LoadAsset<T>(name);
    }

    // Under the simple name of T, without its namespace.
    template <class T>
        requires std::is_base_of_v<engine::Object, T>
    static T* Load(const AssetBundle& bundle) {
        return Load<T>(bundle, SimpleTypeName(typeid(T)));
    }

    // "AudioClip" for engine::AudioClip.
    static std::string SimpleTypeName(const std::type_info& type);
};

}  // namespace zorv
