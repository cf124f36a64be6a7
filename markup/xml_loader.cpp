#include "markup/xml_loader.h"

#include <deque>
#include <unordered_map>

#include "engine/file_service.h"
#include "markup/factory.h"
#include "markup/log.h"
#include "markup/macros.h"
#include "markup/node_path.h"
#include "markup/param_collection.h"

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

std::unordered_map<std::string, std::string>& fileCache() {
    static std::unordered_map<std::string, std::string> cache;
    return cache;
}

// Templates that name themselves, or files nested thousands deep, must not exhaust the
// stack, and templates that include each other must not multiply without end: past this
// depth of elements and templates, or this many elements in one outermost load, the load
// stops with a log line.
constexpr int kMaxNesting = 128;
constexpr int kMaxElementsPerLoad = 200000;
int nesting = 0;
int elementsThisLoad = 0;

struct NestingGuard {
    NestingGuard() {
        if (nesting++ == 0) elementsThisLoad = 0;
        ++elementsThisLoad;
    }
    ~NestingGuard() { --nesting; }
    bool tooDeep(pugi::xml_node element) const {
        if (nesting > kMaxNesting) {
            log_once("node file nests too deep, stopped at path=[%s]", elementPath(element));
            return true;
        }
        if (elementsThisLoad > kMaxElementsPerLoad) {
            if (elementsThisLoad == kMaxElementsPerLoad + 1)
                log_once("node file builds too many elements, stopped at path=[%s]", elementPath(element));
            return true;
        }
        return false;
    }
};

std::string expandedAttribute(pugi::xml_node element, const char* name) {
    return macros::parse(element.attribute(name).value());
}

// "macroses": a parameter collection of global macro definitions, read before anything
// else of the element and then removed.
void applyMacroses(pugi::xml_node element) {
    pugi::xml_attribute attribute = element.attribute("macroses");
    if (!attribute) return;
    ParamCollection definitions(attribute.value());
    for (const auto& [name, text] : definitions) macros::set(name, text);
    element.remove_attribute(attribute);
}

// Takes the template's name off the element, so that it is applied exactly once.
std::string takeTemplate(pugi::xml_node element) {
    pugi::xml_attribute attribute = element.attribute("template");
    if (!attribute) return std::string();
    std::string path = macros::parse(attribute.value());
    element.remove_attribute(attribute);
    return path;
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

}  // namespace

// --- files

namespace {
// The cached bytes of a file; null when it is missing.
const std::string* cachedNodeFile(const std::string& path) {
    auto& files = eng::FileService::instance();
    std::string full = files.fullPathFor(path);
    if (full.empty()) return nullptr;
    auto& cache = fileCache();
    auto it = cache.find(full);
    if (it == cache.end()) {
        std::string text;
        if (!files.readText(full, text)) return nullptr;
        it = cache.emplace(full, std::move(text)).first;
    }
    return &it->second;
}
}  // namespace

bool readNodeFile(const std::string& path, std::string& bytes) {
    const std::string* cached = cachedNodeFile(path);
    if (!cached) return false;
    bytes = *cached;
    return true;
}

bool parseNodeFile(const std::string& path, pugi::xml_document& doc) {
    doc.reset();
    const std::string* bytes = cachedNodeFile(path);
    if (!bytes) return false;
    pugi::xml_parse_result result = doc.load_buffer(bytes->data(), bytes->size());
    if (!result) {
        log_once("node file cannot be read: [%s] (%s at byte %d)", path, result.description(),
                 int(result.offset));
        doc.reset();
        return false;
    }
    return true;
}

void clearFileCache() {
    fileCache().clear();
}

namespace {
const eng::ProcessStateReset resetFileCache(&clearFileCache);
}

// --- loading

void load(eng::Node* node, const std::string& path, int depth) {
    pugi::xml_document doc;
    if (!parseNodeFile(path, doc)) return;
    load(node, doc.document_element(), depth);
}

