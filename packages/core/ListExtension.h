#pragma once
// Functions over growable lists (std::vector): searches, first and last picks with fallbacks, counted removal
// from the end, conversions to new lists, dictionaries and text, sums, maxima and means of converted values,
// a stable sort of two parallel lists, and the random picks.
//
// Walks read the count once and check every read against the list's size at that moment, so a callback that
// shortens the list during a walk is the index error instead of a read past the end, and elements it appends
// are not visited. Callbacks get a copy of the element, which stays valid whatever they do to the list.
// Callables are std::function: an empty one is the null-reference error when it is first about to be called.
// A missing list is a pointer overload, only where the function has an answer for it. Integer sums wrap;
// every draw goes to engine::Random.
#include <algorithm>
#include <concepts>
#include <cstdint>
#include <functional>
#include <ranges>
#include <stdexcept>
#include <string>
#include <type_traits>
#include <unordered_map>
#include <utility>
#include <vector>

#include "engine/core/Random.h"
#include "packages/core/Errors.h"
#include "packages/core/FastString.h"
#include "packages/core/IComparer.h"
#include "packages/core/LibrarySupport.h"

namespace zorv {

class ListExtension {
public:
    template <class T>
    using Predicate = std::type_identity_t<std::function<bool(const T&)>>;
    template <class T>
    using Action = std::type_identity_t<std::function<void(const T&)>>;
    template <class T>
    using IntSelector = std::type_identity_t<std::function<int(const T&)>>;

    // ============================================================ searches and tests

    template <class T>
    static bool All(const std::vector<T>& list, Predicate<T> match) {
        const long long count = Size(list);
        for (long long i = 0; i < count; ++i)
            if (!detail::Invoke(match, Read(list, i))) return false;
        return true;
    }

    template <class T>
    static bool Any(const std::vector<T>& list, Predicate<T> match) {
        const long long count = Size(list);
        for (long long i = 0; i < count; ++i)
            if (detail::Invoke(match, Read(list, i))) return true;
        return false;
    }

    // A negative index is the index error; at or past the end finds nothing.
    template <class T>
    static bool Contains(const std::vector<T>& list, Predicate<T> match, int index = 0) {
        return IndexFrom(list, match, index) >= 0;
    }

    template <class T>
    static int Count(const std::vector<T>& list, Predicate<T> match) {
        const long long count = Size(list);
        int n = 0;
        for (long long i = 0; i < count; ++i)
            if (detail::Invoke(match, Read(list, i))) ++n;
        return n;
    }

    template <class T>
    static T Find(const std::vector<T>& list, Predicate<T> match, int index = 0) {
        const long long i = IndexFrom(list, match, index);
        return i < 0 ? detail::DefaultValue<T>() : Read(list, i);
    }

    template <class T>
    static T FindOr(const std::vector<T>& list, Predicate<T> match, std::type_identity_t<T> defaultValue) {
        const long long i = IndexFrom(list, match, 0);
        return i < 0 ? defaultValue : Read(list, i);
    }

    template <class T>
    static T First(const std::vector<T>& list, Predicate<T> match) {
        const long long i = IndexFrom(list, match, 0);
        if (i < 0) throw std::runtime_error("No element!");
        return Read(list, i);
    }

    template <class T>
    static bool TryGetValue(const std::vector<T>& list, Predicate<T> predicate, T& value) {
        value = detail::DefaultValue<T>();
        const long long i = IndexFrom(list, predicate, 0);
        if (i < 0) return false;
        value = Read(list, i);
        return true;
    }

    // A miss answers `returnIfNotFound`, so with the default it reads as position 0.
    template <class T>
    static int FindIndexOr(const std::vector<T>& list, Predicate<T> match, int returnIfNotFound = 0) {
        const long long i = IndexFrom(list, match, 0);
        return i < 0 ? returnIfNotFound : static_cast<int>(i);
    }

    template <class T>
    static std::vector<int> FindAllIndex(const std::vector<T>& list, Predicate<T> match) {
        std::vector<int> positions;
        const long long count = Size(list);
        for (long long i = 0; i < count; ++i)
            if (detail::Invoke(match, Read(list, i))) positions.push_back(static_cast<int>(i));
        return positions;
    }

