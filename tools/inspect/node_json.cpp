#include "tools/inspect/node_json.h"

#include <cxxabi.h>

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

std::string quoted(const std::string& text) {
    std::string out = "\"";
    for (unsigned char c : text) {
        switch (c) {
            case '"':
                out += "\\\"";
                break;
            case '\\':
                out += "\\\\";
                break;
            case '\n':
                out += "\\n";
                break;
            case '\t':
                out += "\\t";
                break;
            case '\r':
                out += "\\r";
                break;
            default:
                if (c < 0x20) {
                    char buffer[8];
                    std::snprintf(buffer, sizeof buffer, "\\u%04x", c);
                    out += buffer;
                } else {
                    out += char(c);
                }
        }
    }
    return out + "\"";
}

// Short and stable: up to four decimals, no trailing zeros, never NaN or infinity.
std::string number(float value) {
    if (!std::isfinite(value)) value = 0;
    char buffer[48];
    std::snprintf(buffer, sizeof buffer, "%.4f", double(value));
    std::string text = buffer;
    while (text.back() == '0') text.pop_back();
    if (text.back() == '.') text.pop_back();
    if (text == "-0") text = "0";
    return text;
}

std::string pair(float a, float b) {
    return "[" + number(a) + ", " + number(b) + "]";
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

void writeNodeJson(std::ostream& out, const eng::Node& node, int indent) {
    std::string pad(size_t(indent) * 2, ' ');
    std::string in = pad + "  ";
    out << "{\n";
    out << in << "\"class\": " << quoted(nodeClassName(node)) << ",\n";
    out << in << "\"name\": " << quoted(node.getName()) << ",\n";
    out << in << "\"tag\": " << node.getTag() << ",\n";
    out << in << "\"pos\": " << pair(node.getPositionX(), node.getPositionY()) << ",\n";
    out << in << "\"scale\": " << pair(node.getScaleX(), node.getScaleY()) << ",\n";
    out << in << "\"rotation\": " << number(node.getRotation()) << ",\n";
    out << in << "\"anchor\": " << pair(node.getAnchorPoint().x, node.getAnchorPoint().y) << ",\n";
    out << in << "\"size\": " << pair(node.getContentSize().width, node.getContentSize().height) << ",\n";
    out << in << "\"visible\": " << (node.isVisible() ? "true" : "false") << ",\n";
    out << in << "\"z\": " << node.getLocalZOrder() << ",\n";
    out << in << "\"opacity\": " << int(node.getOpacity()) << ",\n";
    out << in << "\"color\": " << quoted(hexColor(node.getColor())) << ",\n";
    if (std::optional<std::string> text = shownText(node))
        out << in << "\"text\": " << quoted(*text) << ",\n";
    const auto& children = node.getChildren();
    out << in << "\"children\": [";
    for (size_t i = 0; i < children.size(); ++i) {
        out << (i ? ", " : "");
        writeNodeJson(out, *children[i], indent + 2);
    }
    out << "]\n" << pad << "}";
}
