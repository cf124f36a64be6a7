// The property table: attribute names of node files, their numbers, and what each does.
#include <algorithm>
#include <map>
#include <string_view>
#include <vector>

#include "engine/menu.h"
#include "engine/progress_bar.h"
#include "engine/shader.h"
#include "engine/slider.h"
#include "engine/sprite.h"
#include "markup/action_loader.h"
#include "markup/custom_shaders.h"
#include "markup/image_manager.h"
#include "markup/language.h"
#include "markup/log.h"
#include "markup/macros.h"
#include "markup/node_path.h"
#include "markup/param_collection.h"
#include "markup/text.h"
#include "markup/values.h"
#include "markup/xml_loader.h"
#include "markup/xml_loader_element.h"

namespace xmlLoader {

namespace {

// A row is a literal and an int, so the whole table is constant data; PropertyTable copies it into
// its two lookups when it is built.
struct PropertyName {
    const char* name;
    int number;
};

// Numbers 48, 56, 58, 75 and 81 have no name and are never reached from a file.
constexpr PropertyName kPropertyNames[] = {
    {"type", kType},
    {"pos", kPos},
    {"x", kX},
    {"y", kY},
    {"scale", kScale},
    {"rotation", kRotation},
    {"strech", kStrech},
    {"size", kSize},
    {"visible", kVisible},
    {"z", kLocalZ},
    {"globalzorder", kGlobalZ},
    {"center", kCenter},
    {"tag", kTag},
    {"cascadecolor", kCascadeColor},
    {"cascadeopacity", kCascadeOpacity},
    {"name", kName},
    {"image", kImage},
    {"blending", kBlending},
    {"textureparameter", kTextureParameter},
    {"texturerect", kTextureRect},
    {"opacity", kOpacity},
    {"color", kColor},
    {"animation", kAnimation},
    {"imageN", kImageNormal},
    {"imageS", kImageSelected},
    {"imageD", kImageDisabled},
    {"text", kText},
    {"font", kFont},
    {"fontttf", kFontTtf},
    {"fontsize", kFontSize},
    {"textwidth", kTextWidth},
    {"textalign", kTextAlign},
    {"enableshadow", kEnableShadow},
    {"disableshadow", kDisableShadow},
    {"enableoutline", kEnableOutline},
    {"enableglow", kEnableGlow},
    {"callback", kCallback},
    {"enabled", kEnabled},
    {"scale_effect", kScaleEffect},
    {"sound", kSound},
    {"path", kPath},
    {"template", kTemplate},
    {"cols", kCols},
    {"alignstartpos", kAlignStartPos},
    {"gridsize", kGridSize},
    {"scissorrect", kScissorRect},
    {"scissorenabled", kScissorEnabled},
    {"scrollenabled", kScrollEnabled},
    {"allowscrollbyx", kAllowScrollByX},
    {"allowscrollbyy", kAllowScrollByY},
    {"mousescrollenabled", kMouseScrollEnabled},
    {"mousescrollspeed", kMouseScrollSpeed},
    {"progresstype", kProgressType},
    {"percent", kPercent},
    {"midpoint", kMidpoint},
    {"barchangerate", kBarChangeRate},
    {"useblur", kUseBlur},
    {"progressimage", kProgressImage},
    {"shaderprogram", kShaderProgram},
};

// Names to numbers. Every attribute of every element loaded is resolved here, so the
// names sit in one open-addressed array with their hashes: a lookup is a hash of the name,
// usually one probe and one comparison, and makes no string.
class NameNumbers {
public:
    // Starts at the slot picked by the low bits of the hash and steps forward, wrapping at the
    // end, until a free slot proves the name absent. The loop is sure to end because set() leaves
    // at least half the slots free.
    int find(std::string_view name) const {
        uint32_t hash = hashOf(name);
        for (size_t i = hash & mask(); slots_[i].used; i = (i + 1) & mask()) {
            const Slot& slot = slots_[i];
            // The stored hash is compared first, so letters are compared just for a slot whose
            // whole hash matches. The size test keeps std::equal inside the stored name.
            if (slot.hash == hash && slot.name.size() == name.size() &&
                std::equal(name.begin(), name.end(), slot.name.begin()))
                return slot.number;
        }
        return kUnknownProperty;
    }
    // Adds a name or gives a known one a new number. Room is made before the probe: with 128 slots
    // and 64 names, (64 + 1) * 2 = 130 is over 128, so the array doubles first. The slot index is
    // worked out after that, since growing moves the entries.
    void set(const std::string& name, int number) {
        if ((used_ + 1) * 2 > slots_.size()) grow();
        uint32_t hash = hashOf(name);
        size_t i = hash & mask();
        for (; slots_[i].used; i = (i + 1) & mask()) {
            if (slots_[i].hash == hash && slots_[i].name == name) {
                // A name that is already there keeps its slot, so the count of used slots must not
                // change.
                slots_[i].number = number;
                return;
            }
        }
        slots_[i] = {name, hash, number, true};
        ++used_;
    }

private:
    // `used` is a field of its own because a real name may hash to 0, so the hash cannot mark a
    // free slot.
    struct Slot {
        std::string name;
        uint32_t hash = 0;
        int number = kUnknownProperty;
        bool used = false;
    };

