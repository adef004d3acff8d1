#pragma once
// Stateless functions over hash dictionaries (std::unordered_map): conditional insertion, merging with a
// collision rule, searches by value or entry, a maximum over any sequence, typed option look-up with a
// fallback dictionary, and callbacks combined under a name. Results that are collections are new objects and
// use the default hasher whatever the source used. Callables are std::function: an empty one is the
// null-reference error when it is first about to be called.
//
// Options are std::any. A class object is stored as std::shared_ptr<ClassObject> so that GetTypeArg can hand
// it out as its own class or any base; an empty std::any or a null pointer is the null option.
#include <any>
#include <concepts>
#include <functional>
#include <memory>
#include <ranges>
#include <string>
#include <type_traits>
#include <typeinfo>
#include <unordered_map>
#include <utility>
#include <vector>

#include "packages/core/ClassObject.h"
#include "packages/core/Errors.h"
#include "packages/core/LibrarySupport.h"

namespace zorv {

class DictionaryExtension {
public:
    // What a merge does with a key the result already holds.
    enum class OnKeyCollision { Ignore = 0, Overwrite = 1 };

    using Options = std::unordered_map<std::string, std::any>;

    template <class M>
    using ValuePredicate = std::type_identity_t<std::function<bool(const typename M::mapped_type&)>>;
    template <class M>
    using EntryPredicate = std::type_identity_t<std::function<bool(const typename M::value_type&)>>;

    template <class T1, class T2>
    static void Deconstruct(const std::pair<T1, T2>& tuple, T1& key, T2& value) {
        key = tuple.first;
        value = tuple.second;
    }

    // ------------------------------------------------------------ insertion

    template <class K, class W, class H, class E, class A>
    static void AddOrSkip(std::unordered_map<K, W, H, E, A>& dictionary, const std::type_identity_t<K>& key,
                          const std::type_identity_t<W>& value) {
        dictionary.try_emplace(key, value);
    }

    template <class K, class W, class H, class E, class A>
    static void Set(std::unordered_map<K, W, H, E, A>& dictionary, const std::type_identity_t<K>& key,
                    const std::type_identity_t<W>& value) {
        dictionary.insert_or_assign(key, value);
    }

    // A present key keeps its callbacks and runs `value` after them.
    template <class H, class E, class A>
    static void AddOrCombine(std::unordered_map<std::string, std::function<void()>, H, E, A>& dictionary,
                             const std::string& key, std::function<void()> value) {
        auto [it, added] = dictionary.try_emplace(key, value);
        if (added) return;
        std::function<void()>& stored = it->second;
        if (!value) return;
        if (!stored) {
            stored = std::move(value);
            return;
        }
        stored = [first = std::move(stored), then = std::move(value)] {
            first();
            then();
        };
    }

    // ------------------------------------------------------------ merging

    // The source's entries, then `pairs` in order; a collision is judged on the result so far, so among the
    // added pairs Ignore keeps the first of a key and Overwrite the last.
    template <class K, class W, class H, class E, class A>
    static std::unordered_map<K, W> Append(const std::unordered_map<K, W, H, E, A>& dictionary,
                                           OnKeyCollision onCollision = OnKeyCollision::Ignore,
                                           const std::vector<std::pair<K, W>>& pairs = {}) {
        std::unordered_map<K, W> result(dictionary.begin(), dictionary.end());
        for (const auto& [k, v] : pairs) Merge(result, k, v, onCollision);
        return result;
    }

    template <class K, class W, class H, class E, class A, class AddMap>
        requires requires(const AddMap& m) {
            typename AddMap::key_type;
            typename AddMap::mapped_type;
            m.begin();
        }
    static std::unordered_map<K, W> Append(const std::unordered_map<K, W, H, E, A>& dictionary,
                                           const AddMap& addDict, OnKeyCollision onCollision = OnKeyCollision::Ignore) {
        std::unordered_map<K, W> result(dictionary.begin(), dictionary.end());
        for (const auto& [k, v] : addDict) Merge(result, k, v, onCollision);
        return result;
    }

    // ------------------------------------------------------------ searches by value

    template <class M>
    static std::vector<typename M::mapped_type> FindAllValue(const M& dictionary, ValuePredicate<M> match) {
        std::vector<typename M::mapped_type> result;
        for (const auto& entry : dictionary)
            if (detail::Invoke(match, entry.second)) result.push_back(entry.second);
        return result;
    }

