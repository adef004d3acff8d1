#pragma once
// How a component singleton comes into being. A class states it with
//   static zorv::ZorvSingletonAttribute SingletonAttribute() { return {...}; }
// which derived classes inherit, like an inherited attribute.
#include <optional>
#include <string>

namespace zorv {

struct ZorvSingletonAttribute {
    bool DontCreateNew = false;      // never create an instance from nothing
    bool DontDestroyOnLoad = false;  // keep the instance's object across scene loads
    bool LoadFromTemplate = false;   // create the instance from a packed-resource template
    std::string TemplateName;        // that template's path; empty means the type's name
};

template <class T>
std::optional<ZorvSingletonAttribute> SingletonAttributeOf() {
    if constexpr (requires { T::SingletonAttribute(); }) return T::SingletonAttribute();
    else return std::nullopt;
}

}  // namespace zorv
