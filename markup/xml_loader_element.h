#pragma once
// How the node loader reads one element: its attributes once, and what of it was applied.
#include <array>
#include <cstdint>
#include <cstring>
#include <deque>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include <pugixml.hpp>

#include "engine/node.h"
#include "markup/factory.h"
#include "markup/macros.h"
#include "markup/node_ext.h"

namespace xmlLoader {

// The value of a property every node has, as its setter takes it: read from the text once
// when the document's elements are read, so a file loaded again and again is not parsed
// again. `kNone` for a property that is not such a number or whose text holds a macro.
// Left uninitialised by default (an element keeps a dozen attributes inline); `TypedValue()`
// is `kNone`. Besides the numbers, a reading may say that a plain node takes the value as its name
// (`kName`), that it ignores it (`kIgnored`: "type", "path", "template"), or that the value
// holds a macro and is such a number once expanded (`kExpanded`).
struct TypedValue {
    enum Kind : uint8_t { kNone, kNumber, kPair, kInteger, kFlag, kRgb, kName, kIgnored, kExpanded };
    Kind kind;
    bool flag;
    uint8_t r, g, b;
    int integer;
    float x, y;
    // For `kExpanded`, when the value is one macro and nothing else ("##angle##"): that
    // macro, whose text is then the value.
    const macros::Handle* macro;
};

// An attribute applied as a property, its number resolved once.
struct PropertyAttribute {
    int number;
    std::string_view name;
    std::string_view value;
    TypedValue typed;
};

// The text of one of the loader's own attributes, with whether the element has it at all
// and whether the text holds a macro.
struct AttributeText {
    std::string_view text;
    bool present = false;
    bool macro = false;

    explicit operator bool() const { return present; }
};

// The loader's own attributes of an element; the first of each name counts, as pugixml
// finds it.
struct LoaderAttributes {
    AttributeText macroses, templatePath, path, name, type;
};

struct ParsedFile;

// Counts the changes of the property table, so that readings made before one are not used.
int propertyTableGeneration();

// Macro names and their texts, in the order they are defined.
using MacroDefinitions = std::vector<std::pair<macros::Handle, std::string>>;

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
        pugi::xml_node node;
        // The reading of the element's next sibling element, or kNone.
        uint32_t nextSibling = kNone;
        bool isNode = false;  // named "node", as the elements of a list of nodes are
        LoaderAttributes attributes;
        uint32_t first = 0;  // into properties()
        uint32_t count = 0;
        bool childElements = false;  // whether the element has any
        // The macro definitions already parsed, when their text holds no macro of its own
        // (which would be expanded with the macros of the moment).
        bool definitionsRead = false;
        MacroDefinitions definitions;
        // The factory's builder of the element's own "type", found on its first build and
        // kept while no type is booked or unbooked.
        mutable eng::RefPtr<IObject> builder;
        mutable unsigned builderGeneration = 0;
        // The loader's cache entry of the element's template (a plain relative path), kept
        // while the file cache and the file service's paths stay as they were.
        mutable const std::shared_ptr<const ParsedFile>* templateFile = nullptr;
        mutable unsigned templateGeneration = 0;
    };
    static constexpr uint32_t kNone = UINT32_MAX;

    // The reading of an element of this document; null for any other element, or when the
    // property table changed since.
    const Reading* find(pugi::xml_node element) const;
    // The same, tried first on `guess` (a neighbour's reading tells where the element's
    // reading likely is), so that walking a list of elements needs no lookup.
    const Reading* find(pugi::xml_node element, const Reading* guess) const {
        if (guess && guess->node == element && current()) return guess;
        return find(element);
    }
    // Whether the readings were made with the property table as it is.
    bool current() const { return tableGeneration_ == propertyTableGeneration(); }
    // The readings of the first child element and of the next sibling element of a reading's
    // element; null when there is none. The document's shape never changes, so these hold
    // even when the readings are no longer current.
    const Reading* firstChild(const Reading* reading) const {
        return reading->childElements ? reading + 1 : nullptr;  // in document order
    }
    const Reading* nextSibling(const Reading* reading) const {
        return reading->nextSibling != kNone ? &readings_[reading->nextSibling] : nullptr;
    }
    // The reading of the document's root element.
    const Reading* root() const { return readings_.empty() ? nullptr : &readings_.front(); }
    const PropertyAttribute* properties() const { return properties_.data(); }

