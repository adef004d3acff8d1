#pragma once
// What the library's collection, pool and math functions share: calling a callable that may be empty,
// checked element access, default values, null tests, the text form of a value and 32/64-bit arithmetic
// that wraps instead of overflowing.
#include <concepts>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <ostream>
#include <sstream>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>

#include "engine/core/Math.h"
#include "engine/core/NumberText.h"
#include "engine/core/Object.h"
#include "packages/core/Errors.h"

namespace zorv::detail {

// ---------------------------------------------------------------- callables

template <class F>
struct IsStdFunction : std::false_type {};
template <class Sig>
struct IsStdFunction<std::function<Sig>> : std::true_type {};
template <class F>
inline constexpr bool IsStdFunctionV = IsStdFunction<std::remove_cvref_t<F>>::value;

// A callable handed in as a value may be empty; that is only an error once it is about to be called.
template <class Sig, class... Args>
decltype(auto) Invoke(const std::function<Sig>& f, Args&&... args) {
    if (!f) throw NullReferenceException("The callback is empty.");
    return f(std::forward<Args>(args)...);
}

// ---------------------------------------------------------------- element access

[[noreturn]] inline void ThrowIndex(long long index, long long count) {
    throw std::out_of_range("Index was out of range: " + std::to_string(index) + " (count " +
                            std::to_string(count) + ").");
}

// Checked by the collection's size now, so a collection changed by a callback is caught instead of read past.
template <class C>
decltype(auto) At(C& c, long long index) {
    const long long count = static_cast<long long>(c.size());
    if (index < 0 || index >= count) ThrowIndex(index, count);
    return c[static_cast<size_t>(index)];
}

// ---------------------------------------------------------------- default values

// The element type's default: zero, false, no object, or an all-zero record. Colours are all-zero here
// (transparent black), not the opaque default their constructors give.
template <class T>
T DefaultValue() {
    if constexpr (std::is_same_v<T, engine::Color>) return engine::Color(0, 0, 0, 0);
    else if constexpr (std::is_same_v<T, engine::Color32>) return engine::Color32(0, 0, 0, 0);
    else return T{};
}

// ---------------------------------------------------------------- null tests

template <class T>
struct NullTest {
    static constexpr bool nullable = false;
    static bool IsNull(const T&) { return false; }
};
template <class T>
struct NullTest<T*> {
    static constexpr bool nullable = true;
    static bool IsNull(T* p) { return p == nullptr; }
};
template <class T>
struct NullTest<std::shared_ptr<T>> {
    static constexpr bool nullable = true;
    static bool IsNull(const std::shared_ptr<T>& p) { return p == nullptr; }
};
template <class T, class D>
struct NullTest<std::unique_ptr<T, D>> {
    static constexpr bool nullable = true;
    static bool IsNull(const std::unique_ptr<T, D>& p) { return p == nullptr; }
};
template <class T>
struct NullTest<std::optional<T>> {
    static constexpr bool nullable = true;
    static bool IsNull(const std::optional<T>& o) { return !o.has_value(); }
};
// An engine reference also reads as none once its object is destroyed.
template <class T>
struct NullTest<engine::Ref<T>> {
    static constexpr bool nullable = true;
    static bool IsNull(const engine::Ref<T>& r) { return !r; }
};
template <>
struct NullTest<std::nullptr_t> {
    static constexpr bool nullable = true;
    static bool IsNull(std::nullptr_t) { return true; }
};

template <class T>
bool IsNull(const T& v) {
    return NullTest<std::remove_cvref_t<T>>::IsNull(v);
}

// ---------------------------------------------------------------- text of a value

template <class T>
concept HasToStringMember = requires(const T& v) {
    { v.ToString() } -> std::convertible_to<std::string>;
};
template <class T>
concept Streamable = requires(std::ostream& os, const T& v) { os << v; };

// The value's own text form: numbers in the invariant culture, booleans "True"/"False", objects by their
// ToString. A missing object is the null-reference error.
template <class T>
std::string ToText(const T& v) {
    using U = std::remove_cvref_t<T>;
    if constexpr (std::is_same_v<U, const char*> || std::is_same_v<U, char*>) {
        if (v == nullptr) throw NullReferenceException("The element is null.");
        return std::string(v);
    } else if constexpr (NullTest<U>::nullable) {
        if (NullTest<U>::IsNull(v)) throw NullReferenceException("The element is null.");
        if constexpr (std::is_same_v<U, std::nullptr_t>) return {};
        else return ToText(*v);
    } else if constexpr (std::is_convertible_v<const U&, std::string_view>) {
        return std::string(std::string_view(v));
    } else if constexpr (std::is_same_v<U, bool>) {
        return engine::text::BoolToString(v);
    } else if constexpr (std::is_same_v<U, char>) {
        return std::string(1, v);
    } else if constexpr (std::is_same_v<U, float>) {
        return engine::text::FloatToString(v);
    } else if constexpr (std::is_same_v<U, double>) {
        return engine::text::DoubleToString(v);
    } else if constexpr (std::is_integral_v<U>) {
        return std::to_string(v);
    } else if constexpr (std::is_enum_v<U>) {
        return std::to_string(static_cast<std::underlying_type_t<U>>(v));
    } else if constexpr (std::is_same_v<U, engine::Vector2>) {
        return engine::text::Vector2ToString(v);
    } else if constexpr (std::is_same_v<U, engine::Vector3>) {
        return engine::text::Vector3ToString(v);
    } else if constexpr (HasToStringMember<U>) {
        return v.ToString();
    } else {
        static_assert(Streamable<U>, "the element type has no text form");
        std::ostringstream os;
        os << v;
        return os.str();
    }
}

// ---------------------------------------------------------------- wrapping arithmetic

inline int32_t WrapAdd(int32_t a, int32_t b) {
    return static_cast<int32_t>(static_cast<uint32_t>(a) + static_cast<uint32_t>(b));
}
inline int32_t WrapSub(int32_t a, int32_t b) {
    return static_cast<int32_t>(static_cast<uint32_t>(a) - static_cast<uint32_t>(b));
}
inline int32_t WrapMul(int32_t a, int32_t b) {
    return static_cast<int32_t>(static_cast<uint32_t>(a) * static_cast<uint32_t>(b));
}
inline int64_t WrapAdd(int64_t a, int64_t b) {
    return static_cast<int64_t>(static_cast<uint64_t>(a) + static_cast<uint64_t>(b));
}
inline int64_t WrapSub(int64_t a, int64_t b) {
    return static_cast<int64_t>(static_cast<uint64_t>(a) - static_cast<uint64_t>(b));
}

}  // namespace zorv::detail
