#pragma once
// A growable array whose backing array and item count are public, so code that builds big arrays can fill
// them directly, hand the backing array to whatever takes whole arrays, and adopt an array made elsewhere by
// assigning Buffer and Length.
//
// Buffer is shared: ToArray hands out the live array, and whoever holds it keeps it alive. No buffer (a null
// pointer) is distinct from an empty one, and the array's size is the capacity. Growth goes 4, then doubling;
// Clear keeps the array and resets every slot of it. The indexer reaches every slot below the capacity, not
// only the first Length; beyond the capacity it is the index error. Items are moved, so move-only element
// types work for everything but the copying members.
#include <algorithm>
#include <array>
#include <concepts>
#include <cstdint>
#include <functional>
#include <iterator>
#include <memory>
#include <ranges>
#include <stdexcept>
#include <type_traits>
#include <utility>
#include <vector>

#include "packages/core/Errors.h"
#include "packages/core/IComparer.h"
#include "packages/core/LibrarySupport.h"

namespace zorv {

template <class T>
class BufferedList {
    static_assert(!std::is_same_v<T, bool>, "std::vector<bool> has no slots to hand out; use uint8_t");

public:
    using Array = std::vector<T>;
    using ArrayPtr = std::shared_ptr<Array>;

    static constexpr int MinimumBufferSize = 4;
    static constexpr int ApproximateBufferLevels = 17;

    ArrayPtr Buffer;
    int Length = 0;

    BufferedList() = default;
    // Exactly `capacity` slots (0 is an empty buffer); a negative capacity leaves the list without one.
    explicit BufferedList(int capacity) {
        if (capacity >= 0) Buffer = NewArray(capacity);
    }
    // A sized range is copied in one go into a buffer of exactly its size; any other sequence starts from 4
    // slots and is appended item by item.
    template <std::ranges::input_range R>
        requires(!std::is_base_of_v<BufferedList, std::remove_cvref_t<R>> &&
                 std::convertible_to<std::ranges::range_reference_t<R>, T>)
    explicit BufferedList(R&& collection) {
        if constexpr (std::ranges::sized_range<R>) {
            const auto n = std::ranges::size(collection);
            Buffer = NewArray(CheckedCapacity(static_cast<uint64_t>(n)));
            std::ranges::copy(collection, Buffer->begin());
            Length = static_cast<int>(n);
        } else {
            Buffer = NewArray(MinimumBufferSize);
            for (auto&& item : collection) Add(item);
        }
    }

    // One owner at a time: a copy would silently share the buffer.
    BufferedList(const BufferedList&) = delete;
    BufferedList& operator=(const BufferedList&) = delete;
    BufferedList(BufferedList&&) noexcept = default;
    BufferedList& operator=(BufferedList&&) noexcept = default;
    virtual ~BufferedList() = default;

    // The number of slots (0 without a buffer).
    int Capacity() const { return Buffer ? static_cast<int>(Buffer->size()) : 0; }

    // ------------------------------------------------------------ slots

    T& operator[](int i) { return Slot(i); }
    const T& operator[](int i) const { return const_cast<BufferedList&>(*this).Slot(i); }

    T& Last() {
        if (Length < 1) detail::ThrowIndex(Length - 1, Length);
        return Slot(Length - 1);
    }

    // ------------------------------------------------------------ adding

    void Add(T item) {
        if (!Buffer || Length == Capacity()) Allocate();
        Slot(Length) = std::move(item);
        ++Length;
    }
    void Push(T obj) { Add(std::move(obj)); }

    void AddRange(const Array& items) { AddRange(items, static_cast<int>(items.size())); }
    void AddRange(const Array& items, int length) {
        if (length < 0 || length > static_cast<int>(items.size()))
            throw std::out_of_range("The length runs past the end of the items.");
        MakeLargerThan(static_cast<int>(std::min<long long>(static_cast<long long>(Length) + length, INT32_MAX)));
        if (static_cast<long long>(Length) + length > Capacity()) detail::ThrowIndex(Length + 0LL + length, Capacity());
        std::copy(items.begin(), items.begin() + length, Buffer->begin() + Length);
        Length += length;
    }

    // Past the items, the item is appended at Length, not at `index`. A negative index changes nothing.
    void Insert(int index, T item) {
        if (index < 0) detail::ThrowIndex(index, Length);
        if (!Buffer || Length == Capacity()) Allocate();
        if (index < Length) {
            Array& buf = *Buffer;
            Slot(Length);  // checks Length against the capacity before anything moves
            for (int i = Length; i > index; --i) buf[i] = std::move(buf[i - 1]);
            buf[index] = std::move(item);
            ++Length;
        } else {
            Add(std::move(item));
        }
    }

    // ------------------------------------------------------------ finding

    bool Contains(const T& item) const { return Buffer && IndexOf(item) >= 0; }

    int IndexOf(const T& item) const {
        if (!Buffer) return -1;
        for (int i = 0; i < Length; ++i)
            if ((*this)[i] == item) return i;
        return -1;
    }

