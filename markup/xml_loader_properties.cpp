// The property table: attribute names of node files, their numbers, and what each does.
#include <algorithm>
#include <map>
#include <unordered_map>

#include "markup/language.h"
#include "markup/log.h"
#include "markup/macros.h"
#include "markup/node_path.h"
#include "markup/values.h"
#include "markup/xml_loader.h"

namespace xmlLoader {

namespace {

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

struct PropertyTable {
    std::unordered_map<std::string, int> numbers;
    std::map<int, std::string> names;

    PropertyTable() {
        for (const auto& p : kPropertyNames) add(p.name, p.number);
    }
    void add(const std::string& name, int number) {
        numbers[name] = number;
        names[number] = name;
    }
};

PropertyTable& table() {
    static PropertyTable t;
    return t;
}

uint8_t toByte(int value) {
    return uint8_t(std::clamp(value, 0, 255));
}

// The properties every node has. False for a number this table does not know.
bool applyNodeProperty(eng::Node* node, int number, const std::string& value) {
    switch (number) {
        case kType:
        case kPath:
        case kTemplate:
            return true;  // read by the loader itself
        case kPos:
            node->setPosition(strToPoint(value));
            return true;
        case kX:
            node->setPositionX(strToFloat(value));
            return true;
        case kY:
            node->setPositionY(strToFloat(value));
            return true;
        case kScale:
            if (value.find('x') != std::string::npos) {
                eng::Vec2 s = strToPoint(value);
                node->setScale(s.x, s.y);
            } else {
                node->setScale(strToFloat(value));
            }
            return true;
        case kRotation:
            node->setRotation(strToFloat(value));
            return true;
        case kStrech:
            strechNode(node, strToStrech(value));
            return true;
        case kSize:
            node->setContentSize(strToSize(value));
            return true;
        case kVisible:
            node->setVisible(strToBool(value));
            return true;
        case kLocalZ:
            node->setLocalZOrder(strToInt(value));
            return true;
        case kGlobalZ:
            node->setGlobalZOrder(float(strToInt(value)));
            return true;
        case kCenter:
            node->setAnchorPoint(strToPoint(value));
            return true;
        case kTag:
            node->setTag(strToInt(value));
            return true;
        case kCascadeColor:
            node->setCascadeColorEnabled(strToBool(value));
            return true;
        case kCascadeOpacity:
            node->setCascadeOpacityEnabled(strToBool(value));
            return true;
        case kName:
            node->setName(value);
            return true;
        case kOpacity:
            node->setOpacity(toByte(strToInt(value)));
            return true;
        case kColor:
            node->setColor(strToColor3B(value));
            return true;
        default:
            return false;
    }
}

// Properties that name a node kind: applied only to nodes of that kind, and counted as
// handled on any other node. Each kind books its setter here when its class exists.
bool applyKindProperty(eng::Node* node, int number, const std::string& value) {
    switch (number) {
        case kImage:
        case kBlending:
        case kTextureParameter:
        case kTextureRect:
        case kAnimation:
        case kImageNormal:
        case kImageSelected:
        case kImageDisabled:
        case kText:
        case kFont:
        case kFontTtf:
        case kFontSize:
        case kTextWidth:
        case kTextAlign:
        case kEnableShadow:
        case kDisableShadow:
        case kEnableOutline:
        case kEnableGlow:
        case kCallback:
        case kScaleEffect:
        case kSound:
        case kCols:
        case kAlignStartPos:
        case kGridSize:
        case kScissorRect:
        case kScissorEnabled:
        case kScrollEnabled:
        case kAllowScrollByX:
        case kAllowScrollByY:
        case kMouseScrollEnabled:
        case kMouseScrollSpeed:
        case kUseBlur:
        case kProgressImage:
        case kShaderProgram:
            return true;
        // These are left to the node itself on kinds that do not have them.
        case kEnabled:
        case kProgressType:
        case kPercent:
        case kMidpoint:
        case kBarChangeRate:
            return false;
        default:
            return false;
    }
}

bool isInTable(int number) {
    return table().names.count(number) != 0;
}

}  // namespace

void bookProperty(const std::string& name, int number) {
    table().add(name, number);
}

int strToPropertyType(std::string_view name) {
    auto& numbers = table().numbers;
    auto it = numbers.find(std::string(name));
    return it == numbers.end() ? kUnknownProperty : it->second;
}

std::string propertyTypeToStr(int number) {
    auto& names = table().names;
    auto it = names.find(number);
    return it == names.end() ? std::string() : it->second;
}

std::string localisedText(const std::string& value) {
    // Translations may carry macros of their own.
    return macros::parse(Language::shared().string(macros::parse(value)));
}

bool setProperty(eng::Node* node, const std::string& name, const std::string& value) {
    if (!node || name == "template") return true;
    if (setProperty(node, strToPropertyType(name), value)) return true;
    if (auto* ext = dynamic_cast<NodeExt*>(node)) return ext->setProperty(name, macros::parse(value));
    return false;
}

bool setProperty(eng::Node* node, int number, const std::string& rawValue) {
    if (!node) return false;
    std::string value = macros::parse(rawValue);
    if (auto* ext = dynamic_cast<NodeExt*>(node))
        if (ext->setProperty(number, value)) return true;
    if (applyNodeProperty(node, number, value) || applyKindProperty(node, number, value)) return true;
    if (!isInTable(number))
        log_once("property with name[%d] not dispathed node by name[%s]", number, node->getName());
    return false;
}

}  // namespace xmlLoader
