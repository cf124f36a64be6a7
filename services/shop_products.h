#pragma once
// The shop's products, read once from "ini/shop/default_params.xml": the children of the
// root's first element, each with "name", "price" (our own text, shown as it is), "value"
// (an amount, 0 when missing) and "consumable" (true when missing).
//
// The free amounts a rewarded video pays ("free_gold", "free_fuel", ...), the shop gifts
// ("gift_gold", ...) and the packs a store sells all live here. A missing file leaves the
// list empty and says so once.
#include <map>
#include <string>

#include "markup/singlton.h"

struct ShopProduct {
    std::string name;
    std::string price;
    int value = 0;
    bool consumable = true;
};

class ShopProducts : public Singlton<ShopProducts> {
public:
    // Null for a name the file does not have.
    const ShopProduct* find(const std::string& name) const;
    // The product's value, 0 when unknown.
    int value(const std::string& name) const;
    const std::map<std::string, ShopProduct>& all() const { return products_; }

    static constexpr const char* kFile = "ini/shop/default_params.xml";

protected:
    void onCreate() override;

private:
    std::map<std::string, ShopProduct> products_;
};
