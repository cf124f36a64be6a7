#pragma once
// Node files: XML that describes trees of engine nodes.
//
// The loader walks an element, creates or finds the node it describes, applies each
// attribute as a named property, recurses into "children", and hands the special child
// elements ("actions", "events", "macroses", "items", anything else) to their readers.
// Screens mix in NodeExt and are asked, through the directory stack, for properties and
// child elements the loader does not know and for the handlers their buttons name.
//
// An element is applied once: template first, then its own attributes (which override the
// template's), then its children. A file is read and parsed once per full path and its
// document kept until `clearFileCache`; loads never change it.
//
// Broken content never stops a load: a missing file applies nothing, an unregistered type
// leaves the child out, and names nobody reads are logged once. A load that nests too deep
// or builds too many elements stops there with one log line, which names the file, or the
// files of the template cycle that led there; what was built before stays.
#include <memory>
#include <string>
#include <string_view>

#include <pugixml.hpp>

#include "engine/node.h"
#include "markup/event_base.h"
#include "markup/intrusive_ptr.h"
#include "markup/node_ext.h"
#include "markup/param_collection_file.h"

// What the loader asks of a scrolling menu for its "items" and "children_nonscissor"
// elements; the scroll menu implements it.
class ScrollMenuLoading {
public:
    virtual ~ScrollMenuLoading() = default;
    // The item of that name, or null.
    virtual eng::Node* getItemByName(const std::string& name) const = 0;
    // A new menu item made from these values with an empty callback, added as an item.
    virtual IntrusivePtr<eng::Node> pushItem(const std::string& normal, const std::string& selected,
                                             const std::string& disabled, const std::string& font,
                                             const std::string& text) = 0;
    // Adds a child outside the clipping.
    virtual void addChildNotScissor(eng::Node* child) = 0;
    virtual int getAlignedColums() const = 0;
    virtual void align(int columns) = 0;
};

namespace xmlLoader {

// Property numbers; game classes may book more of their own from kUserProperty on.
enum Property : int {
    kUnknownProperty = 0,
    kType = 20,
    kPos = 21,
    kX = 22,
    kY = 23,
    kScale = 24,
    kRotation = 25,
    kStrech = 26,
    kSize = 27,
    kVisible = 28,
    kLocalZ = 29,
    kGlobalZ = 30,
    kCenter = 31,
    kTag = 32,
    kCascadeColor = 33,
    kCascadeOpacity = 34,
    kName = 35,
    kImage = 36,
    kBlending = 37,
    kTextureParameter = 38,
    kTextureRect = 39,
    kOpacity = 40,
    kColor = 41,
    kAnimation = 42,
    kImageNormal = 43,
    kImageSelected = 44,
    kImageDisabled = 45,
    kText = 46,
    kFont = 47,
    kFontTtf = 49,
    kFontSize = 50,
    kTextWidth = 51,
    kTextAlign = 52,
    kEnableShadow = 53,
    kDisableShadow = 54,
    kEnableOutline = 55,
    kEnableGlow = 57,
    kCallback = 59,
    kEnabled = 60,
    kScaleEffect = 61,
    kSound = 62,
    kPath = 63,
    kTemplate = 64,
    kCols = 65,
    kAlignStartPos = 66,
    kGridSize = 67,
    kScissorRect = 68,
    kScissorEnabled = 69,
    kScrollEnabled = 70,
    kAllowScrollByX = 71,
    kAllowScrollByY = 72,
    kMouseScrollEnabled = 73,
    kMouseScrollSpeed = 74,
    kProgressType = 76,
    kPercent = 77,
    kMidpoint = 78,
    kBarChangeRate = 79,
    kUseBlur = 80,
    kProgressImage = 82,
    kShaderProgram = 83,
    kUserProperty = 100,
};

// --- loading
// Reads the file and applies its root element to `node`.
void load(eng::Node* node, const std::string& path, int depth = 0);
void load(eng::Node* node, pugi::xml_node element, int depth = 0);
// Creates a node from a file or element; `type` (when not empty) overrides the element's
// "type". Null when the type is not registered. At depth 0 a node carrying NodeExt gets its
// `onLoaded`.
IntrusivePtr<eng::Node> load_node(const std::string& path, const std::string& type = "", int depth = 0);
IntrusivePtr<eng::Node> load_node(pugi::xml_node element, const std::string& type = "", int depth = 0);
// Finds the node an element names ("path" beats "name") or creates it ("template", then
// "type"); null when neither works. A found node keeps its parent. A node built from a
// template has that template applied already, so a later `load` of the same element applies
// it again; `load_children` applies each element once.
IntrusivePtr<eng::Node> getorbuild_node(eng::Node* parent, pugi::xml_node element, int depth);
void load_children(eng::Node* parent, pugi::xml_node element, int depth);
// Children of a scroll menu placed outside its clipping, and its menu items (found by
// "name" or made from "imageN", "imageS", "imageD", "font", "text", then given the element;
// the grid is aligned again at the end). On a node that is no scroll menu the element is
// logged as unread.
void load_nonscissor_children(eng::Node* scrollMenu, pugi::xml_node element, int depth);
void load_scrollmenu_items(eng::Node* scrollMenu, pugi::xml_node element, int depth);

// Parameter-collection files ("ini/sounds.xml"): one entry per child of the root.
using ::load_paramcollection;

// An event built by the factory from the element's name, its attributes given to
// `setParam` (macro-expanded) and its child elements to `loadXmlEntity`; null when the name
// is not a registered event.
IntrusivePtr<EventBase> load_event(pugi::xml_node element);

// A copy of the file's document in `doc`; false (and an empty document) when missing or
// malformed.
bool parseNodeFile(const std::string& path, pugi::xml_document& doc);
// The cached document itself, shared and never copied, for readers that only read; null
// when the file is missing or malformed. Whoever needs to change it takes a copy instead.
std::shared_ptr<const pugi::xml_document> sharedNodeFile(const std::string& path);
// Forgets every parsed file; loads under way keep theirs until they end.
void clearFileCache();

// --- properties
// "template" is ignored; otherwise the number decides, and a pair the loader did not handle
// goes to the node's NodeExt by name.
bool setProperty(eng::Node* node, const std::string& name, const std::string& value);
// Expands macros in the value, offers the pair to the node's NodeExt, then applies the
// property table; false when nobody handled it.
bool setProperty(eng::Node* node, int number, const std::string& value);
// The same for a node whose NodeExt (or null) the caller knows already.
bool setPropertyOn(eng::Node* node, NodeExt* ext, std::string_view name, const std::string& value);
void bookProperty(const std::string& name, int number);
// 0 for a name not in the table.
int strToPropertyType(std::string_view name);
// "" for a number not in the table.
std::string propertyTypeToStr(int number);

// The "text" property's resolution: expanded, localised, expanded again.
std::string localisedText(const std::string& value);

// --- the directory stack: screens being loaded, most recent last
void bookDirectory(NodeExt* node);
void unbookDirectory(NodeExt* node);
std::size_t directoryDepth();
// The handler a loading screen knows for the description, newest screen first; empty when
// none knows it.
MenuCallback callbackByDescription(const std::string& description);

// The element's path from the document root, "/"-separated.
std::string elementPath(pugi::xml_node element);

}  // namespace xmlLoader