void load(eng::Node* node, pugi::xml_node element, int depth) {
    if (!node || !element) return;
    NestingGuard guard;
    if (guard.tooDeep(element)) return;
    IntrusivePtr<eng::Node> keep(node);

    applyMacroses(element);
    std::string templatePath = takeTemplate(element);
    if (!templatePath.empty()) load(node, templatePath, depth + 1);

    NodeExt* ext = dynamic_cast<NodeExt*>(node);
    if (ext) bookDirectory(ext);
    for (auto attribute : element.attributes()) setPropertyOn(node, ext, attribute.name(), attribute.value());
    element.remove_attributes();
    for (auto child : element.children())
        if (child.type() == pugi::node_element) readChildElement(node, ext, child, depth);
    if (ext) unbookDirectory(ext);
}

IntrusivePtr<eng::Node> load_node(const std::string& path, const std::string& type, int depth) {
    pugi::xml_document doc;
    parseNodeFile(path, doc);
    return load_node(doc.document_element(), type, depth);
}

IntrusivePtr<eng::Node> load_node(pugi::xml_node element, const std::string& type, int depth) {
    NestingGuard guard;
    if (element && guard.tooDeep(element)) return nullptr;
    applyMacroses(element);
    std::string kind = type.empty() ? expandedAttribute(element, "type") : type;
    std::string templatePath = takeTemplate(element);

    IntrusivePtr<eng::Node> node;
    if (!templatePath.empty()) node = load_node(templatePath, kind, depth + 1);
    if (!node) node = Factory::shared().build<eng::Node>(kind);
    if (!node) {
        if (!kind.empty())
            log_once("node type is not registered: [%s] path=[%s]", kind, elementPath(element));
        return nullptr;
    }
    load(node.get(), element, depth);
    if (depth == 0)
        if (auto* ext = dynamic_cast<NodeExt*>(node.get())) ext->onLoaded();
    return node;
}

IntrusivePtr<eng::Node> getorbuild_node(eng::Node* parent, pugi::xml_node element, int depth) {
    applyMacroses(element);
    std::string path = expandedAttribute(element, "path");
    std::string name = expandedAttribute(element, "name");
    IntrusivePtr<eng::Node> node;
    if (!path.empty())
        node = getNodeByPath(parent, path);
    else if (!name.empty() && parent)
        node = parent->getChildByName(name);
    if (node) return node;  // its template, if any, is applied with the element

    std::string kind = expandedAttribute(element, "type");
    std::string templatePath = takeTemplate(element);
    if (!templatePath.empty()) node = load_node(templatePath, kind, depth + 1);
    if (!node) node = Factory::shared().build<eng::Node>(kind);
    if (!node) log_once("node type is not registered: [%s] path=[%s]", kind, elementPath(element));
    return node;
}

namespace {
// Each "node" child is found or built, given its element, and handed to `add` when it has
// no parent yet.
template <class Add>
void loadNodeElements(eng::Node* parent, pugi::xml_node element, int depth, Add add) {
    for (auto child : element.children("node")) {
        IntrusivePtr<eng::Node> node = getorbuild_node(parent, child, depth);
        if (!node) continue;
        load(node.get(), child, depth);
        if (!node->getParent()) add(node.get());
    }
}
}  // namespace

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
    for (auto child : element.children()) {
        if (child.type() != pugi::node_element) continue;
        applyMacroses(child);
        std::string name = expandedAttribute(child, "name");
        IntrusivePtr<eng::Node> item(name.empty() ? nullptr : menu->getItemByName(name));
        if (!item)
            item = menu->pushItem(expandedAttribute(child, "imageN"), expandedAttribute(child, "imageS"),
                                  expandedAttribute(child, "imageD"), expandedAttribute(child, "font"),
                                  expandedAttribute(child, "text"));
        if (item) load(item.get(), child, depth);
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
