#include "markup/xml_loader_element.h"

#include <cstring>

#include "markup/xml_loader.h"

namespace xmlLoader {

namespace {
// Keeps the first attribute of a name, as pugixml's lookup by name would find it.
void keepFirst(pugi::xml_attribute& slot, pugi::xml_attribute attribute) {
    if (!slot) slot = attribute;
}
}  // namespace

Element::Element(pugi::xml_node element) : node(element) {
    for (pugi::xml_attribute attribute = element.first_attribute(); attribute;
         attribute = attribute.next_attribute()) {
        std::string_view key = attribute.name();
        if (key == "macroses" && !macroses) {
            // Applied before anything else of the element, never as a property.
            macroses = attribute;
            continue;
        }
        if (key == "template") {
            // Every "template" is ignored as a property; the first one is applied.
            keepFirst(templatePath, attribute);
            continue;
        }
        if (key == "path")
            keepFirst(path, attribute);
        else if (key == "name")
            keepFirst(name, attribute);
        else if (key == "type")
            keepFirst(type, attribute);
        add({strToPropertyType(key), key, attribute.value()});
    }
}

void Element::add(const Property& property) {
    if (count_ < kInline) {
        inline_[count_++] = property;
        return;
    }
    if (count_ == kInline) more_.assign(inline_.begin(), inline_.end());
    more_.push_back(property);
    ++count_;
}

}  // namespace xmlLoader