    // ------------------------------------------------------------ removing

    bool Remove(const T& item) {
        const int i = IndexOf(item);
        if (i < 0) return false;
        RemoveAt(i);
        return true;
    }

    // Out-of-range positions are ignored.
    void RemoveAt(int index) {
        if (!Buffer || index < 0 || index >= Length) return;
        Shift(index, -1);
    }

    // One pass: matches are counted and every other item moves down by the count so far.
    int RemoveAll(const std::function<bool(const T&)>& match) {
        if (!Buffer || !match || Length <= 0) return 0;
        const ArrayPtr keep = Buffer;  // the predicate may replace Buffer; this pass works on the one it started on
        Array& buf = *keep;
        const int n = std::min(Length, static_cast<int>(buf.size()));
        int count = 0;
        for (int i = 0; i < n; ++i) {
            if (match(buf[i])) ++count;
            else if (count > 0) buf[i - count] = std::move(buf[i]);
        }
        for (int i = n - count; i < n; ++i) buf[i] = detail::DefaultValue<T>();
        if (Buffer == keep) Length = n - count;
        return count;
    }

    // Resets the whole capacity, not only the items; the buffer stays.
    void Clear() {
        if (!Buffer) return;
        std::fill(Buffer->begin(), Buffer->end(), detail::DefaultValue<T>());
        Length = 0;
    }

    void Release() {
        Buffer.reset();
        Length = 0;
    }

    // A buffer of exactly Length slots, or none for an empty list.
    void Trim() {
        if (Length > 0) Resize(Length);
        else Buffer.reset();
    }

    // The smallest power of two holding the largest of the target, Length and 4; never shrinks.
    void MakeLargerThan(int numberOfElements) {
        const int target = std::max({numberOfElements, Length, MinimumBufferSize});
        if (Buffer && Capacity() >= target) return;
        uint32_t v = static_cast<uint32_t>(target) - 1;
        v |= v >> 16;
        v |= v >> 8;
        v |= v >> 4;
        v |= v >> 2;
        v |= v >> 1;
        Resize(CheckedCapacity(static_cast<uint64_t>(v) + 1));
    }

    // ------------------------------------------------------------ ordering

    // Unstable, through the comparer; none means the element type's own order.
    void Sort(const IComparer<T>* comparer = nullptr) {
        if (!Buffer) return;
        auto first = Buffer->begin(), last = Buffer->begin() + Items();
        if (comparer) {
            std::sort(first, last, [comparer](const T& a, const T& b) { return comparer->Compare(a, b) < 0; });
        } else if constexpr (std::totally_ordered<T>) {
            std::sort(first, last);
        } else if (last - first > 1) {
            throw std::invalid_argument("The element type has no order of its own: give a comparer.");
        }
    }
    void Sort(const IComparer<T>& comparer) { Sort(&comparer); }

    // Stable: items that compare equal keep their order.
    void Sort(const std::function<int(const T&, const T&)>& comparison) {
        if (!Buffer) return;
        const int n = Items();
        if (n > 1 && !comparison) throw NullReferenceException("The comparison is empty.");
        std::stable_sort(Buffer->begin(), Buffer->begin() + n,
                         [&comparison](const T& a, const T& b) { return comparison(a, b) < 0; });
    }

    // ------------------------------------------------------------ taking out

    // The default value, changing nothing, when there is no item.
    T Pop() {
        if (!Buffer || Length == 0) return detail::DefaultValue<T>();
        T& slot = Slot(Length - 1);
        --Length;
        T item = std::move(slot);
        slot = detail::DefaultValue<T>();
        return item;
    }

    // The live buffer, slots past Length included; none without a buffer.
    ArrayPtr ToArray() const { return Buffer; }

    Array ToArrayExact() const {
        if (!Buffer) return {};
        return Array(Buffer->begin(), Buffer->begin() + Items());
    }

    // The items at the front of a cached power-of-two array (2 for one item, 4 for three or four, ...), its
    // other slots reset. The array stays the list's own and is overwritten by the next call of its size; past
    // 65,536 items the buffer itself is returned. None for an empty list.
    ArrayPtr ToApproximateArray() {
        if (Length <= 0) return nullptr;
        const int level = std::max(1, BitLength(static_cast<uint32_t>(Length - 1)));
        if (level >= ApproximateBufferLevels) return Buffer;
        if (!approximateBuffers) approximateBuffers = std::make_unique<std::array<ArrayPtr, ApproximateBufferLevels>>();
        ArrayPtr& cached = (*approximateBuffers)[level];
        if (!cached) cached = NewArray(1 << level);
        const int n = Items();
        std::copy(Buffer->begin(), Buffer->begin() + n, cached->begin());
        std::fill(cached->begin() + n, cached->end(), detail::DefaultValue<T>());
        return cached;
    }

    // ------------------------------------------------------------ iteration

