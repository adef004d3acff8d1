#pragma once
// In-app purchases: store products with localized prices, the purchase flow with its callbacks, the
// purchase-button component that scenes bind to the game's handlers, and the stand-in ("purchases" in
// ServicesSettings.h). Without settings the store is unavailable: nothing is fetched, every purchase fails.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/loop/Runtime.h"

namespace engine {

class StoreProduct : public Object {
public:
    std::string id;
    std::string localizedPriceString;   // "4,99 €", "$1.99", "1.234 Ft", "¥600"
    std::string localizedPriceDecimal;  // "4.99": the exact decimal value
    double localizedPrice = 0;          // the same as a number
    std::string isoCurrencyCode;
    std::string localizedTitle;
    std::string localizedDescription;
};

class StoreOrder : public Object {
public:
    std::string productId;
    std::string transactionId;
    Ref<StoreProduct> product;
};

enum class PurchaseFailureReason {
    PurchasingUnavailable,
    ExistingPurchasePending,
    ProductUnavailable,
    SignatureInvalid,
    UserCancelled,
    PaymentDeclined,
    DuplicateTransaction,
    Unknown
};
std::string PurchaseFailureReasonName(PurchaseFailureReason r);

class IPurchasing {
public:
    virtual ~IPurchasing() = default;
    virtual bool available() = 0;
    virtual void FetchProduct(const std::string& id, std::function<void(StoreProduct*)> fetched,
                              std::function<void(const std::string& reason)> failed) = 0;
    // complete may run more than once for one order (the store redelivers unfinished ones).
    virtual void Purchase(const std::string& id, std::function<void(StoreOrder*)> complete,
                          std::function<void(const std::string& id, PurchaseFailureReason reason)> failed) = 0;
};

class PurchaseStandIn : public IPurchasing, public RuntimeSystem {
public:
    bool available() override;
    void FetchProduct(const std::string& id, std::function<void(StoreProduct*)> fetched,
                      std::function<void(const std::string& reason)> failed) override;
    void Purchase(const std::string& id, std::function<void(StoreOrder*)> complete,
                  std::function<void(const std::string& id, PurchaseFailureReason reason)> failed) override;

    StoreProduct* product(const std::string& id);  // none when the settings do not list it
    std::vector<std::string> calls;
    std::vector<std::string> completedOrders;  // product ids, once per delivery

private:
    std::vector<std::unique_ptr<StoreProduct>> products_;
    std::vector<std::unique_ptr<StoreOrder>> orders_;
    int nextOrder_ = 1;
};

IPurchasing& Purchasing();
PurchaseStandIn& PurchasingFake();
void InstallPurchasing(IPurchasing* purchasing);

// A scene binding: call `method` on the target object's components with the event's object.
struct PurchaseBinding {
    Ref<SceneObject> target;
    std::string method;
    static void Describe(TypeTable<PurchaseBinding>& t);
};

// The store button of one product: fetches it on its first frame and calls its bindings with the product,
// the completed order, or the failed product id.
class PurchaseButton : public Behaviour {
public:
    static constexpr const char* TypeName = "PurchaseButton";

    std::string productId;
    std::vector<PurchaseBinding> onProductFetched;
    std::vector<PurchaseBinding> onPurchaseComplete;
    std::vector<PurchaseBinding> onPurchaseFailed;

    static void Describe(TypeTable<PurchaseButton>& t);

    void Start() override;
    // Starts the purchase (bound to the pack's button in content).
    void Purchase();
    StoreProduct* product() const { return product_.get(); }

    Event<StoreProduct*> productFetched;
    Event<StoreOrder*> purchaseComplete;
    Event<const std::string&, PurchaseFailureReason> purchaseFailed;

private:
    void call(const std::vector<PurchaseBinding>& list, const MessageArg& arg);
    Ref<StoreProduct> product_;
};

}  // namespace engine
