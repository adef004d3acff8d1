#include "engine/sdk/Purchasing.h"

#include <cstdlib>

#include "engine/core/Log.h"
#include "engine/core/Reflection.h"
#include "engine/sdk/ServicesSettings.h"

namespace engine {
namespace {
// The replacement installed in this run, if any (see RunState).
struct InstalledPurchasing {
    IPurchasing* sdk = nullptr;
};
IPurchasing*& Installed() { return RunState<InstalledPurchasing>().sdk; }
}

std::string PurchaseFailureReasonName(PurchaseFailureReason r) {
    switch (r) {
        case PurchaseFailureReason::PurchasingUnavailable: return "PurchasingUnavailable";
        case PurchaseFailureReason::ExistingPurchasePending: return "ExistingPurchasePending";
        case PurchaseFailureReason::ProductUnavailable: return "ProductUnavailable";
        case PurchaseFailureReason::SignatureInvalid: return "SignatureInvalid";
        case PurchaseFailureReason::UserCancelled: return "UserCancelled";
        case PurchaseFailureReason::PaymentDeclined: return "PaymentDeclined";
        case PurchaseFailureReason::DuplicateTransaction: return "DuplicateTransaction";
        case PurchaseFailureReason::Unknown: return "Unknown";
    }
    return "Unknown";
}

bool PurchaseStandIn::available() { return CurrentServiceSettings().purchases.available; }

// Creates a product from the settings on the first request and returns the same object afterwards,
// so a later price change in the settings does not reach a product already created. When two
// entries share an id, the first one listed is used.
StoreProduct* PurchaseStandIn::product(const std::string& id) {
    for (auto& p : products_)
        if (p->id == id) return p.get();
    for (const ProductSettings& s : CurrentServiceSettings().purchases.products) {
        if (s.id != id) continue;
        auto p = std::make_unique<StoreProduct>();
        p->setName(id);
        p->id = id;
        p->localizedPriceString = s.price;
        p->localizedPriceDecimal = s.priceDecimal;
        // A text that does not start with a number gives 0, since no end pointer is passed to
        // detect it.
        p->localizedPrice = std::strtod(s.priceDecimal.c_str(), nullptr);
        p->isoCurrencyCode = s.currency;
        p->localizedTitle = s.title;
        p->localizedDescription = s.description;
        // The list holds unique_ptrs, so growing it moves the pointers but not the products, and
        // pointers given out stay valid.
        products_.push_back(std::move(p));
        return products_.back().get();
    }
    return nullptr;
}

void PurchaseStandIn::FetchProduct(const std::string& id, std::function<void(StoreProduct*)> fetched,
                                   std::function<void(const std::string&)> failed) {
    calls.push_back(services::CallText("FetchProduct", {id}));
    float delay = CurrentServiceSettings().purchases.delay;
    if (!available()) {
        services::Deliver(delay, [failed] { if (failed) failed("PurchasingUnavailable"); });
        return;
    }
    Ref<StoreProduct> p = product(id);
    services::Deliver(delay, [p, fetched, failed] {
        if (StoreProduct* prod = p.get()) {
            if (fetched) fetched(prod);
        } else if (failed) {
            failed("ProductUnavailable");
        }
    });
}

void PurchaseStandIn::Purchase(const std::string& id, std::function<void(StoreOrder*)> complete,
                               std::function<void(const std::string&, PurchaseFailureReason)> failed) {
    const PurchaseSettings& s = CurrentServiceSettings().purchases;
    calls.push_back(services::CallText("Purchase", {id}));
    // Captures by reference because it is only called before Purchase returns; the delivered
    // callback copies failed, id and r, which it needs later.
    auto fail = [&](PurchaseFailureReason r) {
        services::Deliver(s.delay, [failed, id, r] { if (failed) failed(id, r); });
    };
    // The checks run in this order, so an unavailable store or an unlisted product is reported
    // even when the configured result is "cancelled".
    if (!available()) return fail(PurchaseFailureReason::PurchasingUnavailable);
    StoreProduct* p = product(id);
    if (!p) return fail(PurchaseFailureReason::ProductUnavailable);
    if (s.result == "cancelled") return fail(PurchaseFailureReason::UserCancelled);
    if (s.result == "failure") return fail(PurchaseFailureReason::PaymentDeclined);
    auto order = std::make_unique<StoreOrder>();
    order->productId = id;
    order->transactionId = "standin-" + std::to_string(nextOrder_++);
    order->setName(order->transactionId);
    order->product = p;
    // Taken before the move below, which leaves order null.
    Ref<StoreOrder> o = order.get();
    orders_.push_back(std::move(order));
    // With redeliver set, one order is completed twice: completedOrders gets the product id two
    // times, and complete sees the same transactionId, say "standin-1", both times.
    int deliveries = s.redeliver ? 2 : 1;
    for (int i = 0; i < deliveries; ++i)
        services::Deliver(s.delay, [this, o, complete] {
            if (StoreOrder* ord = o.get()) {
                completedOrders.push_back(ord->productId);
                if (complete) complete(ord);
            }
        });
}

IPurchasing& Purchasing() { return Installed() ? *Installed() : PurchasingFake(); }
PurchaseStandIn& PurchasingFake() { return Runtime::current().system<PurchaseStandIn>(); }
void InstallPurchasing(IPurchasing* purchasing) { Installed() = purchasing; }

// ---------------- the button ----------------
void PurchaseBinding::Describe(TypeTable<PurchaseBinding>& t) {
    t.Field("target", &PurchaseBinding::target).Field("method", &PurchaseBinding::method);
}

void PurchaseButton::Describe(TypeTable<PurchaseButton>& t) {
    t.Field("productId", &PurchaseButton::productId)
        .Field("onProductFetched", &PurchaseButton::onProductFetched)
        .Field("onPurchaseComplete", &PurchaseButton::onPurchaseComplete)
        .Field("onPurchaseFailed", &PurchaseButton::onPurchaseFailed)
        .Message("Purchase", &PurchaseButton::Purchase);
}

// An exception derived from std::exception is logged and the loop goes on, so one failing handler
// does not keep the other bindings from running.
void PurchaseButton::call(const std::vector<PurchaseBinding>& list, const MessageArg& arg) {
    for (const auto& b : list) {
        SceneObject* o = b.target.get();
        if (!o) {
            Log::Warning("PurchaseButton '" + name() + "': a binding of '" + b.method + "' has no target");
            continue;
        }
        try {
            o->SendMessage(b.method, arg);
        } catch (const std::exception& e) {
            Log::Exception(e.what(), "Exception", this);
        }
    }
}

void PurchaseButton::Start() {
    // The answer can come when the button is already gone, so the callbacks hold a Ref and look it
    // up instead of capturing this.
    Ref<PurchaseButton> self(this);
    Purchasing().FetchProduct(
        productId,
        [self](StoreProduct* p) {
            if (PurchaseButton* b = self.get()) {
                // Set before the event and the bindings, so their handlers can already use
                // product().
                b->product_ = p;
                b->productFetched.Raise(p);
                // Checked again because a productFetched handler may have destroyed the button,
                // and b would then dangle.
                if (self) b->call(b->onProductFetched, Ref<Object>(p));
            }
        },
        [self](const std::string& reason) {
            if (PurchaseButton* b = self.get())
                Log::Warning("PurchaseButton '" + b->name() + "': product '" + b->productId + "' not fetched: " + reason);
        });
}

void PurchaseButton::Purchase() {
    Ref<PurchaseButton> self(this);
    Purchasing().Purchase(
        productId,
        [self](StoreOrder* o) {
            if (PurchaseButton* b = self.get()) {
                b->purchaseComplete.Raise(o);
                if (self) b->call(b->onPurchaseComplete, Ref<Object>(o));
            }
        },
        [self](const std::string& id, PurchaseFailureReason r) {
            if (PurchaseButton* b = self.get()) {
                b->purchaseFailed.Raise(id, r);
                // Bindings get only the product id; the reason goes to purchaseFailed alone.
                if (self) b->call(b->onPurchaseFailed, id);
            }
        });
}

}  // namespace engine
