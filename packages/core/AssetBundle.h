#pragma once
// An archive of assets, each loaded by its name and type. The bundle owns its assets.
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Object.h"

namespace zorv {

class AssetBundle {
public:
    // Adds an asset under its object name; returns it.
    engine::Object* Add(std::unique_ptr<engine::Object> asset);

    // The first asset called `name` that is a T; none when the bundle holds no such asset.
    template <class T>
    T* LoadAsset(const std::string& name) const {
        for (const auto& a : assets_)
            if (a->name() == name)
                if (T* t = dynamic_cast<T*>(a.get())) return t;
        return nullptr;
    }

    int Count() const { return static_cast<int>(assets_.size()); }

private:
    std::vector<std::unique_ptr<engine::Object>> assets_;
};

}  // namespace zorv
