#pragma once
// Stateless functions over fixed-length arrays (std::vector here): searches, counts, sums, maxima, plain and
// weighted random picks, an in-place shuffle, copies, growth by one and compaction, text.
//
// A null array is a pointer overload, and only where the function has an answer for it; every other form takes
// the array by reference. Callables are std::function: an empty one is the null-reference error when it is first
// about to be called, so an empty array gives its empty answer. Elements are read with the array's size checked
// at each read and handed to callables as a copy, so a callable that resizes the array cannot make a read go
// past its end. Sums and weights are 32-bit and wrap. Every draw goes to engine::Random.
#include <algorithm>
#include <functional>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

#include "engine/core/Random.h"
#include "packages/core/Errors.h"
#include "packages/core/LibrarySupport.h"

namespace zorv {

class ArrayUtilityZorv {
public:
    template <class T>
    using Predicate = std::type_identity_t<std::function<bool(const T&)>>;
    template <class T>
    using Action = std::type_identity_t<std::function<void(const T&)>>;
    template <class T>
    using IntSelector = std::type_identity_t<std::function<int(const T&)>>;
    template <class T>
    using FloatSelector = std::type_identity_t<std::function<float(const T&)>>;

    // ------------------------------------------------------------ growth and creation

    template <class T>
    static std::vector<T> Add(const std::vector<T>& target, T item) {
        std::vector<T> result;
        result.reserve(target.size() + 1);
        result.insert(result.end(), target.begin(), target.end());
        result.push_back(std::move(item));
        return result;
    }

    // A negative length cannot be an array: the overflow error, as the platform reports it.
    template <class T>
    static std::vector<T> CreateNewWithDefault(int length, T defaultValue) {
        if (length < 0) throw std::overflow_error("Arithmetic operation resulted in an overflow.");
        return std::vector<T>(static_cast<size_t>(length), defaultValue);
    }

    // ------------------------------------------------------------ tests and counts

    template <class T>
    static bool All(const std::vector<T>& array, Predicate<T> predicate) {
        const long long n = Size(array);
        for (long long i = 0; i < n; ++i)
            if (!detail::Invoke(predicate, Read(array, i))) return false;
        return true;
    }

    template <class T>
    static bool Any(const std::vector<T>& array, Predicate<T> match) {
        const long long n = Size(array);
        for (long long i = 0; i < n; ++i)
            if (detail::Invoke(match, Read(array, i))) return true;
        return false;
    }

    // Each array element's own equality with `element`; a null element reached first is the null-reference error.
    template <class T>
    static bool Contains(const std::vector<T>& array, const T& element) {
        const long long n = Size(array);
        for (long long i = 0; i < n; ++i) {
            const T& e = detail::At(array, i);
            if (detail::IsNull(e)) throw NullReferenceException("The element is null.");
            if (e == element) return true;
        }
        return false;
    }

    template <class T>
    static int Count(const std::vector<T>& array, Predicate<T> predicate) {
        const long long n = Size(array);
        int count = 0;
        for (long long i = 0; i < n; ++i)
            if (detail::Invoke(predicate, Read(array, i))) ++count;
        return count;
    }

    // ------------------------------------------------------------ searches

    template <class T>
    static T Find(const std::vector<T>& array, Predicate<T> predicate, int startIndex = 0) {
        const long long n = Size(array);
        CheckStart(startIndex, n);
        for (long long i = startIndex; i < n; ++i) {
            T e = Read(array, i);
            if (detail::Invoke(predicate, e)) return e;
        }
        return detail::DefaultValue<T>();
    }

    template <class T>
    static std::vector<T> FindAll(const std::vector<T>& array, Predicate<T> match, int index = 0) {
        const long long n = Size(array);
        CheckStart(index, n);
        std::vector<T> result;
        for (long long i = index; i < n; ++i) {
            T e = Read(array, i);
            if (detail::Invoke(match, e)) result.push_back(std::move(e));
        }
        return result;
    }

    template <class T>
    static int FindIndex(const std::vector<T>& array, Predicate<T> match, int index = 0) {
        const long long n = Size(array);
        CheckStart(index, n);
        for (long long i = index; i < n; ++i)
            if (detail::Invoke(match, Read(array, i))) return static_cast<int>(i);
        return -1;
    }

