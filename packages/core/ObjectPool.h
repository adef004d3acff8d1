#pragma once
// A stack pool: Get hands out an idle element (the one given back last) or makes a new one, Release takes one
// back. Elements travel as std::unique_ptr, so each has one holder at a time and cannot be given back twice.
#include <functional>
#include <memory>
#include <utility>
#include <vector>

#include "packages/core/LibrarySupport.h"

namespace zorv {

template <class T>
class ObjectPool {
public:
    using Callback = std::function<void(T&)>;
    using CreateFunction = std::function<std::unique_ptr<T>()>;

    // Makes elements with T's parameterless constructor. Either callback may be empty.
    ObjectPool(Callback actionOnGet, Callback actionOnRelease)
        : ObjectPool(DefaultCreate(), std::move(actionOnGet), std::move(actionOnRelease)) {}
    ObjectPool(CreateFunction actionOnCreate, Callback actionOnGet, Callback actionOnRelease)
        : m_ActionOnGet(std::move(actionOnGet)),
          m_ActionOnCreate(std::move(actionOnCreate)),
          m_ActionOnRelease(std::move(actionOnRelease)) {}

    ObjectPool(const ObjectPool&) = delete;
    ObjectPool& operator=(const ObjectPool&) = delete;

    std::unique_ptr<T> Get() {
        std::unique_ptr<T> element;
        if (!m_Stack.empty()) {
            element = std::move(m_Stack.back());
            m_Stack.pop_back();
        } else {
            element = detail::Invoke(m_ActionOnCreate);
            ++countAll_;
        }
        if (m_ActionOnGet && element) m_ActionOnGet(*element);
        return element;
    }

    // A missing element is ignored: pooling it would hand none to a later Get.
    void Release(std::unique_ptr<T> element) {
        if (!element) return;
        if (m_ActionOnRelease) m_ActionOnRelease(*element);
        m_Stack.push_back(std::move(element));
    }

    // Drops the idle elements and forgets the count; elements still handed out and given back later make
    // countActive negative.
    void Clear() {
        m_Stack.clear();
        countAll_ = 0;
    }

    // Elements made since construction or the last Clear.
    int countAll() const { return countAll_; }
    int countActive() const { return countAll_ - countInactive(); }
    int countInactive() const { return static_cast<int>(m_Stack.size()); }

private:
    // One creation function for every pool of this element type.
    static const CreateFunction& DefaultCreate() {
        static const CreateFunction create = [] { return std::make_unique<T>(); };
        return create;
    }

    std::vector<std::unique_ptr<T>> m_Stack;  // idle; the top is the one given back last
    Callback m_ActionOnGet;
    CreateFunction m_ActionOnCreate;
    Callback m_ActionOnRelease;
    int countAll_ = 0;
};

}  // namespace zorv
