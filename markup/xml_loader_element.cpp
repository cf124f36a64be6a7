#include "markup/xml_loader_element.h"

#include <cstddef>
#include <cstring>
#include <typeinfo>

#include "markup/xml_loader.h"

namespace xmlLoader {

namespace {
// A comparison the compiler unrolls for the length it knows.
template <size_t N>
bool is(std::string_view key, const char (&word)[N]) {
    return key.size() == N - 1 && std::memcmp(key.data(), word, N - 1) == 0;
}

// Keeps the first attribute of a name, as pugixml's lookup by name would find it.
void keepFirst(pugi::xml_attribute& slot, pugi::xml_attribute attribute) {
    if (!slot) slot = attribute;
}
}  // namespace

Element::Element(pugi::xml_node element) : node(element) {
    for (pugi::xml_attribute attribute = element.first_attribute(); attribute;
         attribute = attribute.next_attribute()) {
        std::string_view key = attribute.name();
        if (is(key, "macroses") && !macroses) {
            // Applied before anything else of the element, never as a property.
            macroses = attribute;
            continue;
        }
        if (is(key, "template")) {
            // Every "template" is ignored as a property; the first one is applied.
            keepFirst(templatePath, attribute);
            continue;
        }
        if (is(key, "path"))
            keepFirst(path, attribute);
        else if (is(key, "name"))
            keepFirst(name, attribute);
        else if (is(key, "type"))
            keepFirst(type, attribute);
        add({strToPropertyType(key), key, attribute.value()});
    }
}

NodeExt* nodeExtOf(eng::Node* node) {
    if (!node) return nullptr;
    struct Known {
        const std::type_info* type = nullptr;
        bool ext = false;
        std::ptrdiff_t offset = 0;  // from the node to its NodeExt
    };
    // A screen holds few node classes; the oldest answer gives way to a new one.
    static std::array<Known, 8> known;
    static size_t next = 0;
    const std::type_info* type = &typeid(*node);
    for (const Known& k : known)
        if (k.type == type)
            return k.ext ? reinterpret_cast<NodeExt*>(reinterpret_cast<char*>(node) + k.offset) : nullptr;
    NodeExt* ext = dynamic_cast<NodeExt*>(node);
    known[next++ % known.size()] = {type, ext != nullptr,
                                    ext ? reinterpret_cast<char*>(ext) - reinterpret_cast<char*>(node) : 0};
    return ext;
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
