#pragma once
// Small helpers on any value: run a callback on it, say whether it is null, name an engine object.
#include <functional>
#include <string>
#include <type_traits>

#include "engine/core/Object.h"
#include "packages/core/LibrarySupport.h"

namespace zorv {

class GenericExtension {
public:
    template <class T>
    static void After(const T& obj, std::type_identity_t<std::function<void(const T&)>> action) {
        detail::Invoke(action, obj);
    }

    // "null" for a null pointer, an empty optional or a reference to a destroyed object; a plain value is
    // always "not null".
    template <class T>
    static std::string PrintIsNull(const T& nullableObject) {
        return detail::IsNull(nullableObject) ? "null" : "not null";
    }

    // "null" when the object is none or destroyed, else its name.
    template <class T>
        requires std::is_base_of_v<engine::Object, T>
    static std::string NameOrNull(const engine::Ref<T>& nullableObject) {
        const T* o = nullableObject.get();
        return o ? o->name() : "null";
    }
};

}  // namespace zorv
