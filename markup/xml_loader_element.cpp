/*
 * Reads the attributes of XML elements into flat records and keeps them per document, so that
 * later loads of the same elements need no parsing. The ElementReadings constructor walks the
 * document several times in the same order, filling one reading per element, a shared property
 * array and a hash table from node to reading. Element then takes an element's reading when find()
 * gives one and scans the attributes itself otherwise, offering callers the same view either way.
 * ListChildren walks siblings by the same choice. Text is held as views into the pugixml document,
 * which therefore has to outlive readings and elements alike.
 */
#include "markup/xml_loader_element.h"

#include <cstddef>
#include <cstring>
#include <new>
#include <typeinfo>

#include "markup/param_collection.h"
#include "markup/xml_loader.h"

namespace xmlLoader {

namespace {
// A comparison the compiler unrolls for the length it knows.
template <size_t N>
bool is(std::string_view key, const char (&word)[N]) {
    // N counts the literal's terminating zero, so "path" has N = 5 and compares 4 bytes; the size
    // test comes first so that memcmp stays within the key.
    return key.size() == N - 1 && std::memcmp(key.data(), word, N - 1) == 0;
}

// Keeps the first attribute of a name, as pugixml's lookup by name would find it.
void keepFirst(AttributeText& slot, std::string_view value) {
    // The test is on presence, not on the text: a first attribute with an empty value still wins
    // over a later one of the same name.
    if (!slot) slot = AttributeText{value, true, holdsMacro(value)};
}

// One pass over the element's attributes: the loader's own are kept in `own`, every other
// one but the macro definitions and the template goes to `add` with its number.
template <class Add>
void readAttributes(pugi::xml_node element, LoaderAttributes& own, Add add) {
    for (pugi::xml_attribute attribute = element.first_attribute(); attribute;
         attribute = attribute.next_attribute()) {
        std::string_view key = attribute.name();
        std::string_view value = attribute.value();
        if (is(key, "macroses") && !own.macroses) {
            // Applied before anything else of the element, never as a property.
            keepFirst(own.macroses, value);
            continue;
        }
        if (is(key, "template")) {
            // Every "template" is ignored as a property; the first one is applied.
            keepFirst(own.templatePath, value);
            continue;
        }
        if (is(key, "path"))
            keepFirst(own.path, value);
        else if (is(key, "name"))
            keepFirst(own.name, value);
        else if (is(key, "type"))
            keepFirst(own.type, value);
        // "path", "name" and "type" are both remembered in `own` and passed on here, in file order
        // with the rest.
        add(PropertyAttribute{strToPropertyType(key), key, value, TypedValue()});
    }
}

// The name of the one macro the value is made of ("##angle##"), when it is one and its name
// holds no '#'; empty otherwise.
std::string_view soleMacro(std::string_view value) {
    // A length above 4 leaves at least one character between the marks, so "####" is refused.
    // "##angle##" has 9 characters and gives the 5 from index 2, "angle"; "##a##b##" would give
    // "a##b", whose '#' shows it is more than one macro.
    if (value.size() <= 4 || value.substr(0, 2) != "##" || value.substr(value.size() - 2) != "##") return {};
    std::string_view name = value.substr(2, value.size() - 4);
    return name.find('#') == std::string_view::npos ? name : std::string_view();
}

// Every element of the document in document order, without recursion: a document may nest
// deeper than the stack would take.
template <class Visit>
void forEachElement(const pugi::xml_document& doc, Visit visit) {
    // Text and comment nodes are stepped over without a visit. After a leaf the walk climbs until
    // some ancestor has a next sibling; climbing past the document node leaves `n` null and ends
    // it.
    pugi::xml_node n = doc.document_element();
    while (n) {
        if (n.type() == pugi::node_element) visit(n);
        if (pugi::xml_node child = n.first_child()) {
            n = child;
            continue;
        }
        while (n && !n.next_sibling()) n = n.parent();
        if (n) n = n.next_sibling();
    }
}
}  // namespace

ElementReadings::ElementReadings(const pugi::xml_document& doc, size_t maxElements)
    : tableGeneration_(propertyTableGeneration()) {
    size_t elements = 0;
    forEachElement(doc, [&](pugi::xml_node) { ++elements; });
    // Leaving here keeps both `readings_` and `slots_` empty, which find() answers with null, so
    // each element is read on its own.
    if (elements > maxElements) return;
    readings_.reserve(elements);
    forEachElement(doc, [&](pugi::xml_node element) {
        Reading reading;
        // An index rather than a pointer, because `properties_` may still move while it grows.
        reading.first = uint32_t(properties_.size());
        readAttributes(element, reading.attributes, [&](const PropertyAttribute& p) {
            properties_.push_back(p);
            TypedValue& typed = properties_.back().typed;
            typed = readKeptValue(p.number, p.value);
            std::string_view name = soleMacro(p.value);
            if (typed.kind == TypedValue::kExpanded && !name.empty())
                typed.macro = &macros_.emplace_back(std::string(name));
        });
        reading.count = uint32_t(properties_.size()) - reading.first;
        // Stops at the first element child; text and comments don't count. firstChild() relies on
        // this flag, since the next reading in document order is a child only when one exists.
        for (pugi::xml_node child = element.first_child(); child && !reading.childElements;
             child = child.next_sibling())
            reading.childElements = child.type() == pugi::node_element;
        if (reading.attributes.macroses && !reading.attributes.macroses.macro) {
            for (const auto& [name, text] : ParamCollection(reading.attributes.macroses.text))
                reading.definitions.emplace_back(macros::Handle(name), text);
            reading.definitionsRead = true;
        }
        readings_.push_back(std::move(reading));
    });
    // A power of two, so that slotOf can mask instead of divide, and at least twice the number of
    // elements, so that probing always meets a free slot. For 20 elements it goes 16, 32, 64.
    size_t capacity = 16;
    while (capacity < readings_.size() * 2) capacity *= 2;
    slots_.assign(capacity, {nullptr, 0});
    uint32_t index = 0;
    // The same walk as the one that filled `readings_`, so `index` meets each element at its own
    // reading.
    forEachElement(doc, [&](pugi::xml_node element) {
        const void* key = element.internal_object();
        readings_[index].node = element;
        readings_[index].isNode = std::strcmp(element.name(), "node") == 0;
        slots_[slotOf(key)] = {key, index++};
    });
    // A separate pass, because a next sibling comes later in document order and its slot is filled
    // only once the previous pass is over.
    index = 0;
    forEachElement(doc, [&](pugi::xml_node element) {
        pugi::xml_node next = element.next_sibling();
        while (next && next.type() != pugi::node_element) next = next.next_sibling();
        if (next) readings_[index].nextSibling = slots_[slotOf(next.internal_object())].second;
        ++index;
    });
}

size_t ElementReadings::slotOf(const void* key) const {
    // Nodes are aligned: the low bits say nothing.
    size_t mask = slots_.size() - 1;
    // The multiplication spreads the address over the high bits and the shift brings those down to
    // where the mask picks. Collisions move on to the next slot, wrapping at the end. The result
    // is the key's slot or the free one where it belongs, which serves inserting and finding
    // alike.
    uint64_t bits = uint64_t(reinterpret_cast<uintptr_t>(key)) >> 4;
    size_t i = size_t((bits * 0x9E3779B97F4A7C15ull) >> 32) & mask;
    while (slots_[i].first && slots_[i].first != key) i = (i + 1) & mask;
    return i;
}

const ElementReadings::Reading* ElementReadings::find(pugi::xml_node element) const {
    // The empty check must come before slotOf, whose mask would wrap round with no slots and index
    // nothing.
    if (slots_.empty() || tableGeneration_ != propertyTableGeneration() || !element) return nullptr;
    const auto& slot = slots_[slotOf(element.internal_object())];
    return slot.first ? &readings_[slot.second] : nullptr;
}

ListChildren::ListChildren(pugi::xml_node list, const ElementReadings* readings) {
    const ElementReadings::Reading* reading = readings ? readings->find(list) : nullptr;
    if (!reading) {
        node_ = list.first_child();
        return;
    }
    // Set even when the list has no child elements: `node_` then stays empty and the walk is over
    // before it starts.
    readings_ = readings;
    reading_ = readings->firstChild(reading);
    if (reading_) node_ = reading_->node;
}

bool ListChildren::isNode() const {
    if (reading_) return reading_->isNode;
    return std::strcmp(node_.name(), "node") == 0;
}

// Call only while the walk still has a child: with readings in use, `reading_` is dereferenced to
// find the sibling.
void ListChildren::next() {
    if (!readings_) {
        node_ = node_.next_sibling();
        return;
    }
    reading_ = readings_->nextSibling(reading_);
    node_ = reading_ ? reading_->node : pugi::xml_node();
}

Element::Element(pugi::xml_node element, const ElementReadings* readings) : node(element) {
    if (const ElementReadings::Reading* reading = readings ? readings->find(element) : nullptr)
        take(*readings, *reading);
    else
        read();
}

Element::Element(pugi::xml_node element, const ElementReadings* readings,
                 const ElementReadings::Reading* reading)
    : node(element) {
    if (readings && reading)
        take(*readings, *reading);
    else
        read();
}

// Copies pointers only, so the readings must outlive this element.
void Element::take(const ElementReadings& readings, const ElementReadings::Reading& reading) {
    this->reading = &reading;
    attributes = &reading.attributes;
    mayHaveChildren = reading.childElements;
    if (reading.definitionsRead) definitions = &reading.definitions;
    properties_ = readings.properties() + reading.first;
    count_ = reading.count;
}

void Element::read() {
    // The union leaves its storage unconstructed, hence the placement new; LoaderAttributes holds
    // only views and flags, so no destructor call is needed.
    LoaderAttributes* own = new (&own_.value) LoaderAttributes();
    attributes = own;
    readAttributes(node, *own, [&](const PropertyAttribute& property) {
        if (count_ < kInline) {
            new (&inline_.items[count_++]) PropertyAttribute(property);
            return;
        }
        // The thirteenth attribute moves the twelve inline ones into the vector, keeping all of
        // them contiguous and in order for begin() and end().
        if (count_ == kInline) more_.assign(inline_.items, inline_.items + kInline);
        more_.push_back(property);
        ++count_;
    });
    // Set only after the scan, since the vector may reallocate with each attribute added.
    properties_ = count_ <= kInline ? inline_.items : more_.data();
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
    // The dynamic class of the object, not eng::Node: the offset to NodeExt is fixed only for one
    // most-derived class.
    const std::type_info* type = &typeid(*node);
    for (const Known& k : known)
        if (k.type == type)
            return k.ext ? reinterpret_cast<NodeExt*>(reinterpret_cast<char*>(node) + k.offset) : nullptr;
    NodeExt* ext = dynamic_cast<NodeExt*>(node);
    // Classes without a NodeExt are remembered too, sparing them the failed cast next time. Slots
    // are reused in turn, so a ninth class replaces the first.
    known[next++ % known.size()] = {type, ext != nullptr,
                                    ext ? reinterpret_cast<char*>(ext) - reinterpret_cast<char*>(node) : 0};
    return ext;
}

}  // namespace xmlLoader
