/*
 * Loads the product file into a map by name and answers lookups from it.
 */
#include "services/shop_products.h"

#include "engine/xml_file.h"
#include "markup/log.h"
#include "markup/values.h"

void ShopProducts::onCreate() {
    pugi::xml_document doc;
    if (!eng::readXmlFile(doc, kFile)) {
        log_once("%s: cannot be read; the shop has no products", kFile);
        return;
    }
    // With no element under the root the loop does not run. An entry without a name is skipped,
    // and a repeated name replaces the earlier product.
    for (pugi::xml_node child : doc.document_element().first_child().children()) {
        ShopProduct product;
        product.name = child.attribute("name").as_string();
        product.price = child.attribute("price").as_string();
        product.value = strTo<int>(child.attribute("value").as_string("0"));
        product.consumable = strTo<bool>(child.attribute("consumable").as_string("yes"));
        if (product.name.empty()) continue;
        products_[product.name] = product;
    }
}

const ShopProduct* ShopProducts::find(const std::string& name) const {
    auto it = products_.find(name);
    return it == products_.end() ? nullptr : &it->second;
}

int ShopProducts::value(const std::string& name) const {
    // An unknown name and a product worth 0 look the same here; find tells them apart.
    const ShopProduct* product = find(name);
    return product ? product->value : 0;
}
