#pragma once
// A multicast event: handlers are called in subscription order; removal is by the token Add returned.
#include <cstdint>
#include <functional>
#include <utility>
#include <vector>

namespace engine {

template <class... Args>
class Event {
public:
    using Handler = std::function<void(Args...)>;
    using Token = uint64_t;

    Token Add(Handler h) {
        Token t = ++next_;
        handlers_.push_back({t, std::move(h)});
        return t;
    }
    void Remove(Token t) {
        for (auto it = handlers_.begin(); it != handlers_.end(); ++it)
            if (it->first == t) { handlers_.erase(it); return; }
    }
    // Handlers added or removed while raising take effect from the next raise.
    void Raise(Args... args) const {
        auto copy = handlers_;
        for (auto& [t, h] : copy)
            if (h) h(args...);
    }
    void Clear() { handlers_.clear(); }
    size_t size() const { return handlers_.size(); }
    bool empty() const { return handlers_.empty(); }

private:
    std::vector<std::pair<Token, Handler>> handlers_;
    Token next_ = 0;
};

}  // namespace engine