    // The invoker goes unchanged to every call, so the predicate needs no captured state.
    template <class T, class I>
    static int FindIndexNonAlloc(const std::vector<T>& list,
                                 std::type_identity_t<std::function<bool(const I&, const T&)>> match, const I& invoker) {
        const long long count = Size(list);
        for (long long i = 0; i < count; ++i)
            if (detail::Invoke(match, invoker, Read(list, i))) return static_cast<int>(i);
        return -1;
    }

    template <class T, class I>
    static bool ExistsNonAlloc(const std::vector<T>& list,
                               std::type_identity_t<std::function<bool(const I&, const T&)>> match, const I& invoker) {
        return FindIndexNonAlloc(list, std::move(match), invoker) >= 0;
    }

    // ============================================================ last elements and fallbacks

    template <class T>
    static T LastOrDefault(const std::vector<T>& list) {
        return list.empty() ? detail::DefaultValue<T>() : list.back();
    }

    template <class T>
    static T LastOrDefault(const std::vector<T>& list, Predicate<T> predicate) {
        for (long long i = Size(list) - 1; i >= 0; --i) {
            T e = Read(list, i);
            if (detail::Invoke(predicate, e)) return e;
        }
        return detail::DefaultValue<T>();
    }

    template <class T>
    static T LastOr(const std::vector<T>& list, std::type_identity_t<T> def) {
        return list.empty() ? def : list.back();
    }

    // Searching from the end, the last element that does not satisfy `match`.
    template <class T>
    static T LastExcept(const std::vector<T>& list, Predicate<T> match) {
        for (long long i = Size(list) - 1; i >= 0; --i) {
            T e = Read(list, i);
            if (!detail::Invoke(match, e)) return e;
        }
        return detail::DefaultValue<T>();
    }

    // ============================================================ changes

    template <class T>
    static bool TryAdd(std::vector<T>& list, std::type_identity_t<T> item) {
        if (std::find(list.begin(), list.end(), item) != list.end()) return false;
        list.push_back(std::move(item));
        return true;
    }

    template <class T>
    static bool TryAdd(std::vector<T>& list, std::type_identity_t<T> item, Predicate<T> match) {
        if (Any(list, std::move(match))) return false;
        list.push_back(std::move(item));
        return true;
    }

    template <class T>
    static void RemoveLast(std::vector<T>& list, int removeCount = 1) {
        if (removeCount < 0) throw std::invalid_argument("removeCount must not be negative.");
        const size_t n = static_cast<size_t>(removeCount);
        if (n >= list.size()) list.clear();
        else list.erase(list.end() - static_cast<std::ptrdiff_t>(n), list.end());
    }

    template <class T>
    static void Swap(std::vector<T>& list, int first, int second) {
        auto& a = detail::At(list, first);
        auto& b = detail::At(list, second);
        if (&a != &b) std::swap(a, b);
    }

    template <class T>
    static void InvokeAll(const std::vector<T>& list, Predicate<T> predicate, Action<T> action) {
        const long long count = Size(list);
        for (long long i = 0; i < count; ++i) {
            T e = Read(list, i);
            if (detail::Invoke(predicate, e)) detail::Invoke(action, e);
        }
    }

    // The removal asks the predicate once more for each element.
    template <class T>
    static void InvokeAndRemoveAll(std::vector<T>& list, Predicate<T> predicate, Action<T> action) {
        InvokeAll(list, predicate, action);
        const long long count = Size(list);
        long long write = 0;
        for (long long i = 0; i < count; ++i) {
            T e = Read(list, i);
            if (detail::Invoke(predicate, e)) continue;
            if (write != i) detail::At(list, write) = std::move(e);
            ++write;
        }
        if (count > Size(list)) detail::ThrowIndex(count - 1, Size(list));
        list.erase(list.begin() + write, list.begin() + count);
    }

