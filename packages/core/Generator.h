#pragma once
// A lazy sequence written as a coroutine with co_yield: nothing runs until the first element is asked for,
// and each step runs the body up to its next co_yield. One pass; an error in the body reaches the reader.
#include <coroutine>
#include <exception>
#include <iterator>
#include <utility>

namespace zorv {

template <class T>
class Generator {
public:
    struct promise_type {
        T value{};
        std::exception_ptr error;
        Generator get_return_object() { return Generator(Handle::from_promise(*this)); }
        std::suspend_always initial_suspend() noexcept { return {}; }
        std::suspend_always final_suspend() noexcept { return {}; }
        std::suspend_always yield_value(T v) noexcept {
            value = std::move(v);
            return {};
        }
        void return_void() {}
        void unhandled_exception() { error = std::current_exception(); }
    };
    using Handle = std::coroutine_handle<promise_type>;

    class iterator {
    public:
        using value_type = T;
        using difference_type = std::ptrdiff_t;
        iterator() = default;
        explicit iterator(Handle h) : h_(h) {}
        const T& operator*() const { return h_.promise().value; }
        iterator& operator++() {
            Advance(h_);
            return *this;
        }
        void operator++(int) { ++*this; }
        friend bool operator==(const iterator& it, std::default_sentinel_t) { return !it.h_ || it.h_.done(); }

    private:
        Handle h_;
    };

    Generator() = default;
    explicit Generator(Handle h) : h_(h) {}
    Generator(Generator&& o) noexcept : h_(std::exchange(o.h_, {})) {}
    Generator& operator=(Generator&& o) noexcept {
        if (this != &o) {
            if (h_) h_.destroy();
            h_ = std::exchange(o.h_, {});
        }
        return *this;
    }
    Generator(const Generator&) = delete;
    ~Generator() {
        if (h_) h_.destroy();
    }

    // Runs the body to its first element.
    iterator begin() {
        if (h_ && !h_.done()) Advance(h_);
        return iterator(h_);
    }
    std::default_sentinel_t end() const { return {}; }

private:
    static void Advance(Handle h) {
        h.resume();
        if (h.promise().error) std::rethrow_exception(std::exchange(h.promise().error, {}));
    }
    Handle h_;
};

}  // namespace zorv