    // FNV-1a: the names are short, so a simple hash is the fast one.
    static uint32_t hashOf(std::string_view name) {
        uint32_t hash = 2166136261u;
        // Bytes go in as unsigned char, so a name with bytes above 127 hashes the same whether
        // plain char is signed or not. The product wraps modulo 2^32, which unsigned arithmetic
        // defines.
        for (unsigned char c : name) hash = (hash ^ c) * 16777619u;
        return hash;
    }
    // Stands in for a modulo, which holds just while the slot count is a power of two: 128 slots
    // give mask 127. Doubling keeps it so.
    size_t mask() const { return slots_.size() - 1; }
    // Enters every used slot again through set(), because its place depends on the mask, which has
    // changed. The new array is at least twice the old one, so set() does not call back into here
    // while the entries move.
    void grow() {
        std::vector<Slot> old = std::move(slots_);
        slots_.assign(std::max<size_t>(128, old.size() * 2), Slot());
        // set() counts the names again as they go in.
        used_ = 0;
        for (Slot& slot : old)
            if (slot.used) set(slot.name, slot.number);
    }

    // Never empty: with no slots mask() would wrap to the largest size_t and find() would read
    // outside the array.
    std::vector<Slot> slots_ = std::vector<Slot>(128);
    size_t used_ = 0;
};

// The two directions of the table. Several names may share a number in `numbers`, while `names`
// holds one name for each number and also answers whether a number is known at all.
struct PropertyTable {
    NameNumbers numbers;
    std::map<int, std::string> names;