    // Stable insertion sort of `keys`, moving `values` along. `values` must be at least as long as `keys`
    // (checked first: nothing moves otherwise); its elements past that count stay where they are.
    template <class K, class V>
    static void Sort(std::vector<K>& keys, std::vector<V>& values, const IComparer<K>& comparer) {
        const long long count = Size(keys);
        if (count < 2) return;
        if (Size(values) < count) detail::ThrowIndex(Size(values), Size(values));
        for (long long i = 1; i < count; ++i) {
            K key = std::move(keys[i]);
            V value = std::move(values[i]);
            long long j = i;
            try {
                while (j > 0 && comparer.Compare(keys[j - 1], key) > 0) {
                    keys[j] = std::move(keys[j - 1]);
                    values[j] = std::move(values[j - 1]);
                    --j;
                }
            } catch (...) {
                keys[j] = std::move(key);  // a throwing comparer still leaves every key and value in the lists
                values[j] = std::move(value);
                throw;
            }
            keys[j] = std::move(key);
            values[j] = std::move(value);
        }
    }

    // ============================================================ new collections and text

    template <class T>
    static std::vector<T> WithoutLast(const std::vector<T>& list, int skipCount = 1) {
        if (skipCount < 0) throw std::invalid_argument("skipCount must not be negative.");
        const size_t n = static_cast<size_t>(skipCount);
        if (list.size() <= n) return {};
        return std::vector<T>(list.begin(), list.end() - static_cast<std::ptrdiff_t>(n));
    }

    template <class T, class F>
        requires std::invocable<F&, const T&>
    static auto Select(const std::vector<T>& list, F&& converter) {
        using W = Result<F, T>;
        const std::function<W(const T&)> convert(std::forward<F>(converter));
        std::vector<W> result;
        const long long count = Size(list);
        result.reserve(static_cast<size_t>(count));
        for (long long i = 0; i < count; ++i) result.push_back(detail::Invoke(convert, Read(list, i)));
        return result;
    }

    // The converted values that are present: a missing object is skipped, a plain value always counts.
    template <class T, class F>
        requires std::invocable<F&, const T&>
    static auto SelectNotNull(const std::vector<T>& list, F&& converter) {
        std::vector<Result<F, T>> result;
        FillNotNull(list, std::forward<F>(converter), result);
        return result;
    }
    // The same into `buffer`, which is emptied first and returned.
    template <class T, class F, class W>
        requires std::invocable<F&, const T&>
    static std::vector<W>& SelectNotNull(const std::vector<T>& list, F&& converter, std::vector<W>& buffer) {
        buffer.clear();
        FillNotNull(list, std::forward<F>(converter), buffer);
        return buffer;
    }

    // Each distinct converted value once, in the order of first appearance.
    template <class T, class F>
        requires std::invocable<F&, const T&>
    static auto SelectDistinct(const std::vector<T>& list, F&& converter) {
        using W = Result<F, T>;
        const std::function<W(const T&)> convert(std::forward<F>(converter));
        std::vector<W> result;
        const long long count = Size(list);
        for (long long i = 0; i < count; ++i) {
            W v = detail::Invoke(convert, Read(list, i));
            if (std::find(result.begin(), result.end(), v) == result.end()) result.push_back(std::move(v));
        }
        return result;
    }

    // For each distinct converted value, the first element that produced it.
    template <class T, class F>
        requires std::invocable<F&, const T&>
    static std::vector<T> SelectDistinctValues(const std::vector<T>& list, F&& converter) {
        using W = Result<F, T>;
        const std::function<W(const T&)> convert(std::forward<F>(converter));
        std::vector<T> result;
        std::vector<W> seen;
        const long long count = Size(list);
        for (long long i = 0; i < count; ++i) {
            T e = Read(list, i);
            W v = detail::Invoke(convert, e);
            if (std::find(seen.begin(), seen.end(), v) != seen.end()) continue;
            seen.push_back(std::move(v));
            result.push_back(std::move(e));
        }
        return result;
    }

    template <class T>
    static std::vector<T> ToArray(const std::vector<T>& list) {
        return std::vector<T>(list.begin(), list.end());
    }

