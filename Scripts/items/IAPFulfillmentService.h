#pragma once
// Credits gems and gold to the record and spends gems, for the paths that pay through it (store packs, the
// gold panel, bundles, daily rewards). Each change requests a save, then tells the balance's listeners.
#include <cstdint>
#include <functional>
#include <memory>

// balance + amount, held at the ends of the int range instead of wrapping. Every addition to a balance
// goes through it.
int SaturatingAdd(int balance, int amount);

class IAPFulfillmentService {
public:
    using BalanceHandler = std::function<void(int newBalance)>;
    using Token = uint64_t;  // 0 is never handed out

    // A balance event. Subscribing and unsubscribing may happen on any thread: each swaps in a changed copy
    // of the handler list at once, and a raise calls the list that is current when it starts.
    class BalanceEvent {
    public:
        BalanceEvent();
        ~BalanceEvent();
        BalanceEvent(const BalanceEvent&) = delete;
        BalanceEvent& operator=(const BalanceEvent&) = delete;

        Token Subscribe(BalanceHandler handler);
        // False when the token is not (or no longer) subscribed.
        bool Unsubscribe(Token token);
        void Raise(int newBalance) const;
        int Count() const;
        void Clear();

    private:
        struct Handlers;
        struct Impl;
        std::unique_ptr<Impl> impl_;
    };

    static BalanceEvent& OnGemBalanceChanged();
    static BalanceEvent& OnGoldBalanceChanged();

    static void CreditGems(int amount);
    static void CreditGold(int amount);
    static bool TryConsumeGems(int amount);

    // A new runtime is a new app start: nobody listens.
    static void ResetStatics();
};