    // The element after the first match. The last element is never tested: nothing follows it.
    template <class T>
    static T FindNext(const std::vector<T>& array, Predicate<T> predicate, int startIndex = 0) {
        const long long n = Size(array);
        CheckStart(startIndex, n);
        for (long long i = startIndex; i < n - 1; ++i)
            if (detail::Invoke(predicate, Read(array, i))) return Read(array, i + 1);
        return detail::DefaultValue<T>();
    }

    template <class T>
    static T FirstOrDefault(const std::vector<T>& array) {
        return array.empty() ? detail::DefaultValue<T>() : array.front();
    }
    template <class T>
    static T FirstOrDefault(const std::vector<T>* array) {
        return array ? FirstOrDefault(*array) : detail::DefaultValue<T>();
    }
    template <class T>
    static T FirstOrDefault(const std::vector<T>& array, Predicate<T> predicate, int startIndex = 0) {
        return Find(array, std::move(predicate), startIndex);
    }

    // No null form: a null array is the caller's error here.
    template <class T>
    static T LastOrDefault(const std::vector<T>& array) {
        return array.empty() ? detail::DefaultValue<T>() : array.back();
    }
    template <class T>
    static T LastOrDefault(const std::vector<T>& array, Predicate<T> predicate) {
        for (long long i = Size(array) - 1; i >= 0; --i) {
            T e = Read(array, i);
            if (detail::Invoke(predicate, e)) return e;
        }
        return detail::DefaultValue<T>();
    }

    template <class T>
    static void ForEach(const std::vector<T>& array, Action<T> action) {
        const long long n = Size(array);
        for (long long i = 0; i < n; ++i) detail::Invoke(action, Read(array, i));
    }

    template <class T>
    static int LengthSafe(const std::vector<T>& sourceArray) {
        return static_cast<int>(sourceArray.size());
    }
    template <class T>
    static int LengthSafe(const std::vector<T>* sourceArray) {
        return sourceArray ? LengthSafe(*sourceArray) : 0;
    }

    // ------------------------------------------------------------ maxima (the first greatest wins; -1 when empty)

    // std::max_element keeps the first greatest, and a NaN neither replaces the best nor is replaced.
    static int Max(const std::vector<int>& array) {
        return array.empty() ? -1 : *std::max_element(array.begin(), array.end());
    }
    static int Max(const std::vector<int>* array) { return array ? Max(*array) : -1; }
    static float Max(const std::vector<float>& array) {
        return array.empty() ? -1.0f : *std::max_element(array.begin(), array.end());
    }
    static float Max(const std::vector<float>* array) { return array ? Max(*array) : -1.0f; }

    // The greatest selector value; the selector's result type (int or float) picks the form.
    template <class T, class F>
        requires std::invocable<F&, const T&>
    static auto Max(const std::vector<T>& array, F&& selector) {
        return Max(&array, std::forward<F>(selector));
    }
    template <class T, class F>
        requires std::invocable<F&, const T&>
    static auto Max(const std::vector<T>* array, F&& selector) {
        using R = std::decay_t<std::invoke_result_t<F&, const T&>>;
        static_assert(std::is_same_v<R, int> || std::is_same_v<R, float>, "selectors give int or float");
        const std::function<R(const T&)> sel(std::forward<F>(selector));
        if (!array || array->empty()) return static_cast<R>(-1);
        const long long n = Size(*array);
        R best = detail::Invoke(sel, Read(*array, 0));
        for (long long i = 1; i < n; ++i) {
            const R v = detail::Invoke(sel, Read(*array, i));
            if (v > best) best = v;
        }
        return best;
    }

    // The first element with the greatest selector value; a single element is returned without calling it.
    template <class T>
    static T MaxValue(const std::vector<T>& array, FloatSelector<T> selector) {
        return MaxValue(&array, std::move(selector));
    }
    template <class T>
    static T MaxValue(const std::vector<T>* array, FloatSelector<T> selector) {
        if (!array || array->empty()) return detail::DefaultValue<T>();
        const long long n = Size(*array);
        T best = Read(*array, 0);
        if (n == 1) return best;
        float bestValue = detail::Invoke(selector, best);
        for (long long i = 1; i < n; ++i) {
            T e = Read(*array, i);
            const float v = detail::Invoke(selector, e);
            if (v > bestValue) {
                bestValue = v;
                best = std::move(e);
            }
        }
        return best;
    }

