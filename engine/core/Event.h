#pragma once
// A multicast event: handlers are called in subscription order; removal is by the token Add returned.
//
// A subscription may name an owner (an engine object): once the owner is destroyed its handler is never
// called again and the entry is dropped, so an owner need not pair every Add with a Remove to stay safe.
#include <cstdint>
#include <functional>
#include <utility>
#include <vector>

#include "engine/core/Object.h"

namespace engine {

template <class... Args>
class Event {
public:
    using Handler = std::function<void(Args...)>;
    using Token = uint64_t;

    Token Add(Handler h) { return add(std::move(h), {}, false); }
    // The handler lives as long as its owner does.
    Token Add(const Object& owner, Handler h) { return add(std::move(h), &owner, true); }
    void Remove(Token t) {
        for (auto it = handlers_.begin(); it != handlers_.end(); ++it)
            if (it->token == t) { handlers_.erase(it); return; }
    }
    // Handlers added or removed while raising take effect from the next raise; an owner destroyed during the
    // raise silences its handler at once.
    void Raise(Args... args) const {
        auto copy = handlers_;
        bool stale = false;
        for (auto& e : copy) {
            if (e.gone()) { stale = true; continue; }
            if (e.handler) e.handler(args...);
        }
        if (stale) dropGone();
    }
    void Clear() { handlers_.clear(); }
    // Live subscriptions: those whose owner is gone no longer count.
    size_t size() const {
        size_t n = 0;
        for (auto& e : handlers_) n += e.gone() ? 0 : 1;
        return n;
    }
    bool empty() const { return size() == 0; }

private:
    struct Entry {
        Token token;
        Handler handler;
        Ref<const Object> owner;
        bool owned;
        bool gone() const { return owned && !owner; }
    };
    Token add(Handler h, Ref<const Object> owner, bool owned) {
        dropGone();  // an event that is never raised must not grow with dead subscriptions
        Token t = ++next_;
        handlers_.push_back({t, std::move(h), owner, owned});
        return t;
    }
    void dropGone() const {
        std::erase_if(handlers_, [](const Entry& e) { return e.gone(); });
    }

    mutable std::vector<Entry> handlers_;
    Token next_ = 0;
};

}  // namespace engine