private:
    size_t slotOf(const void* key) const;

    std::vector<Reading> readings_;
    std::vector<PropertyAttribute> properties_;
    // The macros of the values that are one macro name each; a deque keeps their places.
    std::deque<macros::Handle> macros_;
    // Open addressing from an element's node to its reading; a null key marks a free slot.
    std::vector<std::pair<const void*, uint32_t>> slots_;
    int tableGeneration_;
};

// The children of a list element in order, with their readings: walked through the
// readings, without a look at the document, when the list has one; through the document
// otherwise (every child, as pugixml gives them).
class ListChildren {
public:
    ListChildren(pugi::xml_node list, const ElementReadings* readings);

    explicit operator bool() const { return bool(node_); }
    pugi::xml_node node() const { return node_; }
    // Whether the child is named "node".
    bool isNode() const;
    // Its reading, while it is current; null otherwise.
    const ElementReadings::Reading* reading() const {
        return reading_ && readings_->current() ? reading_ : nullptr;
    }
    void next();

private:
    const ElementReadings* readings_ = nullptr;
    const ElementReadings::Reading* reading_ = nullptr;
    pugi::xml_node node_;
};

// An element on its way through the loader. Documents are shared by every load of their
// file and never changed, so what was applied of an element is kept here: its macro
// definitions and its template are each applied once, by whichever step comes first.
class Element {
public:
    // Reads the element, or takes its reading from `readings` when it is there.
    explicit Element(pugi::xml_node element, const ElementReadings* readings = nullptr);
    // Takes the reading found already (one of `readings`), or reads the element when null.
    Element(pugi::xml_node element, const ElementReadings* readings, const ElementReadings::Reading* reading);
    Element(const Element&) = delete;
    Element& operator=(const Element&) = delete;

    // Every attribute except the macro definitions and the template, in the file's order.
    const PropertyAttribute* begin() const { return properties_; }
    const PropertyAttribute* end() const { return properties_ + count_; }

    pugi::xml_node node;
    // Its reading's, or its own read now.
    const LoaderAttributes* attributes;
    // What was read of the element with its document; null when it was read now.
    const ElementReadings::Reading* reading = nullptr;
    // The parsed "macroses", when the element's reading holds them; null otherwise.
    const MacroDefinitions* definitions = nullptr;
    bool macrosApplied = false;
    bool templateTaken = false;
    // False when the element is known to have no child elements.
    bool mayHaveChildren = true;

private:
    void read();
    void take(const ElementReadings& readings, const ElementReadings::Reading& reading);

    // Most elements carry a handful of attributes; the room for them is left unset, since
    // an element read with its document never uses it.
    static constexpr size_t kInline = 12;
    union Inline {
        Inline() {}
        PropertyAttribute items[kInline];
    } inline_;
    union Own {
        Own() {}
        LoaderAttributes value;
    } own_;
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

// The value of a property every node has read from its text (which holds no macro);
// `kNone` for any other property.
TypedValue readNodeValue(int number, std::string_view text);
// What a reading keeps of an attribute's value for a plain node: its number, its name,
// nothing, or that it is a number once its macros are expanded; `kNone` when the value
// goes through text each time.
TypedValue readKeptValue(int number, std::string_view text);

// Applies one resolved attribute: the macros in its value expanded, offered to the node's
// NodeExt by number, the property table, then to the NodeExt by name. False when nobody
// handled it.
bool setPropertyOn(eng::Node* node, NodeExt* ext, int number, std::string_view name,
                   std::string_view rawValue);
// The same for an attribute of an element, whose value may have been read already.
bool setPropertyOn(eng::Node* node, NodeExt* ext, const PropertyAttribute& property);
// The same for each attribute of a range, in order.
void setPropertiesOn(eng::Node* node, NodeExt* ext, const PropertyAttribute* first,
                     const PropertyAttribute* last);

}  // namespace xmlLoader