    // One entry per element; a key made twice is the argument error, a missing key the null-argument error.
    template <class T, class F>
        requires std::invocable<F&, const T&>
    static auto ToDictionary(const std::vector<T>& list, F&& keyConverter) {
        using W = Result<F, T>;
        const std::function<W(const T&)> convert(std::forward<F>(keyConverter));
        std::unordered_map<W, T> result;
        const long long count = Size(list);
        for (long long i = 0; i < count; ++i) {
            T e = Read(list, i);
            W key = detail::Invoke(convert, e);
            if (detail::IsNull(key)) throw ArgumentNullException("key");
            if (!result.try_emplace(std::move(key), std::move(e)).second)
                throw std::invalid_argument("An item with the same key has already been added.");
        }
        return result;
    }

    // "null", "[]", or the elements' texts joined by the separator, without brackets; a missing element adds
    // empty text.
    template <class T>
    static std::string ToStringFull(const std::vector<T>& list, const std::string& separator = ", ") {
        if (list.empty()) return "[]";
        std::string text;
        const long long count = Size(list);
        for (long long i = 0; i < count; ++i) {
            if (i > 0) text += separator;
            const T& e = detail::At(list, i);
            if (!detail::IsNull(e)) text += detail::ToText(e);
        }
        return text;
    }
    template <class T>
    static std::string ToStringFull(const std::vector<T>* list, const std::string& separator = ", ") {
        return list ? ToStringFull(*list, separator) : "null";
    }

    // ============================================================ numbers

    static int Sum(const std::vector<int>& list) {
        int sum = 0;
        for (int v : list) sum = detail::WrapAdd(sum, v);
        return sum;
    }

    // By the converter's result: 32-bit and 64-bit integers wrap, floats add up in float, durations (100 ns
    // ticks) report an overflow as the overflow error.
    template <class T, class F>
        requires std::invocable<F&, const T&>
    static auto Sum(const std::vector<T>& list, F&& converter) {
        using R = NumberKind<Result<F, T>>;
        static_assert(!std::is_void_v<R>, "sums convert to int, int64_t, float or TimeSpan");
        const std::function<R(const T&)> convert(std::forward<F>(converter));
        R sum{};
        const long long count = Size(list);
        for (long long i = 0; i < count; ++i) sum = Add(sum, detail::Invoke(convert, Read(list, i)));
        return sum;
    }

    // -1 for a missing or empty list, a single element's value, else the greatest value. int, int64 or float.
    template <class T, class F>
        requires std::invocable<F&, const T&>
    static auto Max(const std::vector<T>& list, F&& converter) {
        return Max(&list, std::forward<F>(converter));
    }
    template <class T, class F>
        requires std::invocable<F&, const T&>
    static auto Max(const std::vector<T>* list, F&& converter) {
        using R = MaxKind<Result<F, T>>;
        static_assert(!std::is_void_v<R>, "maxima convert to int, int64_t or float");
        const std::function<R(const T&)> convert(std::forward<F>(converter));
        if (!list || list->empty()) return static_cast<R>(-1);
        const long long count = Size(*list);
        R best = detail::Invoke(convert, Read(*list, 0));
        for (long long i = 1; i < count; ++i) {
            const R v = detail::Invoke(convert, Read(*list, i));
            if (v > best) best = v;
        }
        return best;
    }

    // The first element with the greatest value; a single element is returned without calling the converter.
    template <class T, class F>
        requires std::invocable<F&, const T&>
    static T MaxValue(const std::vector<T>& list, F&& converter) {
        return MaxValue(&list, std::forward<F>(converter));
    }
    template <class T, class F>
        requires std::invocable<F&, const T&>
    static T MaxValue(const std::vector<T>* list, F&& converter) {
        using R = MaxKind<Result<F, T>>;
        static_assert(!std::is_void_v<R>, "maxima convert to int, int64_t or float");
        const std::function<R(const T&)> convert(std::forward<F>(converter));
        if (!list || list->empty()) return detail::DefaultValue<T>();
        const long long count = Size(*list);
        T best = Read(*list, 0);
        if (count == 1) return best;
        R bestValue = detail::Invoke(convert, best);
        for (long long i = 1; i < count; ++i) {
            T e = Read(*list, i);
            const R v = detail::Invoke(convert, e);
            if (v > bestValue) {
                bestValue = v;
                best = std::move(e);
            }
        }
        return best;
    }

