#include "markup/xml_loader.h"

#include <deque>
#include <memory>
#include <optional>
#include <unordered_map>
#include <vector>

#include "engine/file_service.h"
#include "engine/xml_file.h"
#include "markup/factory.h"
#include "markup/log.h"
#include "markup/macros.h"
#include "markup/node_path.h"
#include "markup/param_collection.h"
#include "markup/xml_loader_element.h"
#include "markup/xml_loader_sibling_names.h"

namespace xmlLoader {

namespace {

struct Directory {
    NodeExt* ext;
    // Keeps the screen alive while it is on the stack.
    IntrusivePtr<eng::Node> node;
};

std::deque<Directory>& directories() {
    static std::deque<Directory> stack;
    return stack;
}

// Changes when the file cache is dropped or the file service may resolve a name to another
// file: what was found in the cache for a name stays valid while it stays the same.
struct FileGeneration {
    unsigned value = 1;
    std::string root;
    std::vector<std::string> searchPaths;

    // Asked at the start of every outermost load: a changed root or search path (a new
    // language, another content pack) counts as a change.
    void check() {
        const auto& files = eng::FileService::instance();
        if (files.getResourceRoot() == root && files.getSearchPaths() == searchPaths) return;
        root = files.getResourceRoot();
        searchPaths = files.getSearchPaths();
        ++value;
    }
};

FileGeneration fileGeneration;

// --- limits

// Templates that name themselves, or files nested thousands deep, must not exhaust the
// stack, and templates that include each other must not multiply without end: past this
// depth of elements and templates, or this many elements in one outermost load, the load
// stops with a log line.
constexpr int kMaxNesting = 128;
constexpr int kMaxElementsPerLoad = 200000;

struct LoadState {
    int scopes = 0;    // loads, files and lists under way; 0 between outermost loads
    int nesting = 0;   // elements under way
    int elements = 0;  // elements begun in this outermost load
    int refusals = 0;  // elements a limit refused in this outermost load
    int missingTemplates = 0;
    bool nestingLogged = false;
    // The files being applied, outermost first; each lives in a caller's frame.
    std::vector<std::string_view> files;
    // What was read of their elements, in the same order.
    std::vector<const ElementReadings*> readings;
};

LoadState loadState;

LoadState& state() {
    return loadState;
}

bool loadStopped() {
    return state().elements > kMaxElementsPerLoad;
}

// One outermost load counts its elements from its beginning.
struct LoadScope {
    LoadScope() {
        LoadState& s = state();
        if (s.scopes++ == 0) {
            s.elements = s.refusals = s.missingTemplates = 0;
            s.nestingLogged = false;
            fileGeneration.check();
        }
    }
    ~LoadScope() { --state().scopes; }
    LoadScope(const LoadScope&) = delete;
    LoadScope& operator=(const LoadScope&) = delete;
};

// The innermost repetition among the files being applied ("a.xml > b.xml > a.xml"); empty
// when no file is open twice.
std::string templateCycle() {
    const auto& files = state().files;
    for (size_t i = files.size(); i-- > 0;) {
        for (size_t j = i + 1; j < files.size(); ++j) {
            if (files[j] != files[i]) continue;
            std::string cycle;
            for (size_t k = i; k <= j; ++k) {
                if (!cycle.empty()) cycle += " > ";
                cycle += files[k];
            }
            return cycle;
        }
    }
    return std::string();
}

// What a limit says, with the file it stopped in, or the cycle of templates that led there.
void logLimit(const char* problem, pugi::xml_node element) {
    std::string cycle = templateCycle();
    if (!cycle.empty())
        log_once("node file %s: templates form a cycle [%s], stopped at path=[%s]", problem, cycle,
                 elementPath(element));
    else if (!state().files.empty())
        log_once("node file %s, stopped in [%s] at path=[%s]", problem, std::string(state().files.back()),
                 elementPath(element));
    else
        log_once("node file %s, stopped at path=[%s]", problem, elementPath(element));
}

// One element under way.
class ElementGuard {
public:
    ElementGuard() {
        ++state().nesting;
        ++state().elements;
    }
    ~ElementGuard() { --state().nesting; }
    ElementGuard(const ElementGuard&) = delete;
    ElementGuard& operator=(const ElementGuard&) = delete;

