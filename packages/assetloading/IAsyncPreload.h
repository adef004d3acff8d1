#pragma once
#include "engine/core/Object.h"

namespace zorv {

class IAsyncPreload {
public:
    virtual ~IAsyncPreload() = default;
    virtual void Preload(engine::Object* instance) = 0;
};

// Told that the preload of settings assets has finished.
class IAssetLoadFinished {
public:
    virtual ~IAssetLoadFinished() = default;
    virtual void OnLoadFinished() = 0;
};

}  // namespace zorv