    // -1 for a missing or empty list, a single element's value, else the float sum over the count.
    template <class T>
    static float Average(const std::vector<T>& list, std::type_identity_t<std::function<float(const T&)>> converter) {
        return Average(&list, std::move(converter));
    }
    template <class T>
    static float Average(const std::vector<T>* list, std::type_identity_t<std::function<float(const T&)>> converter) {
        if (!list || list->empty()) return -1.0f;
        const long long count = Size(*list);
        if (count == 1) return detail::Invoke(converter, Read(*list, 0));
        float sum = 0;
        for (long long i = 0; i < count; ++i) sum += detail::Invoke(converter, Read(*list, i));
        return sum / static_cast<float>(count);
    }

    // ============================================================ random picks

    // The default value for a missing or empty list (no draw); else the element at a draw in [0, count).
    template <class L>
    static typename L::value_type Random(const L& list) {
        if (list.size() == 0) return detail::DefaultValue<typename L::value_type>();
        const int i = engine::Random::Range(0, static_cast<int>(list.size()));
        return detail::At(list, i);
    }
    template <class L>
    static typename L::value_type Random(const L* list) {
        return list ? Random(*list) : detail::DefaultValue<typename L::value_type>();
    }

    // -1 for a missing or empty list; else a draw in [startIndex, count).
    template <class T>
    static int RandomIndex(const std::vector<T>& list, int startIndex = 0) {
        if (list.empty()) return -1;
        return engine::Random::Range(startIndex, static_cast<int>(list.size()));
    }
    template <class T>
    static int RandomIndex(const std::vector<T>* list, int startIndex = 0) {
        return list ? RandomIndex(*list, startIndex) : -1;
    }

    // Draws positions in [0, count) until the element there fails the predicate. When every element satisfies
    // it there is nothing to find: one pass tells so before any draw, and the answer is the default value. An
    // empty list draws and fails with the index error.
    template <class T>
    static T RandomExcept(const std::vector<T>& list, Predicate<T> predicate) {
        const long long count = Size(list);
        if (count > 0 && All(list, predicate)) return detail::DefaultValue<T>();
        while (true) {
            T e = Read(list, engine::Random::Range(0, static_cast<int>(count)));
            if (!detail::Invoke(predicate, e)) return e;
        }
    }

    // `swapcount` pair swaps, each of two draws in [startIndex, count); the defaults change nothing.
    template <class T>
    static void Randomize(std::vector<T>& list, int swapcount = 0, int startIndex = 0) {
        if (swapcount <= 0) return;
        const int count = static_cast<int>(list.size());
        for (int s = 0; s < swapcount; ++s) {
            const int i = engine::Random::Range(startIndex, count);
            const int j = engine::Random::Range(startIndex, count);
            Swap(list, i, j);
        }
    }

    // Draw r in [0, total weight), then walk: the first element whose weight is above what is left of r.
    template <class T>
    static T RandomElementByWeight(const std::vector<T>& list, IntSelector<T> weightSelector) {
        const long long i = WeightedPick(list, weightSelector);
        return i < 0 ? detail::DefaultValue<T>() : Read(list, i);
    }

    template <std::ranges::forward_range R>
    static int RandomIndexByWeight(const R& sequence,
                                   IntSelector<std::ranges::range_value_t<R>> weightSelector) {
        return static_cast<int>(WeightedPick(sequence, weightSelector));
    }

    template <std::ranges::forward_range R>
        requires std::same_as<std::ranges::range_value_t<R>, int>
    static int RandomIndexByWeight(const R& sequence) {
        return static_cast<int>(WeightedPick(sequence, std::function<int(const int&)>([](const int& w) { return w; })));
    }