    // True when a limit refuses the element; the first refusal of a load is logged.
    bool refused(pugi::xml_node element) {
        LoadState& s = state();
        if (s.nesting > kMaxNesting) {
            if (!s.nestingLogged) logLimit("nests too deep", element);
            s.nestingLogged = true;
            ++s.refusals;
            return true;
        }
        if (s.elements > kMaxElementsPerLoad) {
            if (s.elements == kMaxElementsPerLoad + 1) logLimit("builds too many elements", element);
            ++s.refusals;
            return true;
        }
        return false;
    }

private:
    LoadScope scope_;
};

// A file being applied; its name serves the limits' log lines, its readings the elements
// of its document.
class OpenFile {
public:
    OpenFile(std::string_view path, const ElementReadings* readings) {
        state().files.push_back(path);
        state().readings.push_back(readings);
    }
    ~OpenFile() {
        state().files.pop_back();
        state().readings.pop_back();
    }
    OpenFile(const OpenFile&) = delete;
    OpenFile& operator=(const OpenFile&) = delete;
};

// --- files

}  // namespace

struct ParsedFile {
    pugi::xml_document doc;
    bool ok = false;
    // Built on the first node load from the file: a file read only as data (a level, a
    // balance table) never pays for reading every element's properties in advance.
    mutable std::unique_ptr<ElementReadings> readings;
    mutable bool readingsBuilt = false;
};

namespace {

const ElementReadings* readingsOf(const ParsedFile* file) {
    if (!file || !file->ok) return nullptr;
    if (!file->readingsBuilt) {
        file->readingsBuilt = true;
        file->readings = std::make_unique<ElementReadings>(file->doc, kMaxElementsPerLoad);
    }
    return file->readings.get();
}

// The readings of the innermost file being applied; an element of another document is
// simply not found there.
const ElementReadings* innermostReadings() {
    return state().readings.empty() ? nullptr : state().readings.back();
}

// Parsed documents by full path. A load holds its document by a reference of its own, so
// the cache may be dropped while a load is under way. Entries go only all at once.
std::unordered_map<std::string, std::shared_ptr<const ParsedFile>>& fileCache() {
    static std::unordered_map<std::string, std::shared_ptr<const ParsedFile>> cache;
    return cache;
}

// The cache entry of the parsed file, read and parsed once per full path; null when it is
// missing. A malformed file is logged when it is parsed and kept as an empty document.
const std::shared_ptr<const ParsedFile>* cacheEntryOf(std::string_view path) {
    auto& files = eng::FileService::instance();
    std::string full = files.fullPathFor(path);
    if (full.empty()) return nullptr;
    auto& cache = fileCache();
    auto it = cache.find(full);
    if (it != cache.end()) return &it->second;
    std::string text;
    if (!files.readText(full, text)) return nullptr;
    auto parsed = std::make_shared<ParsedFile>();
    parsed->ok = eng::parseXml(parsed->doc, text, path);
    return &cache.emplace(std::move(full), std::move(parsed)).first->second;
}

std::shared_ptr<const ParsedFile> cachedNodeFile(std::string_view path) {
    const std::shared_ptr<const ParsedFile>* entry = cacheEntryOf(path);
    return entry ? *entry : nullptr;
}

// --- elements

// "macroses": a parameter collection of global macro definitions, read before anything
// else of the element, once.
void applyMacroses(Element& element) {
    if (element.macrosApplied) return;
    element.macrosApplied = true;
    if (element.definitions) {
        for (const auto& [macro, text] : *element.definitions) macro.set(text);
        return;
    }
    if (!element.attributes->macroses) return;
    ParamCollection definitions(element.attributes->macroses.text);
    for (const auto& [name, text] : definitions) macros::set(name, text);
}

std::string expanded(pugi::xml_attribute attribute) {
    if (!attribute) return std::string();
    const char* value = attribute.value();
    return holdsMacro(value) ? macros::parse(value) : std::string(value);
}

std::string expanded(const AttributeText& attribute) {
    return attribute.macro ? macros::parse(attribute.text) : std::string(attribute.text);
}

// An attribute's text with its macros expanded: a view of the document's own text when it
// holds none, as names, types and template paths nearly always do.
class Expanded {
public:
    explicit Expanded(const AttributeText& attribute) : text_(attribute.text) {
        if (!attribute.macro) return;
        text_ = storage_.emplace(macros::parse(text_));
    }
    Expanded(const Expanded&) = delete;
    Expanded& operator=(const Expanded&) = delete;

