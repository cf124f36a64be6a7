#pragma once
// Buying products for money.
//
// `Store` is what a real store must offer: it is asked for a product and answers, later and
// on the main thread, through `StorePurchases::answer` (a receipt of the product and the
// store's transaction id) or `StorePurchases::cancel`. `StorePurchases` decides what a
// receipt is worth: it pays only an answer to the one request in flight for that product,
// with a transaction id of 1 to 64 printable characters never paid before; it pays the
// product's own "value" in gold (figures in the answer are ignored), and a non-consumable
// once per player. Paid ids and owned products are kept in player data and saved together
// with the gold.
#include <memory>
#include <set>
#include <string>

#include "markup/observer.h"
#include "markup/singlton.h"
#include "services/shop_products.h"

// What a store sends back for a purchase. `claimedAmount` is whatever figure the store put
// in its answer; it is never paid: the product's own value is.
struct StoreReceipt {
    std::string product;
    std::string transactionId;
    std::string claimedAmount;
};

class Store {
public:
    virtual ~Store() = default;
    virtual void request(const ShopProduct& product) = 0;
};

class StorePurchases : public Singlton<StorePurchases> {
public:
    enum Outcome {
        kPaid,
        kCancelled,
        kUnknownProduct,
        kNotAsked,        // no request for this product is in flight
        kBadTransaction,  // the id is empty, too long or holds a non-printable character
        kRepeated,        // the id was paid before
        kOwned,           // a non-consumable the player has already
        kNoStore,
    };
    // Told of every answer that settles a request: the product and whether it paid.
    ObServer<StorePurchases, void(const std::string& product, bool paid)> observerPurchase;

    void setStore(std::shared_ptr<Store> store) { store_ = std::move(store); }
    Store* getStore() const { return store_.get(); }

    // Asks the store for the product; an unknown product, one already asked for or a
    // non-consumable already owned asks nothing.
    Outcome buy(const std::string& product);
    Outcome answer(const StoreReceipt& receipt);
    Outcome cancel(const std::string& product);

    bool isInFlight(const std::string& product) const { return inFlight_.count(product) != 0; }
    bool isOwned(const std::string& product) const;
    bool wasPaid(const std::string& transactionId) const;
    static bool isValidTransactionId(const std::string& id);

    static constexpr size_t kMaxTransactionId = 64;
    static constexpr const char* kPaidKey = "store_transactions";
    static constexpr const char* kOwnedKey = "store_owned";

private:
    static bool listHas(const char* key, const std::string& entry);
    static void listAdd(const char* key, const std::string& entry);

    std::shared_ptr<Store> store_;
    std::set<std::string> inFlight_;
};

// The store of desktop and headless runs: it contacts nothing and takes nothing. Asked for
// a product, it pushes its window "ini/store/standin.xml" on the running scene with the
// macros "product" (the product's localised name) and "price" (our price text); its buttons
// "store_buy" and "store_cancel" are the answer. A bought product gets a fresh transaction
// id, counted in player data so that a later run never repeats one.
class StandInStore : public Store {
public:
    void request(const ShopProduct& product) override;
    static std::string nextTransactionId();

    static constexpr const char* kWindowFile = "ini/store/standin.xml";
    static constexpr const char* kWindowName = "standin_store";
};