    static int MaxIndex(const std::vector<float>& array) {
        if (array.empty()) return -1;
        return static_cast<int>(std::max_element(array.begin(), array.end()) - array.begin());
    }
    static int MaxIndex(const std::vector<float>* array) { return array ? MaxIndex(*array) : -1; }

    // The selector runs for the element under test and again for the best so far, at every step.
    template <class T>
    static int MaxIndex(const std::vector<T>& array, FloatSelector<T> selector) {
        return MaxIndex(&array, std::move(selector));
    }
    template <class T>
    static int MaxIndex(const std::vector<T>* array, FloatSelector<T> selector) {
        if (!array || array->empty()) return -1;
        const long long n = Size(*array);
        long long best = 0;
        for (long long i = 1; i < n; ++i)
            if (detail::Invoke(selector, Read(*array, i)) > detail::Invoke(selector, Read(*array, best))) best = i;
        return static_cast<int>(best);
    }

    // ------------------------------------------------------------ sums (32-bit, wrapping)

    static int Sum(const std::vector<int>& array) {
        int sum = 0;
        for (int v : array) sum = detail::WrapAdd(sum, v);
        return sum;
    }

    template <class T>
    static int Sum(const std::vector<T>& array, IntSelector<T> converter) {
        const long long n = Size(array);
        int sum = 0;
        for (long long i = 0; i < n; ++i) sum = detail::WrapAdd(sum, detail::Invoke(converter, Read(array, i)));
        return sum;
    }

    // ------------------------------------------------------------ random picks

    // An empty array draws and then fails with the index error.
    template <class T>
    static T Random(const std::vector<T>& array) {
        const int i = engine::Random::Range(0, static_cast<int>(array.size()));
        return detail::At(array, i);
    }

    template <class T>
    static int RandomIndex(const std::vector<T>& array) {
        return engine::Random::Range(0, static_cast<int>(array.size()));
    }
    template <class T>
    static int RandomIndex(const std::vector<T>* array) {
        return array ? RandomIndex(*array) : -1;
    }

    // Draw r in [0, total), then walk: the first element whose weight is above what is left of r.
    // -1 when the walk passes every element (all weights 0, or a caller's total above the true one).
    template <class T>
    static int RandomIndexByWeight(const std::vector<T>& array, IntSelector<T> weightSelector) {
        int r = engine::Random::Range(0, Sum(array, weightSelector));
        const long long n = Size(array);
        for (long long i = 0; i < n; ++i) {
            if (r < detail::Invoke(weightSelector, Read(array, i))) return static_cast<int>(i);
            r = detail::WrapSub(r, detail::Invoke(weightSelector, Read(array, i)));
        }
        return -1;
    }
    static int RandomIndexByWeight(const std::vector<int>& array) { return RandomIndexByWeight(array, Sum(array)); }
    static int RandomIndexByWeight(const std::vector<int>& array, int elementsSum) {
        int r = engine::Random::Range(0, elementsSum);
        const long long n = Size(array);
        for (long long i = 0; i < n; ++i) {
            const int w = detail::At(array, i);
            if (r < w) return static_cast<int>(i);
            r = detail::WrapSub(r, w);
        }
        return -1;
    }

    template <class T>
    static T RandomElementByWeight(const std::vector<T>& array, IntSelector<T> weightSelector) {
        const int i = RandomIndexByWeight(array, std::move(weightSelector));
        return i < 0 ? detail::DefaultValue<T>() : detail::At(array, i);
    }

    // `swapcount` independent pair swaps inside [startIndex, length): `length` is the end of the range, not a
    // count, and the default number of swaps is the whole array's length even when only a part is shuffled.
    template <class T>
    static std::vector<T>& Randomize(std::vector<T>& array, int swapcount = 0, int startIndex = 0, int length = -1) {
        if (length < 0) length = static_cast<int>(array.size());
        if (swapcount < 1) swapcount = static_cast<int>(array.size());
        for (int s = 0; s < swapcount; ++s) {
            const int a = engine::Random::Range(startIndex, length);
            const int b = engine::Random::Range(startIndex, length);
            Swap(array, a, b);
        }
        return array;
    }

    // ------------------------------------------------------------ edits