    PropertyTable() {
        for (const auto& p : kPropertyNames) add(p.name, p.number);
    }
    // A second name for a number resolves as well as the first, but `names` then gives the later
    // one. A name added again with another number resolves to the new number, while the old number
    // keeps its entry in `names`.
    void add(const std::string& name, int number) {
        numbers.set(name, number);
        names[number] = name;
    }
};

// Built on the first call, so a bookProperty() made while other files' statics are being
// initialised already finds the built-in names in place.
PropertyTable& table() {
    static PropertyTable t;
    return t;
}

bool isInTable(int number) {
    return table().names.count(number) != 0;
}

// Clamps before the cast, which alone would wrap: 300 becomes 255 and not 44, and -5 becomes 0.
uint8_t toByte(int value) {
    return uint8_t(std::clamp(value, 0, 255));
}

// What a typed value of a property every node has does to the node.
void applyTypedNodeProperty(eng::Node* node, int number, const TypedValue& v) {
    // The field read for a number must be the one readNodeValue() fills for it. A new property of
    // this sort needs a case in both switches.
    switch (number) {
        case kPos:
            node->setPosition(eng::Vec2(v.x, v.y));
            break;
        case kX:
            node->setPositionX(v.x);
            break;
        // A single number is held in v.x whichever axis it is for; v.y is filled for pairs alone.
        case kY:
            node->setPositionY(v.x);
            break;
        case kScale:
            // The text decided the kind: "2x3" scales the axes apart, "2" scales both alike.
            if (v.kind == TypedValue::kPair)
                node->setScale(v.x, v.y);
            else
                node->setScale(v.x);
            break;
        case kRotation:
            node->setRotation(v.x);
            break;
        case kSize:
            node->setContentSize(eng::Size(v.x, v.y));
            break;
        case kVisible:
            node->setVisible(v.flag);
            break;
        case kLocalZ:
            node->setLocalZOrder(v.integer);
            break;
        case kGlobalZ:
            node->setGlobalZOrder(float(v.integer));
            break;
        case kCenter:
            node->setAnchorPoint(eng::Vec2(v.x, v.y));
            break;
        case kTag:
            node->setTag(v.integer);
            break;
        case kCascadeColor:
            node->setCascadeColorEnabled(v.flag);
            break;
        case kCascadeOpacity:
            node->setCascadeOpacityEnabled(v.flag);
            break;
        case kOpacity:
            // The integer is kept as read, so it is brought into the range of a byte here.
            node->setOpacity(toByte(v.integer));
            break;
        case kColor:
            node->setColor(eng::Color3B{v.r, v.g, v.b});
            break;
        default:
            break;
    }
}

// The properties every node has. False for a number this table does not know.
bool applyNodeProperty(eng::Node* node, int number, std::string_view value) {
    switch (number) {
        // Counted as handled, so these names neither reach the kind properties nor get logged.
        case kType:
        case kPath:
        case kTemplate:
            return true;  // read by the loader itself
        // Has no case in readNodeValue(), so it is not kept as a typed value: the attribute comes
        // back through here, from its text, on each load.
        case kStrech: {
            Strech strech = strToStrech(value);
            strechNode(node, strech);
            // A label refits to it after each later change of text.
            if (auto* label = dynamic_cast<Text*>(node)) label->setStretch(strech);
            return true;
        }
        case kName:
            node->setName(std::string(value));
            return true;
        // Reads and applies in one go what applyAttribute() can do in two steps with a kept value.
        // A kind of kNone means the number is not common to all nodes, and false sends the caller
        // on to applyKindProperty().
        default: {
            TypedValue typed = readNodeValue(number, value);
            if (typed.kind == TypedValue::kNone) return false;
            applyTypedNodeProperty(node, number, typed);
            return true;
        }
    }
}

// Passes a sprite from the loader's pointer type to the engine's. The local pointer still holds
// the sprite while the returned one is made, so it cannot go away between the two. The result may
// be empty, which the progress bar tests for.
eng::RefPtr<eng::Sprite> imageSprite(const std::string& name) {
    IntrusivePtr<eng::Sprite> sprite = ImageManager::shared().sprite(name);
    return eng::RefPtr<eng::Sprite>(sprite.get());
}

bool applySpriteProperty(eng::Sprite* sprite, int number, const std::string& value) {
    switch (number) {
        case kImage:
            // The name is tried as a sprite frame first and taken as a texture when there is no
            // such frame.
            if (eng::SpriteFrame* frame = ImageManager::shared().spriteFrame(value))
                sprite->setSpriteFrame(frame);
            else
                sprite->setTexture(value);
            return true;
        case kBlending:
            sprite->setBlendFunc(strToBlendFunc(value));
            return true;
        case kTextureParameter:
            // Another value leaves the parameters as they were and still counts as handled.
            if (value == "repeat") sprite->setTexParameters(eng::TexParams::nearestRepeat());
            return true;
        case kTextureRect:
            sprite->setTextureRect(strToRect(value));
            return true;
        default:
            return false;
    }
}

bool applyProgressBarProperty(eng::ProgressBar* bar, int number, const std::string& value) {
    switch (number) {
        case kImage:
            // When no sprite comes back the bar keeps the one it has.
            if (auto sprite = imageSprite(value)) bar->setSprite(sprite.get());
            return true;
        case kBlending:
            // Acts on the sprite the bar has now. Attributes are applied in their order, so for a
            // bar that starts without a sprite "image" has to stand before "blending".
            if (eng::Sprite* sprite = bar->getSprite()) sprite->setBlendFunc(strToBlendFunc(value));
            return true;
        case kProgressType:
            // Anything other than "radial" means a straight bar.
            bar->setType(value == "radial" ? eng::ProgressType::RadialClockwise : eng::ProgressType::Bar);
            return true;
        case kPercent:
            bar->setPercentage(strToFloat(value));
            return true;
        case kMidpoint:
            bar->setMidpoint(strToPoint(value));
            return true;
        case kBarChangeRate:
            bar->setBarChangeRate(strToPoint(value));
            return true;
        default:
            return false;
    }
}

bool applySliderProperty(eng::Slider* slider, int number, const std::string& value) {
    switch (number) {
        case kImage:
            slider->setBar(imageSprite(value));
            return true;
        case kProgressImage:
            slider->setProgress(imageSprite(value));
            return true;
        case kPercent:
            // The fraction is cut off, not rounded: "49.9" gives 49.
            slider->setPercent(int(strToFloat(value)));
            return true;
        case kEnabled:
            slider->setEnabled(strToBool(value));
            return true;
        case kCallback:
            // The slider also reports its percent, which a menu callback has no parameter for, so
            // it is dropped and the slider itself goes in as the sender. When the description
            // yields no callback, an empty function replaces whatever was set before.
            if (MenuCallback callback = callbackByDescription(value))
                slider->setPercentChangedCallback([callback](eng::Slider* s, int) { callback(s); });
            else
                slider->setPercentChangedCallback({});
            return true;
        default:
            return false;
    }
}

// An unknown word aligns left, the same as "left" itself.
eng::TextHAlign textAlign(const std::string& value) {
    if (value == "center") return eng::TextHAlign::Center;
    if (value == "right") return eng::TextHAlign::Right;
    return eng::TextHAlign::Left;
}

// `raw` is the attribute as written: a label keeps it as its source text.
bool applyLabelProperty(Text* label, int number, const std::string& value, const std::string& raw) {
    switch (number) {
        case kText:
            label->setSourceString(raw);
            // localisedText() expands macros itself, so it gets the raw text and not the expanded
            // value.
            label->setString(localisedText(raw));
            return true;
        case kFont:
            // The kind of font follows from the file ending found in the value, with ".fnt" tested
            // first; a value with neither is taken as the name of a system font.
            if (value.find(".fnt") != std::string::npos)
                label->setBMFontFilePath(value);
            else if (value.find(".ttf") != std::string::npos)
                label->setTTFFontName(value);
            else
                label->setSystemFontName(value);
            return true;
        case kFontTtf:
            label->setTTFFontName(value);
            return true;
        case kFontSize:
            // A negative size is raised to 0 before the cast, since -1 as unsigned would be
            // 4294967295.
            label->setFontSize(unsigned(std::max(0, strToInt(value))));
            return true;
        case kTextWidth:
            label->setWidth(strToFloat(value));
            return true;
        case kTextAlign:
            label->setAlignment(textAlign(value));
            return true;
        case kEnableShadow: {
            // The value is itself a list of parameters, and one that is left out takes the default
            // beside it: a value giving just a colour gets offset "2x-2" and blur radius 0.
            ParamCollection p(value);
            label->enableShadow(strToColor4B(p.get("color", "000000FF")), strToSize(p.get("offset", "2x-2")),
                                strToInt(p.get("blurradius", "0")));
            return true;
        }
        // The value is not looked at: the attribute being there is enough to switch the shadow
        // off.
        case kDisableShadow:
            label->disableShadow();
            return true;
        case kEnableOutline: {
            ParamCollection p(value);
            label->enableOutline(strToColor4B(p.get("color", "000000FF")), strToInt(p.get("width", "1")));
            return true;
        }
        case kEnableGlow:
            // The whole value is the colour here, not a parameter list as for the shadow and the
            // outline.
            label->enableGlow(strToColor4B(value));
            return true;
        default:
            return false;
    }
}

bool applyMenuItemProperty(eng::MenuItem* item, int number, const std::string& value) {
    // The three images exist on image items alone. Other numbers leave this switch and go on to
    // the one below, so an image item takes "enabled" and "callback" like any other item; a plain
    // item given an image name ends in false there.
    if (auto* images = dynamic_cast<eng::ImageMenuItem*>(item)) {
        switch (number) {
            case kImageNormal:
                images->setNormalImage(imageSprite(value));
                return true;
            case kImageSelected:
                images->setSelectedImage(imageSprite(value));
                return true;
            case kImageDisabled:
                images->setDisabledImage(imageSprite(value));
                return true;
            default:
                break;
        }
    }
    switch (number) {
        case kEnabled:
            item->setEnabled(strToBool(value));
            return true;
        case kCallback: {
            MenuCallback callback = callbackByDescription(value);
            // The description is resolved once, now, and the result is captured by value. A
            // function is set even when the description gave nothing, so a click then does nothing
            // and an earlier callback is gone.
            item->setCallback([callback](eng::MenuItem* sender) {
                if (callback) callback(sender);
            });
            return true;
        }
        default:
            return false;
    }
}

// "grayscale" and "default" are the engine's; any other name is one of the game's own, made
// once and then shared.
void applyShaderProgram(eng::Node* node, const std::string& name) {
    eng::ShaderProgram* program = eng::ShaderLibrary::instance().builtin(name);
    // Declared outside the branch that fills it, so that a newly made program is still held when
    // the sprite takes it at the end.
    IntrusivePtr<eng::ShaderProgram> created;
    // Three sources in order: the engine's own, one already in the cache, and last one made on
    // demand.
    if (!program) program = CustomShadersCache::shared().find(name);
    if (!program) {
        created = CustomShadersCache::shared().program(name);
        program = created.get();
    }
    if (!program) {
        log_once("cannot create GL shader program by name %s", name);
        return;
    }
    // Another kind of node is left unchanged, although the program has been looked up, or even
    // made, by then.
    if (auto* sprite = dynamic_cast<eng::Sprite*>(node)) sprite->setShaderProgram(program);
}

// Properties that name a node kind: applied only to nodes of that kind, and counted as
// handled on any other node, except the few that a node of another kind may take itself.
// Labels, menu items and scroll menus are NodeExt and take theirs in their own
// setProperty(number, value), which is asked first.
bool applyKindProperty(eng::Node* node, int number, const std::string& value, const std::string& raw) {
    // The kinds are asked one after another, and a false from one passes the number to the next,
    // so a node that is of two of these kinds gets both chances before the switch below.
    if (auto* label = dynamic_cast<Text*>(node))
        if (applyLabelProperty(label, number, value, raw)) return true;
    if (auto* sprite = dynamic_cast<eng::Sprite*>(node))
        if (applySpriteProperty(sprite, number, value)) return true;
    if (auto* bar = dynamic_cast<eng::ProgressBar*>(node))
        if (applyProgressBarProperty(bar, number, value)) return true;
    if (auto* slider = dynamic_cast<eng::Slider*>(node))
        if (applySliderProperty(slider, number, value)) return true;
    if (auto* item = dynamic_cast<eng::MenuItem*>(node))
        if (applyMenuItemProperty(item, number, value)) return true;
    switch (number) {
        // Works on any node. A description that gives no action runs nothing and still counts as
        // handled.
        case kAnimation:
            if (IntrusivePtr<eng::Action> action = load_action(value))
                node->runAction(eng::RefPtr<eng::Action>(action.get()));
            return true;
        case kShaderProgram:
            applyShaderProgram(node, value);
            return true;
        // False lets setPropertyOn() offer these to the node's NodeExt by name, for a node that is
        // none of the kinds above but has its own percent or enabled state.
        case kEnabled:
        case kProgressType:
        case kPercent:
        case kMidpoint:
        case kBarChangeRate:
            return false;
        default:
            // A built-in name on the wrong kind of node is accepted and ignored: "fontsize" on a
            // sprite returns true here. Numbers booked above kShaderProgram return false, so they
            // still go on to the lookup by name.
            return isInTable(number) && number <= kShaderProgram;
    }
}

}  // namespace

namespace {
// Goes up with each bookProperty(), so a changed value means that numbers looked up earlier may be
// out of date.
int tableChanges = 0;
}  // namespace

// Touches no node, so the result can be kept and applied many times. Whether the kind is kNone
// depends on the number alone, never on the text, and readKeptValue() relies on that.
TypedValue readNodeValue(int number, std::string_view text) {
    // A number without a case below leaves the kind as it starts, which callers test as kNone.
    TypedValue v = TypedValue();
    auto single = [&](float f) {
        v.kind = TypedValue::kNumber;
        v.x = f;
    };
    auto pair = [&](float a, float b) {
        v.kind = TypedValue::kPair;
        v.x = a;
        v.y = b;
    };
    auto integer = [&](int i) {
        v.kind = TypedValue::kInteger;
        v.integer = i;
    };
    auto flag = [&](bool b) {
        v.kind = TypedValue::kFlag;
        v.flag = b;
    };
    switch (number) {
        case kPos:
        case kCenter: {
            eng::Vec2 p = strToPoint(text);
            pair(p.x, p.y);
            break;
        }
        case kX:
        case kY:
        case kRotation:
            single(strToFloat(text));
            break;
        case kScale:
            // An 'x' anywhere in the text makes it a pair: "1x2" gives 1 and 2, "0.5" gives a
            // single number for both axes.
            if (text.find('x') != std::string_view::npos) {
                eng::Vec2 s = strToPoint(text);
                pair(s.x, s.y);
            } else {
                single(strToFloat(text));
            }
            break;
        case kSize: {
            eng::Size s = strToSize(text);
            pair(s.width, s.height);
            break;
        }
        case kVisible:
        case kCascadeColor:
        case kCascadeOpacity:
            flag(strToBool(text));
            break;
        // Opacity is not limited to a byte here; that happens when it is applied.
        case kLocalZ:
        case kGlobalZ:
        case kTag:
        case kOpacity:
            integer(strToInt(text));
            break;
        case kColor: {
            eng::Color3B c = strToColor3B(text);
            v.kind = TypedValue::kRgb;
            v.r = c.r;
            v.g = c.g;
            v.b = c.b;
            break;
        }
        default:
            break;
    }
    return v;
}

// Prepares an attribute's value ahead of its use, so that applyAttribute() can set it without
// reading the text again. What comes back as kNone goes the long way through setPropertyOn() on
// each load.
TypedValue readKeptValue(int number, std::string_view text) {
    TypedValue v = TypedValue();
    // A macro may expand differently at each load, so no value is kept, just the fact that the
    // number can be read once expanded. For a name or a type the kind stays kNone, as
    // readNodeValue() has no case for them.
    if (holdsMacro(text)) {
        // Known to be a number only once expanded; "" reads as one of the same kind.
        if (readNodeValue(number, std::string_view()).kind != TypedValue::kNone)
            v.kind = TypedValue::kExpanded;
        return v;
    }
    switch (number) {
        case kType:
        case kPath:
        case kTemplate:
            v.kind = TypedValue::kIgnored;
            return v;
        // The text is not copied into the typed value: applyAttribute() takes the name from the
        // attribute itself.
        case kName:
            v.kind = TypedValue::kName;
            return v;
        default:
            return readNodeValue(number, text);
    }
}

// Starts at 0. Code that keeps property numbers can remember this value beside them and look the
// names up again when it differs.
int propertyTableGeneration() {
    return tableChanges;
}

// Makes a name known in both directions. The counter goes up even when the same pair was there
// before. With a number above kShaderProgram, a node that does not take the property makes
// setProperty() return false.
void bookProperty(const std::string& name, int number) {
    table().add(name, number);
    ++tableChanges;
}

// Gives kUnknownProperty for a name not in the table; setPropertyOn() can still offer such a name
// to the node's NodeExt.
int strToPropertyType(std::string_view name) {
    return table().numbers.find(name);
}

std::string propertyTypeToStr(int number) {
    auto& names = table().names;
    // Looks up with find() because operator[] would add an empty entry, and isInTable() would then
    // take the number for a known one.
    auto it = names.find(number);
    return it == names.end() ? std::string() : it->second;
}

std::string localisedText(const std::string& value) {
    // Translations may carry macros of their own.
    return macros::parse(Language::shared().string(macros::parse(value)));
}

namespace {

// The property by number: the node's NodeExt first, then the table.
bool tryProperty(eng::Node* node, NodeExt* ext, int number, const std::string& value,
                 const std::string& raw) {
    // Asking the NodeExt first lets a node class take over even a common property such as "pos".
    if (ext && ext->setProperty(number, value)) return true;
    // The common properties go before the kind ones, which end by accepting most built-in numbers
    // and would hide them.
    return applyNodeProperty(node, number, value) || applyKindProperty(node, number, value, raw);
}

// Said only once nobody, by number or by name, took the property.
void logUntaken(eng::Node* node, int number) {
    // A known number that nobody took is passed over without a message; just an unknown one is
    // logged.
    if (!isInTable(number))
        log_once("property with name[%d] not dispathed node by name[%s]", number, node->getName());
}

bool applyProperty(eng::Node* node, NodeExt* ext, int number, const std::string& value,
                   const std::string& raw) {
    // There is no attribute name here, so unlike setPropertyOn() this cannot fall back on the
    // NodeExt's lookup by name.
    if (tryProperty(node, ext, number, value, raw)) return true;
    logUntaken(node, number);
    return false;
}

// The value with its macros expanded; `raw` itself when it holds none, as most values do.
const std::string& expandedValue(const std::string& raw, std::string& storage) {
    // The result refers either to `raw` or to `storage`, so both must outlive its use; callers
    // declare `storage` next to the reference.
    if (!holdsMacro(raw)) return raw;
    storage = macros::parse(raw);
    return storage;
}

}  // namespace

bool setPropertyOn(eng::Node* node, NodeExt* ext, int number, std::string_view name,
                   std::string_view rawValue) {
    // A plain node and a plain value: the common case needs no copy of the text.
    if (!ext && !holdsMacro(rawValue) && applyNodeProperty(node, number, rawValue)) return true;
    // From here on strings are needed. The raw text travels beside the expanded value because a
    // label stores it as its source.
    std::string raw(rawValue);
    std::string storage;
    const std::string& value = expandedValue(raw, storage);
    if (tryProperty(node, ext, number, value, raw)) return true;
    // Second chance, by name, for a property the node's class knows just by its name, or a
    // built-in one that applyKindProperty() turned down.
    if (ext && ext->setProperty(std::string(name), value)) return true;
    logUntaken(node, number);
    return false;
}

namespace {

// Nothing between an expansion and the reading of its number loads or expands again, so one
// buffer serves every value.
std::string expansion;

bool applyAttribute(eng::Node* node, NodeExt* ext, const PropertyAttribute& property) {
    // A plain node and a value read when its document was: nothing or little left to do.
    if (!ext) {
        // A node with a NodeExt skips this switch, because its class must be asked before any
        // common property is set.
        switch (property.typed.kind) {
            case TypedValue::kNone:
                break;
            case TypedValue::kIgnored:
                return true;
            case TypedValue::kName:
                node->setName(std::string(property.value));
                return true;
            case TypedValue::kExpanded: {
                // A value that is one macro is that macro's text, found without a lookup.
                const std::string* text = property.typed.macro ? property.typed.macro->plainText() : nullptr;
                // Null covers both cases: the value is not a single macro, or that macro has no
                // plain text to give. The whole value is then expanded into the shared buffer.
                if (!text) {
                    macros::parseInto(property.value, expansion);
                    text = &expansion;
                }
                // Cannot come back as kNone: readKeptValue() chose kExpanded after checking that
                // this number has a kind.
                applyTypedNodeProperty(node, property.number, readNodeValue(property.number, *text));
                return true;
            }
            default:
                applyTypedNodeProperty(node, property.number, property.typed);
                return true;
        }
    }
    // Takes nodes with a NodeExt and values that were not typed, starting from the text of the
    // attribute.
    return setPropertyOn(node, ext, property.number, property.name, property.value);
}

}  // namespace

bool setPropertyOn(eng::Node* node, NodeExt* ext, const PropertyAttribute& property) {
    return applyAttribute(node, ext, property);
}

// Applies a half-open range in its order, so a later attribute works on what earlier ones have
// set, as "strech" does after "size". Results are dropped: one attribute that nobody takes does
// not stop the rest.
void setPropertiesOn(eng::Node* node, NodeExt* ext, const PropertyAttribute* first,
                     const PropertyAttribute* last) {
    for (; first != last; ++first) applyAttribute(node, ext, *first);
}

bool setPropertyOn(eng::Node* node, NodeExt* ext, std::string_view name, const std::string& value) {
    // A null node counts as handled here, while the overload by number returns false for it.
    // "template" is stopped before the lookup, as the NodeExt would otherwise be offered it first.
    if (!node || name == "template") return true;
    return setPropertyOn(node, ext, strToPropertyType(name), name, value);
}

bool setProperty(eng::Node* node, const std::string& name, const std::string& value) {
    // NodeExt is a separate base that just some nodes have, so this cast gives null for a plain
    // node, and for a null one.
    return setPropertyOn(node, dynamic_cast<NodeExt*>(node), name, value);
}

bool setProperty(eng::Node* node, int number, const std::string& rawValue) {
    if (!node) return false;
    std::string storage;
    const std::string& value = expandedValue(rawValue, storage);
    // Both texts go on: the expanded one to be applied, the raw one for a label to keep.
    return applyProperty(node, dynamic_cast<NodeExt*>(node), number, value, rawValue);
}

}  // namespace xmlLoader
