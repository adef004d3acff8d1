#pragma once
// A pooled list that gives itself back: the handle holds one list from DisposableListPool<T>, and Dispose (or
// the handle's end) returns it exactly once. A disposed handle holds nothing.
#include <memory>
#include <utility>
#include <vector>

#include "packages/core/Errors.h"

namespace zorv {

template <class T>
class DisposableListPool;

template <class T>
class DisposableList {
public:
    DisposableList() = default;
    explicit DisposableList(std::unique_ptr<std::vector<T>> list) : list_(std::move(list)) {}
    DisposableList(DisposableList&& other) noexcept = default;
    DisposableList& operator=(DisposableList&& other) noexcept {
        if (this != &other) {
            Dispose();
            list_ = std::move(other.list_);
        }
        return *this;
    }
    DisposableList(const DisposableList&) = delete;
    DisposableList& operator=(const DisposableList&) = delete;
    ~DisposableList() { Dispose(); }

    // Gives the list back to its pool; a second call does nothing.
    void Dispose() { DisposableListPool<T>::Release(*this); }
    bool IsDisposed() const { return !list_; }

    std::vector<T>& List() const {
        if (!list_) throw NullReferenceException("The list was disposed.");
        return *list_;
    }
    std::vector<T>& operator*() const { return List(); }
    std::vector<T>* operator->() const { return &List(); }

private:
    friend class DisposableListPool<T>;
    std::unique_ptr<std::vector<T>> list_;
};

}  // namespace zorv

#include "packages/core/DisposableListPool.h"