    // Keeps the elements that fail `predicate`, in order; the vacated tail is reset before the array shrinks.
    // Nothing removed leaves the array untouched.
    template <class T>
    static void RemoveAll(std::vector<T>& array, Predicate<T> predicate) {
        const long long n = Size(array);
        long long write = 0;
        for (long long i = 0; i < n; ++i) {
            T e = Read(array, i);
            if (detail::Invoke(predicate, e)) continue;
            if (write != i) detail::At(array, write) = std::move(e);
            ++write;
        }
        if (write == n) return;
        for (long long i = write; i < n; ++i) detail::At(array, i) = detail::DefaultValue<T>();
        array.erase(array.begin() + write, array.begin() + n);
    }

    template <class T>
    static void Swap(std::vector<T>& array, int from, int to) {
        auto& a = detail::At(array, from);
        auto& b = detail::At(array, to);
        if (&a != &b) std::swap(a, b);
    }

    // Up to 35 elements go one by one in ascending order (an end overrun fails after the elements before it were
    // copied; an overlapping copy inside one array reads what it already wrote). From 36 on both ranges are
    // checked first and an overlap inside one array copies as a move. A length below 1 looks at neither array.
    template <class T>
    static void Copy(const std::vector<T>& sourceArray, std::vector<T>& destinationArray, int length) {
        Copy(&sourceArray, 0, &destinationArray, 0, length);
    }
    template <class T>
    static void Copy(const std::vector<T>* sourceArray, std::vector<T>* destinationArray, int length) {
        Copy(sourceArray, 0, destinationArray, 0, length);
    }
    template <class T>
    static void Copy(const std::vector<T>& sourceArray, int sourceIndex, std::vector<T>& destinationArray,
                     int destinationIndex, int length) {
        Copy(&sourceArray, sourceIndex, &destinationArray, destinationIndex, length);
    }
    template <class T>
    static void Copy(const std::vector<T>* sourceArray, int sourceIndex, std::vector<T>* destinationArray,
                     int destinationIndex, int length) {
        if (length < 1) return;
        if (!sourceArray || !destinationArray) throw NullReferenceException("The array is null.");
        if (length <= kElementCopyLimit) {
            for (int i = 0; i < length; ++i)
                detail::At(*destinationArray, static_cast<long long>(destinationIndex) + i) =
                    detail::At(*sourceArray, static_cast<long long>(sourceIndex) + i);
            return;
        }
        const long long sn = Size(*sourceArray), dn = Size(*destinationArray);
        if (sourceIndex < 0 || destinationIndex < 0 || sourceIndex + static_cast<long long>(length) > sn ||
            destinationIndex + static_cast<long long>(length) > dn)
            throw std::out_of_range("The copy runs past the end of an array.");
        auto from = sourceArray->begin() + sourceIndex;
        auto to = destinationArray->begin() + destinationIndex;
        if (sourceArray == destinationArray && destinationIndex > sourceIndex)
            std::copy_backward(from, from + length, to + length);
        else
            std::copy(from, from + length, to);
    }

    // ------------------------------------------------------------ conversions

    template <class T>
    static std::vector<T> ToList(const std::vector<T>& array) {
        std::vector<T> list;
        list.reserve(array.size());
        list.insert(list.end(), array.begin(), array.end());
        return list;
    }

    // "null", "[]", or the elements' texts joined by the separator, without brackets.
    template <class T>
    static std::string ToStringFull(const std::vector<T>& array, const std::string& separator = ", ") {
        if (array.empty()) return "[]";
        std::string text;
        const long long n = Size(array);
        for (long long i = 0; i < n; ++i) {
            if (i > 0) text += separator;
            text += detail::ToText(Read(array, i));
        }
        return text;
    }
    template <class T>
    static std::string ToStringFull(const std::vector<T>* array, const std::string& separator = ", ") {
        return array ? ToStringFull(*array, separator) : "null";
    }

    static constexpr int kElementCopyLimit = 35;

private:
    template <class T>
    static long long Size(const std::vector<T>& a) {
        return static_cast<long long>(a.size());
    }
    template <class T>
    static T Read(const std::vector<T>& a, long long i) {
        return detail::At(a, i);
    }
    static void CheckStart(long long start, long long count) {
        if (start < 0) detail::ThrowIndex(start, count);
    }
};

}  // namespace zorv