    std::string_view view() const { return text_; }
    std::string str() const { return std::string(text_); }
    bool empty() const { return text_.empty(); }

private:
    std::optional<std::string> storage_;
    std::string_view text_;
};

// The template attribute, taken once: whoever takes it applies it. Null when it was taken
// already or the element names none.
AttributeText takeTemplate(Element& element) {
    if (element.templateTaken) return AttributeText();
    element.templateTaken = true;
    return element.attributes->templatePath;
}

void logUnread(pugi::xml_node element) {
    log_once("xml node will not reading. path=[%s]", elementPath(element));
}

void readMacroElements(pugi::xml_node element) {
    for (auto child : element.children()) {
        if (child.type() != pugi::node_element) continue;
        macros::set(child.attribute("name").value(), child.attribute("value").value());
    }
}

// A node of the element's own type from the factory; the builder is kept with the
// element's reading, so loads of a cached file look each type up once. Null when the type
// is not booked or builds no node.
IntrusivePtr<eng::Node> buildOwnType(const Element& element, std::string_view kind) {
    const ElementReadings::Reading* reading = element.reading;
    if (!reading || element.attributes->type.macro) return Factory::shared().build<eng::Node>(kind);
    if (reading->builderGeneration != Factory::generation()) {
        reading->builder = Factory::shared().builder(kind);
        reading->builderGeneration = Factory::generation();
    }
    if (!reading->builder) return nullptr;
    return reading->builder->buildNode();
}

bool applyElement(eng::Node* node, Element& element, int depth);
IntrusivePtr<eng::Node> buildNode(Element& element, std::string_view type, int depth);

// The template an element names; a missing one is a fault of the content, logged with the
// element that names it. An element read with its document keeps where its template was
// found, so a template named by a thousand cards, or by a unit spawned every second, is
// looked up once.
std::shared_ptr<const ParsedFile> templateFile(const Element& element, std::string_view path) {
    const ElementReadings::Reading* reading = element.reading;
    // A path with macros may name another file each time; an absolute one is checked each
    // time, as the file service does.
    bool keep = reading && !element.attributes->templatePath.macro && !eng::FileService::isAbsolute(path);
    if (keep && reading->templateFile && reading->templateGeneration == fileGeneration.value)
        return *reading->templateFile;
    const std::shared_ptr<const ParsedFile>* entry = cacheEntryOf(path);
    if (!entry) {
        log_once("template file is missing: [%s] path=[%s]", std::string(path), elementPath(element.node));
        ++state().missingTemplates;
        return nullptr;
    }
    if (keep) {
        reading->templateFile = entry;
        reading->templateGeneration = fileGeneration.value;
    }
    return *entry;
}

void applyFile(eng::Node* node, std::string_view path, const ParsedFile* file, int depth) {
    if (!file) return;
    const ElementReadings* readings = readingsOf(file);
    OpenFile open(path, readings);
    pugi::xml_node root = file->doc.document_element();
    Element element(root, readings, readings ? readings->find(root, readings->root()) : nullptr);
    applyElement(node, element, depth);
}

IntrusivePtr<eng::Node> buildFromFile(std::string_view path, const ParsedFile* file, std::string_view type,
                                      int depth) {
    const ElementReadings* readings = readingsOf(file);
    OpenFile open(path, readings);
    pugi::xml_node root = file ? file->doc.document_element() : pugi::xml_node();
    Element element(root, readings, readings ? readings->find(root, readings->root()) : nullptr);
    return buildNode(element, type, depth);
}

// The node built from the element's template, null when it names none, when the file is
// missing or when a limit refused it.
IntrusivePtr<eng::Node> buildFromTemplate(Element& element, std::string_view kind, int depth) {
    Expanded path(takeTemplate(element));
    if (path.empty()) return nullptr;
    std::shared_ptr<const ParsedFile> file = templateFile(element, path.view());
    if (!file) return nullptr;
    return buildFromFile(path.view(), file.get(), kind, depth + 1);
}

// The node an element names ("path" beats "name"), or a new one from its template or
// type; null when neither works.
IntrusivePtr<eng::Node> findOrBuild(eng::Node* parent, Element& element, int depth, SiblingNames& siblings) {
    LoadScope scope;
    applyMacroses(element);
    Expanded path(element.attributes->path);
    IntrusivePtr<eng::Node> node;
    if (!path.empty()) {
        siblings.pathFollowed();
        node = getNodeByPath(parent, path.str());
    } else if (element.attributes->name && parent) {
        Expanded name(element.attributes->name);
        if (!name.empty()) node = siblings.find(name.view());
    }
    if (node) return node;  // its template, if any, is applied with the element
    if (loadStopped()) return nullptr;

    Expanded kind(element.attributes->type);
    int explained = state().refusals + state().missingTemplates;
    node = buildFromTemplate(element, kind.view(), depth);
    if (!node) node = buildOwnType(element, kind.view());
    // A template that is missing or that a limit refused was logged as such.
    if (!node && state().refusals + state().missingTemplates == explained)
        log_once("node type is not registered: [%s] path=[%s]", kind.str(), elementPath(element.node));
    return node;
}

// Each "node" child is found or built, given its element, and handed to `add` when it has
// no parent yet. Once a limit stops the load no further node is built.
template <class Add>
void loadNodeElements(eng::Node* parent, pugi::xml_node list, int depth, Add add) {
    LoadScope scope;
    SiblingNames siblings(parent);
    const ElementReadings* readings = innermostReadings();
    for (ListChildren children(list, readings); children; children.next()) {
        if (!children.isNode()) continue;
        if (loadStopped()) break;
        // A child without a current reading is read now: its list is of another document,
        // or the property table changed since its document was read.
        Element element(children.node(), readings, children.reading());
        IntrusivePtr<eng::Node> node = findOrBuild(parent, element, depth, siblings);
        if (!node) continue;
        // The node that met the limit itself was left empty: it is not added.
        if (!applyElement(node.get(), element, depth)) break;
        bool adding = !node->getParent();
        if (adding) add(node.get());
        siblings.loaded(node.get(), adding);
    }
}

void readChildElement(eng::Node* node, NodeExt* ext, pugi::xml_node child, int depth) {
    std::string_view tag = child.name();
    if (tag == "children")
        load_children(node, child, depth);
    else if (tag == "items")
        load_scrollmenu_items(node, child, depth);
    else if (tag == "children_nonscissor")
        load_nonscissor_children(node, child, depth);
    else if (tag == "macroses")
        readMacroElements(child);
    else if (tag == "actions" && ext)
        ext->loadActions(child);
    else if (tag == "events" && ext)
        ext->loadEvents(child);
    else if (!ext || !ext->loadXmlEntity(child.name(), child))
        logUnread(child);
}

// The template first, then the element's own attributes (which override the template's),
// then its child elements. False when a limit refused the element.
bool applyElement(eng::Node* node, Element& element, int depth) {
    if (!node || !element.node) return true;
    ElementGuard guard;
    if (guard.refused(element.node)) return false;
    IntrusivePtr<eng::Node> keep(node);

    applyMacroses(element);
    Expanded templatePath(takeTemplate(element));
    if (!templatePath.empty())
        applyFile(node, templatePath.view(), templateFile(element, templatePath.view()).get(), depth + 1);

    NodeExt* ext = nodeExtOf(node);
    if (ext) bookDirectory(ext);
    setPropertiesOn(node, ext, element.begin(), element.end());
    if (element.mayHaveChildren)
        for (pugi::xml_node child = element.node.first_child(); child; child = child.next_sibling())
            if (child.type() == pugi::node_element) readChildElement(node, ext, child, depth);
    if (ext) unbookDirectory(ext);
    return true;
}

IntrusivePtr<eng::Node> buildNode(Element& element, std::string_view type, int depth) {
    ElementGuard guard;
    if (element.node && guard.refused(element.node)) return nullptr;
    applyMacroses(element);
    Expanded own(type.empty() ? element.attributes->type : AttributeText());
    std::string_view kind = type.empty() ? own.view() : type;
    IntrusivePtr<eng::Node> node = buildFromTemplate(element, kind, depth);
    if (!node) node = type.empty() ? buildOwnType(element, kind) : Factory::shared().build<eng::Node>(kind);
    if (!node) {
        if (!kind.empty())
            log_once("node type is not registered: [%s] path=[%s]", std::string(kind),
                     elementPath(element.node));
        return nullptr;
    }
    applyElement(node.get(), element, depth);
    if (depth == 0)
        if (NodeExt* ext = nodeExtOf(node.get())) ext->onLoaded();
    return node;
}

}  // namespace

// --- files

bool parseNodeFile(const std::string& path, pugi::xml_document& doc) {
    doc.reset();
    std::shared_ptr<const ParsedFile> file = cachedNodeFile(path);
    if (!file || !file->ok) return false;
    doc.reset(file->doc);
    return true;
}

std::shared_ptr<const pugi::xml_document> sharedNodeFile(const std::string& path) {
    std::shared_ptr<const ParsedFile> file = cachedNodeFile(path);
    if (!file || !file->ok) return nullptr;
    return std::shared_ptr<const pugi::xml_document>(file, &file->doc);
}

void clearFileCache() {
    fileCache().clear();
    ++fileGeneration.value;
}

namespace {
const eng::ProcessStateReset resetFileCache(&clearFileCache);
}

// --- loading

void load(eng::Node* node, const std::string& path, int depth) {
    LoadScope scope;
    applyFile(node, path, cachedNodeFile(path).get(), depth);
}

void load(eng::Node* node, pugi::xml_node element, int depth) {
    Element reading(element, innermostReadings());
    applyElement(node, reading, depth);
}

IntrusivePtr<eng::Node> load_node(const std::string& path, const std::string& type, int depth) {
    LoadScope scope;
    return buildFromFile(path, cachedNodeFile(path).get(), type, depth);
}

IntrusivePtr<eng::Node> load_node(pugi::xml_node element, const std::string& type, int depth) {
    Element reading(element, innermostReadings());
    return buildNode(reading, type, depth);
}

IntrusivePtr<eng::Node> getorbuild_node(eng::Node* parent, pugi::xml_node element, int depth) {
    Element reading(element, innermostReadings());
    SiblingNames siblings(parent);
    return findOrBuild(parent, reading, depth, siblings);
}

void load_children(eng::Node* parent, pugi::xml_node element, int depth) {
    if (!parent) return;
    loadNodeElements(parent, element, depth,
                     [parent](eng::Node* node) { parent->addChild(node, node->getLocalZOrder()); });
}

void load_nonscissor_children(eng::Node* scrollMenu, pugi::xml_node element, int depth) {
    auto* menu = dynamic_cast<ScrollMenuLoading*>(scrollMenu);
    if (!menu) return logUnread(element);
    loadNodeElements(scrollMenu, element, depth, [menu](eng::Node* node) { menu->addChildNotScissor(node); });
}

void load_scrollmenu_items(eng::Node* scrollMenu, pugi::xml_node element, int depth) {
    auto* menu = dynamic_cast<ScrollMenuLoading*>(scrollMenu);
    if (!menu) return logUnread(element);
    LoadScope scope;
    for (auto child : element.children()) {
        if (child.type() != pugi::node_element) continue;
        if (loadStopped()) break;
        Element reading(child, innermostReadings());
        applyMacroses(reading);
        std::string name = expanded(reading.attributes->name);
        IntrusivePtr<eng::Node> item(name.empty() ? nullptr : menu->getItemByName(name));
        if (!item)
            item = menu->pushItem(expanded(child.attribute("imageN")), expanded(child.attribute("imageS")),
                                  expanded(child.attribute("imageD")), expanded(child.attribute("font")),
                                  expanded(child.attribute("text")));
        if (item) applyElement(item.get(), reading, depth);
    }
    menu->align(menu->getAlignedColums());
}

IntrusivePtr<EventBase> load_event(pugi::xml_node element) {
    IntrusivePtr<EventBase> event = Factory::shared().build<EventBase>(element.name());
    if (!event) {
        log_once("event type is not registered: [%s] path=[%s]", std::string(element.name()),
                 elementPath(element));
        return nullptr;
    }
    for (auto attribute : element.attributes())
        event->setParam(attribute.name(), macros::parse(attribute.value()));
    for (auto child : element.children())
        if (child.type() == pugi::node_element) event->loadXmlEntity(child.name(), child);
    return event;
}

// --- the directory stack

void bookDirectory(NodeExt* ext) {
    if (!ext) return;
    directories().push_back({ext, IntrusivePtr<eng::Node>(ext->as_node_pointer())});
}

void unbookDirectory(NodeExt* ext) {
    auto& stack = directories();
    for (auto it = stack.rbegin(); it != stack.rend(); ++it) {
        if (it->ext == ext) {
            // The entry goes before its reference, which may be the last one.
            Directory gone = std::move(*it);
            stack.erase(std::next(it).base());
            return;
        }
    }
}

std::size_t directoryDepth() {
    return directories().size();
}

MenuCallback callbackByDescription(const std::string& description) {
    // A copy: a screen asked for a handler may load files and so change the stack.
    std::deque<Directory> stack = directories();
    for (auto it = stack.rbegin(); it != stack.rend(); ++it) {
        MenuCallback callback = it->ext->get_callback_by_description(description);
        if (callback) return callback;
    }
    return MenuCallback();
}

std::string elementPath(pugi::xml_node element) {
    std::vector<std::string_view> names;
    for (pugi::xml_node n = element; n && n.type() == pugi::node_element; n = n.parent())
        names.push_back(n.name());
    std::string path;
    for (auto it = names.rbegin(); it != names.rend(); ++it) {
        if (!path.empty()) path += '/';
        path += *it;
    }
    return path;
}

}  // namespace xmlLoader
