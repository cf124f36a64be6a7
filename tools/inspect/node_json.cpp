#include "tools/inspect/node_json.h"

#include <cxxabi.h>
#include <rapidjson/ostreamwrapper.h>
#include <rapidjson/prettywriter.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <optional>
#include <string>
#include <typeinfo>

#include "engine/label.h"
#include "engine/menu.h"
#include "markup/ml_menu_item.h"

namespace {

using JsonWriter = rapidjson::PrettyWriter<rapidjson::OStreamWrapper>;

// Short and stable: rounded to four decimals, whole numbers without a fraction, never NaN
// or infinity (which JSON cannot hold).
void writeNumber(JsonWriter& json, float value) {
    double rounded = std::isfinite(value) ? std::round(double(value) * 1e4) / 1e4 : 0;
    // Whole numbers print as integers ("100", not "100.0"); the bound keeps the cast exact.
    if (rounded == std::trunc(rounded) && std::fabs(rounded) < 1e15)
        json.Int64(int64_t(rounded));
    else
        json.Double(rounded);
}

void writePair(JsonWriter& json, float a, float b) {
    json.StartArray();
    writeNumber(json, a);
    writeNumber(json, b);
    json.EndArray();
}

void writeString(JsonWriter& json, const std::string& text) {
    json.String(text.data(), rapidjson::SizeType(text.size()));
}

std::string hexColor(const eng::Color3B& c) {
    char buffer[8];
    std::snprintf(buffer, sizeof buffer, "%02X%02X%02X", c.r, c.g, c.b);
    return buffer;
}

// The caption of an engine menu item: a label named "text" on the item or on its normal
// image.
const eng::Label* caption(const eng::MenuItem& item) {
    if (auto* own = dynamic_cast<const eng::Label*>(item.getChildByName("text"))) return own;
    auto* images = dynamic_cast<const eng::ImageMenuItem*>(&item);
    if (!images || !images->getNormalImage()) return nullptr;
    return dynamic_cast<const eng::Label*>(images->getNormalImage()->getChildByName("text"));
}

// Labels show their string; menu items their own text, also when no image carries it (empty
// when they have none). Other nodes have no text.
std::optional<std::string> shownText(const eng::Node& node) {
    if (auto* label = dynamic_cast<const eng::Label*>(&node)) return label->getString();
    if (auto* item = dynamic_cast<const mlMenuItem*>(&node)) return item->getText();
    auto* item = dynamic_cast<const eng::MenuItem*>(&node);
    if (!item) return std::nullopt;
    const eng::Label* label = caption(*item);
    return label ? label->getString() : std::string();
}

}  // namespace

std::string nodeClassName(const eng::Node& node) {
    const char* raw = typeid(node).name();
    int status = 0;
    std::unique_ptr<char, void (*)(void*)> demangled(abi::__cxa_demangle(raw, nullptr, nullptr, &status),
                                                     std::free);
    std::string name = status == 0 && demangled ? demangled.get() : raw;
    if (name.rfind("eng::", 0) == 0) name.erase(0, 5);
    return name;
}

namespace {

void writeNode(JsonWriter& json, const eng::Node& node) {
    json.StartObject();
    json.Key("class");
    writeString(json, nodeClassName(node));
    json.Key("name");
    writeString(json, node.getName());
    json.Key("tag");
    json.Int(node.getTag());
    json.Key("pos");
    writePair(json, node.getPositionX(), node.getPositionY());
    json.Key("scale");
    writePair(json, node.getScaleX(), node.getScaleY());
    json.Key("rotation");
    writeNumber(json, node.getRotation());
    json.Key("anchor");
    writePair(json, node.getAnchorPoint().x, node.getAnchorPoint().y);
    json.Key("size");
    writePair(json, node.getContentSize().width, node.getContentSize().height);
    json.Key("visible");
    json.Bool(node.isVisible());
    json.Key("z");
    json.Int(node.getLocalZOrder());
    json.Key("opacity");
    json.Int(int(node.getOpacity()));
    json.Key("color");
    writeString(json, hexColor(node.getColor()));
    if (std::optional<std::string> text = shownText(node)) {
        json.Key("text");
        writeString(json, *text);
    }
    json.Key("children");
    json.StartArray();
    for (const auto& child : node.getChildren()) writeNode(json, *child);
    json.EndArray();
    json.EndObject();
}

}  // namespace

void writeNodeJson(std::ostream& out, const eng::Node& node) {
    rapidjson::OStreamWrapper stream(out);
    JsonWriter json(stream);
    // Two spaces a level, and arrays on one line: "pos": [10, 20].
    json.SetIndent(' ', 2);
    json.SetFormatOptions(rapidjson::kFormatSingleLineArray);
    json.SetMaxDecimalPlaces(4);
    writeNode(json, node);
}
