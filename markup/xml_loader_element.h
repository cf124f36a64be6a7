#pragma once
// How the node loader reads one element: its attributes once, and what of it was applied.
#include <array>
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

#include <pugixml.hpp>

#include "engine/node.h"
#include "markup/node_ext.h"

namespace xmlLoader {

// An element on its way through the loader. Documents are shared by every load of their
// file and never changed, so what was applied of an element is kept here: its macro
// definitions and its template are each applied once, by whichever step comes first.
class Element {
public:
    // An attribute applied as a property, its number resolved once.
    struct Property {
        int number;
        std::string_view name;
        const char* value;
    };

    explicit Element(pugi::xml_node element);

    // Every attribute except the macro definitions and the template, in the file's order.
    const Property* begin() const { return count_ <= kInline ? inline_.data() : more_.data(); }
    const Property* end() const { return begin() + count_; }

    pugi::xml_node node;
    // The loader's own attributes; the first of each name counts, as pugixml finds it.
    pugi::xml_attribute macroses, templatePath, path, name, type;
    bool macrosApplied = false;
    bool templateTaken = false;

private:
    void add(const Property& property);

    // Most elements carry a handful of attributes.
    static constexpr size_t kInline = 12;
    std::array<Property, kInline> inline_;
    std::vector<Property> more_;
    size_t count_ = 0;
};

// Whether the text holds a "##" that the macro expander would act on. Most values hold
// none and are applied as they stand.
inline bool holdsMacro(std::string_view text) {
    for (size_t i = 1; i < text.size(); ++i)
        if (text[i] == '#' && text[i - 1] == '#') return true;
    return false;
}

// The node's NodeExt, or null. A cross cast that fails walks the node's whole class
// hierarchy, and the loader asks once per element, so the answer is kept per class (it is
// the same for every object of one most-derived class).
NodeExt* nodeExtOf(eng::Node* node);

// Applies one resolved attribute: the macros in its value expanded, offered to the node's
// NodeExt by number, the property table, then to the NodeExt by name. False when nobody
// handled it.
bool setPropertyOn(eng::Node* node, NodeExt* ext, int number, std::string_view name,
                   std::string_view rawValue);

}  // namespace xmlLoader
