#pragma once
#include <memory>

namespace zorv {

// A lazily created plain object.
template <class T>
class BasicSingleton {
public:
    static T& Instance() {
        if (!instance) instance = std::make_unique<T>();
        return *instance;
    }
    static void ResetStatics() { instance.reset(); }

protected:
    inline static std::unique_ptr<T> instance;
};

}  // namespace zorv