    template <class M>
    static typename M::mapped_type FindValue(const M& dictionary, ValuePredicate<M> match) {
        for (const auto& entry : dictionary)
            if (detail::Invoke(match, entry.second)) return entry.second;
        return detail::DefaultValue<typename M::mapped_type>();
    }

    template <class M>
    static bool AnyValue(const M& dictionary, ValuePredicate<M> match) {
        for (const auto& entry : dictionary)
            if (detail::Invoke(match, entry.second)) return true;
        return false;
    }

    // ------------------------------------------------------------ searches by entry

    template <class M>
    static std::unordered_map<typename M::key_type, typename M::mapped_type> FindAll(const M& dict,
                                                                                     EntryPredicate<M> condition) {
        std::unordered_map<typename M::key_type, typename M::mapped_type> result;
        for (const auto& entry : dict)
            if (detail::Invoke(condition, entry)) result.insert_or_assign(entry.first, entry.second);
        return result;
    }

    template <class M>
    static std::vector<typename M::mapped_type> FindAllValue(const M& dict, EntryPredicate<M> condition) {
        std::vector<typename M::mapped_type> result;
        for (const auto& entry : dict)
            if (detail::Invoke(condition, entry)) result.push_back(entry.second);
        return result;
    }

    // ------------------------------------------------------------ maximum over a sequence

    // The first element whose selector value is greater than every earlier one; the selector runs once per
    // element. Default for an empty sequence.
    template <std::ranges::input_range R, class F>
        requires std::invocable<F&, const std::ranges::range_value_t<R>&>
    static std::ranges::range_value_t<R> Max(const R& source, F&& selector) {
        using T = std::ranges::range_value_t<R>;
        using U = std::decay_t<std::invoke_result_t<F&, const T&>>;
        const std::function<U(const T&)> sel(std::forward<F>(selector));
        bool first = true;
        T best = detail::DefaultValue<T>();
        U bestValue{};
        for (const auto& e : source) {
            U v = detail::Invoke(sel, e);
            if (first || CompareTo(v, bestValue) > 0) {
                best = e;
                bestValue = std::move(v);
                first = false;
            }
        }
        return best;
    }

    // ------------------------------------------------------------ options

    // The value under `key`; when `options` lacks it: none without a fallback, else the fallback's value, and
    // a key missing there too is the key-not-found error.
    static std::any GetBaseObject(const Options& options, const std::string& key,
                                  const Options* defaultOptions = nullptr);

    // The option as T: none gives T's default; a stored T gives itself; a stored class object gives itself as
    // T when T is a std::shared_ptr to its class or one of its bases; anything else is the invalid-cast error.
    template <class T>
    static T GetTypeArg(const Options& options, const std::string& key, const Options* defaultOptions = nullptr) {
        const std::any value = GetBaseObject(options, key, defaultOptions);
        if (IsNullOption(value)) return detail::DefaultValue<T>();
        if (const T* v = std::any_cast<T>(&value)) return *v;
        if constexpr (IsSharedPtr<T>::value) {
            using U = typename T::element_type;
            if constexpr (std::is_polymorphic_v<U>) {
                if (const auto* root = std::any_cast<std::shared_ptr<ClassObject>>(&value))
                    if (T cast = std::dynamic_pointer_cast<U>(*root)) return cast;
            }
        }
        throw InvalidCastException("The option '" + key + "' holds " + TypeName(value.type()) +
                                   ", which is not " + TypeName(typeid(T)) + ".");
    }

    // Walks every entry and writes nothing.
    static void PrintDictionary(const Options& dict);

private:
    template <class T>
    struct IsSharedPtr : std::false_type {};
    template <class T>
    struct IsSharedPtr<std::shared_ptr<T>> : std::true_type {};

    template <class K, class W, class Key, class Value>
    static void Merge(std::unordered_map<K, W>& result, const Key& k, const Value& v, OnKeyCollision onCollision) {
        if (onCollision == OnKeyCollision::Overwrite) result.insert_or_assign(k, v);
        else result.try_emplace(k, v);
    }

    // Positive when a is greater. Floats order as the platform's CompareTo does: NaN below every number.
    template <class U>
    static int CompareTo(const U& a, const U& b) {
        if constexpr (std::is_floating_point_v<U>) {
            if (a < b) return -1;
            if (a > b) return 1;
            if (a == b) return 0;
            const bool an = a != a, bn = b != b;
            return an == bn ? 0 : (an ? -1 : 1);
        } else {
            if (a < b) return -1;
            if (b < a) return 1;
            return 0;
        }
    }

    static bool IsNullOption(const std::any& value);
    static std::string TypeName(const std::type_info& type);
};

}  // namespace zorv
