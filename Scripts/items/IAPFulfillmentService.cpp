/*
 * Changes the gem and gold balances on the player record and reports each new value through a
 * per-currency event. Each event holds an immutable handler list behind an atomic shared pointer,
 * so listeners can come and go while a raise walks its own snapshot. A credit or spend that leaves
 * the balance as it was neither saves nor raises.
 */
#include "Scripts/items/IAPFulfillmentService.h"

#include <atomic>
#include <limits>
#include <memory>
#include <utility>
#include <vector>

#include "Scripts/app/GameProgressHandler.h"

int SaturatingAdd(int balance, int amount) {
    int sum = 0;
    if (!__builtin_add_overflow(balance, amount, &sum)) return sum;
    // Overflow needs both operands to have the same sign, so the sign of amount picks the end:
    // 2147483600 + 100 gives 2147483647.
    return amount > 0 ? std::numeric_limits<int>::max() : std::numeric_limits<int>::min();
}

struct IAPFulfillmentService::BalanceEvent::Handlers {
    std::vector<std::pair<Token, BalanceHandler>> list;
};

struct IAPFulfillmentService::BalanceEvent::Impl {
    std::atomic<std::shared_ptr<const Handlers>> current{std::make_shared<const Handlers>()};
    std::atomic<Token> nextToken{1};

    // Replaces the list by edit(copy of it), retrying when another thread swapped first.
    template <class Edit>
    bool Swap(Edit edit) {
        // A published list is never modified, only replaced. A failed exchange reloads seen, and
        // edit then runs again on a fresh copy, so edit must be repeatable. When edit returns
        // false, nothing is published.
        std::shared_ptr<const Handlers> seen = current.load();
        for (;;) {
            auto changed = std::make_shared<Handlers>(*seen);
            if (!edit(*changed)) return false;
            if (current.compare_exchange_weak(seen, std::shared_ptr<const Handlers>(std::move(changed)))) return true;
        }
    }
};

IAPFulfillmentService::BalanceEvent::BalanceEvent() : impl_(std::make_unique<Impl>()) {}
// Defined here because unique_ptr needs the complete Impl to delete it.
IAPFulfillmentService::BalanceEvent::~BalanceEvent() = default;

IAPFulfillmentService::Token IAPFulfillmentService::BalanceEvent::Subscribe(BalanceHandler handler) {
    if (!handler) return 0;
    // Taken outside the swap, so a retry keeps the same token.
    Token token = impl_->nextToken.fetch_add(1);
    impl_->Swap([&](Handlers& h) {
        // Copied, not moved: a retry needs the handler again.
        h.list.emplace_back(token, handler);
        return true;
    });
    return token;
}

bool IAPFulfillmentService::BalanceEvent::Unsubscribe(Token token) {
    return impl_->Swap([&](Handlers& h) {
        for (auto it = h.list.begin(); it != h.list.end(); ++it)
            if (it->first == token) {
                h.list.erase(it);
                return true;
            }
        return false;
    });
}

void IAPFulfillmentService::BalanceEvent::Raise(int newBalance) const {
    std::shared_ptr<const Handlers> now = impl_->current.load();  // kept alive through the calls
    // Handlers may subscribe or unsubscribe from inside the call; this pass still follows the old
    // list, so one removed midway can still be called.
    for (const auto& [token, handler] : now->list) handler(newBalance);
}

int IAPFulfillmentService::BalanceEvent::Count() const { return static_cast<int>(impl_->current.load()->list.size()); }

// The token counter keeps running, so a token from before the clear can't match a later
// subscriber.
void IAPFulfillmentService::BalanceEvent::Clear() { impl_->current.store(std::make_shared<const Handlers>()); }

IAPFulfillmentService::BalanceEvent& IAPFulfillmentService::OnGemBalanceChanged() {
    static BalanceEvent e;
    return e;
}
IAPFulfillmentService::BalanceEvent& IAPFulfillmentService::OnGoldBalanceChanged() {
    static BalanceEvent e;
    return e;
}

void IAPFulfillmentService::CreditGems(int amount) {
    PlayerData* data = GameProgressHandler::playerData();
    if (amount < 1 || !data) return;
    int balance = SaturatingAdd(data->playerGem, amount);
    if (balance == data->playerGem) return;  // already at the top of the range
    // Stored and saved before the raise, so listeners that read the record see the new balance.
    data->playerGem = balance;
    GameProgressHandler::SaveGameProgress();
    OnGemBalanceChanged().Raise(data->playerGem);
}

void IAPFulfillmentService::CreditGold(int amount) {
    PlayerData* data = GameProgressHandler::playerData();
    if (amount < 1 || !data) return;
    int balance = SaturatingAdd(data->playerGold, amount);
    if (balance == data->playerGold) return;  // already at the top of the range
    data->playerGold = balance;
    GameProgressHandler::SaveGameProgress();
    OnGoldBalanceChanged().Raise(data->playerGold);
}

bool IAPFulfillmentService::TryConsumeGems(int amount) {
    // Nothing to pay succeeds even without a record.
    if (amount <= 0) return true;
    PlayerData* data = GameProgressHandler::playerData();
    // Checked before subtracting, so a spend is all or nothing: 30 gems against a price of 50 stay
    // 30.
    if (!data || data->playerGem < amount) return false;
    data->playerGem -= amount;
    GameProgressHandler::SaveGameProgress();
    OnGemBalanceChanged().Raise(data->playerGem);
    return true;
}

void IAPFulfillmentService::ResetStatics() {
    OnGemBalanceChanged().Clear();
    OnGoldBalanceChanged().Clear();
}