    // Item iteration: Length and Buffer are read afresh at every step, so items added during a walk are
    // visited; nothing detects changes. It cannot be restarted.
    class Enumerator {
    public:
        explicit Enumerator(BufferedList& list) : list_(&list), hadBuffer_(list.Buffer != nullptr) {}
        bool MoveNext() {
            if (!hadBuffer_) return false;
            ++position_;
            return position_ < list_->Length;
        }
        T& Current() const { return (*list_)[position_]; }
        [[noreturn]] void Reset() { throw NotSupportedException("An item iteration cannot be restarted."); }

    private:
        BufferedList* list_;
        bool hadBuffer_;
        int position_ = -1;
    };
    Enumerator GetEnumerator() { return Enumerator(*this); }

    // The same walk for range-for.
    class Iterator {
    public:
        using value_type = T;
        using difference_type = std::ptrdiff_t;
        Iterator() = default;
        Iterator(BufferedList* list, int position) : list_(list), position_(position) {}
        T& operator*() const { return (*list_)[position_]; }
        Iterator& operator++() {
            ++position_;
            return *this;
        }
        void operator++(int) { ++position_; }
        friend bool operator==(const Iterator& it, std::default_sentinel_t) {
            return !it.list_ || it.position_ >= it.list_->Length;
        }

    private:
        BufferedList* list_ = nullptr;
        int position_ = 0;
    };
    Iterator begin() { return Buffer ? Iterator(this, 0) : Iterator(); }
    std::default_sentinel_t end() { return {}; }

    // Untyped iteration: every slot of the buffer as it was when the walk began, the whole capacity.
    class UntypedRange {
    public:
        explicit UntypedRange(ArrayPtr buffer) : buffer_(std::move(buffer)) {}
        typename Array::const_iterator begin() const { return buffer_ ? buffer_->cbegin() : Empty().cbegin(); }
        typename Array::const_iterator end() const { return buffer_ ? buffer_->cend() : Empty().cend(); }

    private:
        static const Array& Empty() {
            static const Array none;
            return none;
        }
        ArrayPtr buffer_;
    };
    UntypedRange Untyped() const { return UntypedRange(Buffer); }

private:
    // Items that the buffer really holds, so a Length written past the capacity reads no further than it.
    int Items() const { return std::min(Length, Capacity()); }

    T& Slot(int i) {
        if (!Buffer) throw NullReferenceException("The list has no buffer.");
        return detail::At(*Buffer, i);
    }

    static ArrayPtr NewArray(int capacity) {
        if constexpr (std::is_copy_constructible_v<T>)
            return std::make_shared<Array>(static_cast<size_t>(capacity), detail::DefaultValue<T>());
        else
            return std::make_shared<Array>(static_cast<size_t>(capacity));
    }

    static int CheckedCapacity(uint64_t n) {
        if (n > static_cast<uint64_t>(INT32_MAX)) throw std::overflow_error("The buffer would pass the largest array.");
        return static_cast<int>(n);
    }

    static int BitLength(uint32_t v) {
        int bits = 0;
        while (v) {
            ++bits;
            v >>= 1;
        }
        return bits;
    }

    // A new array of `capacity` slots holding the old slots at its front; holders of the old array keep it.
    void Resize(int capacity) {
        ArrayPtr grown = NewArray(capacity);
        if (Buffer) {
            const size_t keep = std::min(Buffer->size(), grown->size());
            if constexpr (std::is_copy_assignable_v<T>) std::copy(Buffer->begin(), Buffer->begin() + keep, grown->begin());
            else std::move(Buffer->begin(), Buffer->begin() + keep, grown->begin());
        }
        Buffer = std::move(grown);
    }

    // The growth step: 4 without a buffer, else twice the capacity and at least 4.
    void Allocate() {
        const int capacity = Capacity();
        Resize(Buffer ? CheckedCapacity(std::max<uint64_t>(2ull * static_cast<uint64_t>(capacity), MinimumBufferSize))
                      : MinimumBufferSize);
    }

    // The tail move: the items from the source position on go `delta` places; a negative delta resets the
    // slots it vacates. A positive delta does not grow the buffer.
    void Shift(int start, int delta) {
        Array& buf = *Buffer;
        const int source = delta < 0 ? start - delta : start;
        const int n = Items();
        if (source < n) {
            const long long target = static_cast<long long>(source) + delta;
            if (target < 0 || target + (n - source) > static_cast<long long>(buf.size())) detail::ThrowIndex(target, Capacity());
            if (delta < 0) std::move(buf.begin() + source, buf.begin() + n, buf.begin() + target);
            else std::move_backward(buf.begin() + source, buf.begin() + n, buf.begin() + n + delta);
        }
        Length += delta;
        if (delta < 0)
            for (int i = Length; i < Length - delta && i < static_cast<int>(buf.size()); ++i)
                buf[i] = detail::DefaultValue<T>();
    }

    std::unique_ptr<std::array<ArrayPtr, ApproximateBufferLevels>> approximateBuffers;
};

}  // namespace zorv
