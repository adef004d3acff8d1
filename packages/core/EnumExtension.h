#pragma once
// A random value of an enumeration, and tests on flag sets.
//
// An enumeration used with RandomEnum lists its declared values once, beside it:
//     template <> struct zorv::EnumValues<Weather> {
//         static constexpr std::array values{Weather::Sun, Weather::Rain, Weather::Storm};
//     };
// one entry per declared name, so a value declared under two names is listed twice.
#include <array>
#include <concepts>
#include <cstdint>
#include <iterator>
#include <optional>
#include <stdexcept>
#include <type_traits>

#include "engine/core/Random.h"
#include "packages/core/LibrarySupport.h"

namespace zorv {

template <class E>
struct EnumValues;  // specialised per enumeration: a `values` array of its declared values

class EnumExtension {
public:
    // An entry of the declared values at an index drawn in [0, count): each declared name equally likely.
    // An enumeration without declared values draws 0 and fails with the index error.
    template <class E>
        requires std::is_enum_v<E>
    static E RandomEnum() {
        const auto& values = EnumValues<E>::values;
        const int i = engine::Random::Range(0, static_cast<int>(std::size(values)));
        return detail::At(values, i);
    }

    // The two values share at least one set bit. A checked state of 0 is always false.
    template <class A, class B>
    static bool ContainsFlag(A state, B checkedState) {
        const uint64_t s = ToUInt64(state);
        const uint64_t c = ToUInt64(checkedState);
        return (s & c) != 0;
    }

    // Every flag of the checked state is set in the state (so a checked state of 0 always matches).
    template <class A, class B>
    static bool MatchesFlag(A state, B checkedState) {
        const uint64_t s = ToUInt64(state);
        const uint64_t c = ToUInt64(checkedState);
        return (s & c) == c;
    }

    // A value as an unsigned 64-bit number: none gives 0, a negative value has no such form (the overflow error).
    template <class E>
    static uint64_t ToUInt64(E value) {
        if constexpr (IsOptional<E>::value) {
            return value.has_value() ? ToUInt64(*value) : 0;
        } else {
            static_assert(std::is_enum_v<E>, "flag tests take enumeration values");
            using U = std::underlying_type_t<E>;
            const U n = static_cast<U>(value);
            if constexpr (std::is_signed_v<U>) {
                if (n < 0) throw std::overflow_error("Value was either too large or too small for a UInt64.");
            }
            return static_cast<uint64_t>(n);
        }
    }

private:
    template <class T>
    struct IsOptional : std::false_type {};
    template <class T>
    struct IsOptional<std::optional<T>> : std::true_type {};
};

}  // namespace zorv
