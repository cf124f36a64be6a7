#pragma once
// How the node loader reads one element: its attributes once, and what of it was applied.
#include <array>
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include <pugixml.hpp>

#include "engine/node.h"
#include "markup/node_ext.h"

namespace xmlLoader {

// An attribute applied as a property, its number resolved once.
struct PropertyAttribute {
    int number;
    std::string_view name;
    const char* value;
};

// The loader's own attributes of an element; the first of each name counts, as pugixml
// finds it.
struct LoaderAttributes {
    pugi::xml_attribute macroses, templatePath, path, name, type;
};

// Macro names and their texts, in the order they are defined.
using MacroDefinitions = std::vector<std::pair<std::string, std::string>>;

// What the loader reads of every element of one parsed document, read when the document is
// parsed: a file loaded again and again (a template of every card, a unit spawned each
// second) has each attribute name looked up once. Only as good as the property table it was
// read with: after a property is booked the elements are read afresh.
class ElementReadings {
public:
    // A document of more than `maxElements` elements, more than one load applies, is read
    // per load instead: its readings would cost more memory than they save time.
    ElementReadings(const pugi::xml_document& doc, size_t maxElements);
    ElementReadings(const ElementReadings&) = delete;
    ElementReadings& operator=(const ElementReadings&) = delete;

    struct Reading {
        LoaderAttributes attributes;
        uint32_t first = 0;  // into properties()
        uint32_t count = 0;
        // The macro definitions already parsed, when their text holds no macro of its own
        // (which would be expanded with the macros of the moment).
        bool definitionsRead = false;
        MacroDefinitions definitions;
    };
    // The reading of an element of this document; null for any other element, or when the
    // property table changed since.
    const Reading* find(pugi::xml_node element) const;
    const PropertyAttribute* properties() const { return properties_.data(); }

private:
    size_t slotOf(const void* key) const;

    std::vector<Reading> readings_;
    std::vector<PropertyAttribute> properties_;
    // Open addressing from an element's node to its reading; a null key marks a free slot.
    std::vector<std::pair<const void*, uint32_t>> slots_;
    int tableGeneration_;
};

// An element on its way through the loader. Documents are shared by every load of their
// file and never changed, so what was applied of an element is kept here: its macro
// definitions and its template are each applied once, by whichever step comes first.
class Element : public LoaderAttributes {
public:
    // Reads the element, or takes its reading from `readings` when it is there.
    explicit Element(pugi::xml_node element, const ElementReadings* readings = nullptr);
    Element(const Element&) = delete;
    Element& operator=(const Element&) = delete;

    // Every attribute except the macro definitions and the template, in the file's order.
    const PropertyAttribute* begin() const { return properties_; }
    const PropertyAttribute* end() const { return properties_ + count_; }

    pugi::xml_node node;
    // The parsed "macroses", when the element's reading holds them; null otherwise.
    const MacroDefinitions* definitions = nullptr;
    bool macrosApplied = false;
    bool templateTaken = false;

private:
    // Most elements carry a handful of attributes.
    static constexpr size_t kInline = 12;
    std::array<PropertyAttribute, kInline> inline_;
    std::vector<PropertyAttribute> more_;
    const PropertyAttribute* properties_ = nullptr;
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

// Counts the changes of the property table, so that readings made before one are not used.
int propertyTableGeneration();

// Applies one resolved attribute: the macros in its value expanded, offered to the node's
// NodeExt by number, the property table, then to the NodeExt by name. False when nobody
// handled it.
bool setPropertyOn(eng::Node* node, NodeExt* ext, int number, std::string_view name,
                   std::string_view rawValue);

}  // namespace xmlLoader