    // A uniform pick among the elements of the highest priority; the default value for an empty sequence.
    template <std::ranges::forward_range R>
    static std::ranges::range_value_t<R> RandomByMaxPriority(const R& sequence,
                                                            IntSelector<std::ranges::range_value_t<R>> prioritySelector) {
        using T = std::ranges::range_value_t<R>;
        int maxPriorityWeight = -1;
        bool first = true;
        Walk(sequence, [&](const T& e) {
            const int p = detail::Invoke(prioritySelector, e);
            if (first || p > maxPriorityWeight) maxPriorityWeight = p;
            first = false;
            return true;
        });
        std::vector<T> top;
        Walk(sequence, [&](const T& e) {
            if (detail::Invoke(prioritySelector, e) == maxPriorityWeight) top.push_back(e);
            return true;
        });
        return Random(top);
    }

private:
    template <class F, class T>
    using Result = std::decay_t<std::invoke_result_t<F&, const T&>>;

    // The number kinds the sums know: 32-bit and 64-bit signed integers, float, and 100 ns durations.
    template <class R>
    using NumberKind = std::conditional_t<
        std::is_same_v<R, TimeSpan> || std::is_same_v<R, float>, R,
        std::conditional_t<std::is_integral_v<R> && std::is_signed_v<R> && sizeof(R) == 8, int64_t,
                           std::conditional_t<std::is_same_v<R, int32_t>, int32_t, void>>>;
    template <class R>
    using MaxKind = std::conditional_t<std::is_same_v<R, TimeSpan>, void, NumberKind<R>>;

    static int32_t Add(int32_t a, int32_t b) { return detail::WrapAdd(a, b); }
    static int64_t Add(int64_t a, int64_t b) { return detail::WrapAdd(a, b); }
    static float Add(float a, float b) { return a + b; }
    static TimeSpan Add(TimeSpan a, TimeSpan b) {
        int64_t ticks = 0;
        if (__builtin_add_overflow(a.count(), b.count(), &ticks))
            throw std::overflow_error("The duration is too long.");
        return TimeSpan(ticks);
    }

    template <class T>
    static long long Size(const std::vector<T>& list) {
        return static_cast<long long>(list.size());
    }
    template <class T>
    static T Read(const std::vector<T>& list, long long i) {
        return detail::At(list, i);
    }

    template <class T>
    static long long IndexFrom(const std::vector<T>& list, const std::function<bool(const T&)>& match, int index) {
        const long long count = Size(list);
        if (index < 0) detail::ThrowIndex(index, count);
        for (long long i = index; i < count; ++i)
            if (detail::Invoke(match, Read(list, i))) return i;
        return -1;
    }

    template <class T, class F>
    static void FillNotNull(const std::vector<T>& list, F&& converter, std::vector<Result<F, T>>& out) {
        using W = Result<F, T>;
        const std::function<W(const T&)> convert(std::forward<F>(converter));
        const long long count = Size(list);
        for (long long i = 0; i < count; ++i) {
            W v = detail::Invoke(convert, Read(list, i));
            if (!detail::IsNull(v)) out.push_back(std::move(v));
        }
    }

    // Visits a sequence in order until `fn` answers false. Indexable sequences read their count once and check
    // every read; others are walked by their iterators.
    template <class R, class Fn>
    static void Walk(const R& sequence, Fn&& fn) {
        if constexpr (requires { sequence.size(); sequence[0]; }) {
            const long long count = static_cast<long long>(sequence.size());
            for (long long i = 0; i < count; ++i) {
                const std::ranges::range_value_t<R> e = detail::At(sequence, i);
                if (!fn(e)) return;
            }
        } else {
            for (const auto& e : sequence)
                if (!fn(e)) return;
        }
    }

    // The weighted walk: a weight is asked for the total, for its test, and again to subtract it.
    template <class R>
    static long long WeightedPick(const R& sequence, const std::function<int(const std::ranges::range_value_t<R>&)>& weight) {
        using T = std::ranges::range_value_t<R>;
        int total = 0;
        Walk(sequence, [&](const T& e) {
            total = detail::WrapAdd(total, detail::Invoke(weight, e));
            return true;
        });
        int r = engine::Random::Range(0, total);
        long long position = 0, picked = -1;
        Walk(sequence, [&](const T& e) {
            if (r < detail::Invoke(weight, e)) {
                picked = position;
                return false;
            }
            r = detail::WrapSub(r, detail::Invoke(weight, e));
            ++position;
            return true;
        });
        return picked;
    }
};

}  // namespace zorv
