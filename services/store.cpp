#include "services/store.h"

#include "board/score_counter.h"
#include "markup/language.h"
#include "markup/log.h"
#include "markup/macros.h"
#include "markup/user_data.h"
#include "markup/values.h"
#include "services/answer_window.h"

namespace {

// Entries of a player-data list are hex-encoded, so no character of an id can clash with
// the separator or the file's own syntax.
std::string hex(const std::string& text) {
    static const char* digits = "0123456789abcdef";
    std::string out;
    out.reserve(text.size() * 2);
    // Unsigned, since a byte above 127 could otherwise give a negative index. As an example, "a,b"
    // becomes "612c62".
    for (unsigned char c : text) {
        out += digits[c >> 4];
        out += digits[c & 15];
    }
    return out;
}

}  // namespace

bool StorePurchases::listHas(const char* key, const std::string& entry) {
    // Commas around both the list and the entry make only whole entries match: "61" is not found
    // in "6162,63".
    const std::string list = "," + UserData::shared().get_string(key) + ",";
    return list.find("," + hex(entry) + ",") != std::string::npos;
}

void StorePurchases::listAdd(const char* key, const std::string& entry) {
    std::string list = UserData::shared().get_string(key);
    UserData::shared().write_string(key, list.empty() ? hex(entry) : list + "," + hex(entry));
}

bool StorePurchases::isOwned(const std::string& product) const {
    return listHas(kOwnedKey, product);
}

bool StorePurchases::wasPaid(const std::string& transactionId) const {
    return listHas(kPaidKey, transactionId);
}

bool StorePurchases::isValidTransactionId(const std::string& id) {
    if (id.empty() || id.size() > kMaxTransactionId) return false;
    // Accepts space to tilde only, so control characters and the bytes of non-ASCII UTF-8 text are
    // refused.
    for (unsigned char c : id)
        if (c < 0x20 || c > 0x7e) return false;
    return true;
}

StorePurchases::Outcome StorePurchases::buy(const std::string& name) {
    const ShopProduct* product = ShopProducts::shared().find(name);
    if (!product) {
        log_once("The store has no product \"%s\"", name);
        return kUnknownProduct;
    }
    if (!product->consumable && isOwned(name)) return kOwned;
    if (!store_) {
        log_once("No store is installed; \"%s\" cannot be bought", name);
        return kNoStore;
    }
    if (isInFlight(name)) return kNotAsked;
    inFlight_.insert(name);
    store_->request(*product);
    return kPaid;
}

StorePurchases::Outcome StorePurchases::cancel(const std::string& name) {
    // A second cancel, or one after a payment, finds nothing to erase and tells the observers
    // nothing.
    if (!inFlight_.erase(name)) return kNotAsked;
    observerPurchase.pushevent(name, false);
    return kCancelled;
}

StorePurchases::Outcome StorePurchases::answer(const StoreReceipt& receipt) {
    const std::string& name = receipt.product;
    const std::string& transactionId = receipt.transactionId;
    const ShopProduct* product = ShopProducts::shared().find(name);
    if (!product) {
        log_once("The store answered for an unknown product \"%s\"; nothing is paid", name);
        return kUnknownProduct;
    }
    if (!isInFlight(name)) {
        log_once("The store answered for \"%s\", which was not asked for; nothing is paid", name);
        return kNotAsked;
    }
    // A malformed or repeated id leaves the request in flight: the store may still send the
    // real answer.
    if (!isValidTransactionId(transactionId)) {
        log_once("The store's transaction id for \"%s\" is malformed; nothing is paid", name);
        return kBadTransaction;
    }
    if (wasPaid(transactionId)) {
        log_once("The store's transaction for \"%s\" was paid before; nothing is paid", name);
        return kRepeated;
    }
    // Removed before the observers are told, so that one of them can ask for the same product
    // again from its callback.
    inFlight_.erase(name);
    if (!product->consumable && isOwned(name)) {
        observerPurchase.pushevent(name, false);
        return kOwned;
    }
    // The id, the ownership and the gold all change before the single save, and the observers hear
    // last, when the new state is in place.
    listAdd(kPaidKey, transactionId);
    if (!product->consumable) listAdd(kOwnedKey, name);
    ScoreCounter::shared().addMoney(ScoreCounter::kGold, product->value, true);
    log_once("Gold +%d, reason \"store.%s\"", product->value, name);
    UserData::shared().save();
    observerPurchase.pushevent(name, true);
    return kPaid;
}

std::string StandInStore::nextTransactionId() {
    // With 4 stored, this writes 5 and returns "standin.5".
    const int serial = UserData::shared().get_int("standin_store_serial") + 1;
    UserData::shared().write("standin_store_serial", serial);
    return "standin." + toStr(serial);
}

void StandInStore::request(const ShopProduct& product) {
    // The macros must be set before the window is created, because its layout is read there; they
    // are erased straight afterwards.
    macros::set("product", Language::shared().string(product.name + "_name"));
    macros::set("price", product.price);
    // The answers run after this call has returned, so they hold their own copy of the name, not
    // the reference to the product.
    const std::string name = product.name;
    // The answers go to the purchases only while they exist (a window may leave at shutdown).
    auto buy = [name] {
        if (StorePurchases* purchases = StorePurchases::current())
            purchases->answer({name, nextTransactionId(), ""});
    };
    auto cancel = [name] {
        if (StorePurchases* purchases = StorePurchases::current()) purchases->cancel(name);
    };
    IntrusivePtr<AnswerWindow> window =
        AnswerWindow::create(kWindowFile, {{"store_buy", buy}, {"store_cancel", cancel}}, "store_cancel");
    macros::erase("product");
    macros::erase("price");
    if (window) window->setName(kWindowName);
    if (!pushOnRunningScene(window.get())) {
        log_once("%s: the stand-in store's window cannot be shown; \"%s\" is not bought", kWindowFile, name);
        // No button will ever reply, so the request is settled here; left in flight, it would make
        // buy refuse this product from then on.
        StorePurchases::shared().cancel(name);
    }
}
