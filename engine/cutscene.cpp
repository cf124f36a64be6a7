/*
 * Builds a node tree from XML and plays its key frames as one timeline. Loading creates each node,
 * sets its attributes and adds a channel for each property that its keys animate. Playing turns
 * the summed seconds into a frame number, and each channel then works out its value for that frame
 * from its sorted keys. The frame count has to be set before the children are loaded, because key
 * frames are clamped to it.
 */
#include "engine/cutscene.h"

#include <pugixml.hpp>

#include <algorithm>
#include <cmath>

#include "engine/label.h"
#include "engine/platform.h"
#include "engine/sprite.h"
#include "engine/texture_io.h"
#include "engine/xml_file.h"

namespace eng {

namespace {

// Bounds the recursion of the loader; elements nested below this level are dropped.
constexpr int kMaxDepth = 64;
// Frame numbers up to this limit are exact as floats, which the arithmetic in update and apply
// needs.
constexpr int kMaxFrames = 1 << 20;

using Property = CutsceneNode::Property;

struct PropertyName {
    const char* attribute;
    Property property;
};
// "scale" is not listed because it stands for two properties; keys() handles it apart.
constexpr PropertyName kAnimated[] = {
    {"x", Property::X},
    {"y", Property::Y},
    {"scalex", Property::ScaleX},
    {"scaley", Property::ScaleY},
    {"rotation", Property::Rotation},
    {"opacity", Property::Opacity},
    {"visible", Property::Visible},
};

// Anything but these three spellings counts as visible, an empty value included. The result is a
// float so that visibility fits the same key list as the other properties.
float visibleValue(const pugi::xml_attribute& a) {
    std::string_view v = a.value();
    return v == "0" || v == "false" || v == "no" ? 0.0f : 1.0f;
}

void set(Node& n, Property p, float v) {
    switch (p) {
        case Property::X:
            n.setPositionX(v);
            break;
        case Property::Y:
            n.setPositionY(v);
            break;
        case Property::ScaleX:
            n.setScaleX(v);
            break;
        case Property::ScaleY:
            n.setScaleY(v);
            break;
        case Property::Rotation:
            n.setRotation(v);
            break;
        case Property::Opacity:
            // Rounds and clamps before the narrowing cast; 256 would otherwise wrap to 0 and hide
            // the node.
            n.setOpacity(uint8_t(std::clamp(std::lround(v), 0L, 255L)));
            break;
        case Property::Visible:
            n.setVisible(v != 0);
            break;
    }
}

// The loader dereferences the result without a check, so a label or image that fails to load is
// replaced by another node, which still carries its attributes, keys and children.
RefPtr<Node> makeNode(const pugi::xml_node& e) {
    std::string_view kind = e.name();
    if (kind == "label") {
        std::string font = e.attribute("font").as_string();
        std::string text = e.attribute("text").as_string();
        RefPtr<Label> label;
        const float size = attributeFloat(e.attribute("size"), 24);
        const bool bitmap = font.find(".fnt") != std::string::npos,
                   trueType = font.find(".ttf") != std::string::npos;
        if (bitmap) label = Label::createWithBMFont(font, text);
        if (trueType) label = Label::createWithTTF({font, size}, text);
        // A font that cannot be loaded falls back to the system font, so the text still shows.
        if (!label)
            label =
                Label::createWithSystemFont(text, bitmap || trueType || font.empty() ? "Arial" : font, size);
        return label ? RefPtr<Node>(label) : Node::create();
    }
    if (const char* image = e.attribute("image").as_string(); *image) {
        if (auto sprite = Sprite::create(image)) return sprite;
        return Sprite::create();  // the log says which image is missing; the tree stays whole
    }
    return Node::create();
}

void applyAttributes(Node& n, const pugi::xml_node& e) {
    if (auto a = e.attribute("name")) n.setName(a.as_string());
    if (auto a = e.attribute("tag")) n.setTag(attributeInt(a));
    // The node's own anchor is the default for each axis, so a file may set one axis and leave the
    // other as the node type made it.
    Vec2 anchor = n.getAnchorPoint();
    n.setAnchorPoint(Vec2(attributeFloat(e.attribute("anchorx"), anchor.x),
                          attributeFloat(e.attribute("anchory"), anchor.y)));
    n.setPosition(attributeFloat(e.attribute("x")), attributeFloat(e.attribute("y")));
    // Must come before scalex and scaley, so that either can override its axis.
    if (auto a = e.attribute("scale")) n.setScale(attributeFloat(a, 1));
    if (auto a = e.attribute("scalex")) n.setScaleX(attributeFloat(a, 1));
    if (auto a = e.attribute("scaley")) n.setScaleY(attributeFloat(a, 1));
    if (auto a = e.attribute("rotation")) n.setRotation(attributeFloat(a));
    if (auto a = e.attribute("opacity")) set(n, Property::Opacity, attributeFloat(a, 255));
    if (auto a = e.attribute("visible")) n.setVisible(visibleValue(a) != 0);
}

struct Loader {
    std::vector<CutsceneNode::Channel>& channels;
    int frameCount;

    // Goes through the key elements once for each property, since one key may set several. A
    // property that no key mentions gets no channel.
    void keys(Node& n, const pugi::xml_node& e) {
        for (const PropertyName& p : kAnimated) {
            std::vector<CutsceneNode::Key> list;
            auto add = [&](const pugi::xml_node& k, const char* attr) {
                auto a = k.attribute(attr);
                if (!a) return false;
                // A key outside the timeline moves to its nearest end: with 120 frames, frame 200
                // becomes 119.
                int frame = std::clamp(attributeInt(k.attribute("frame")), 0, frameCount - 1);
                float v = p.property == Property::Visible ? visibleValue(a) : attributeFloat(a);
                list.push_back({frame, v});
                return true;
            };
            for (const pugi::xml_node& k : e.children("key")) {
                if (add(k, p.attribute)) continue;
                // "scale" drives both axes unless a key names one of them.
                if (p.property == Property::ScaleX || p.property == Property::ScaleY) add(k, "scale");
            }
            // Keeps empty lists out of the channels; apply reads the first key without checking.
            if (list.empty()) continue;
            // Stable, so keys on the same frame stay in file order and the last one written wins
            // in apply.
            std::stable_sort(list.begin(), list.end(), [](auto& a, auto& b) { return a.frame < b.frame; });
            channels.push_back({RefPtr<Node>(&n), p.property, std::move(list)});
        }
    }

    void children(Node& parent, const pugi::xml_node& e, int depth) {
        if (depth > kMaxDepth) return;
        for (const pugi::xml_node& c : e.children()) {
            std::string_view kind = c.name();
            // Skips key elements, which keys() reads, and unknown elements along with all they
            // contain.
            if (kind != "node" && kind != "label") continue;
            RefPtr<Node> n = makeNode(c);
            applyAttributes(*n, c);
            keys(*n, c);
            children(*n, c, depth + 1);
            parent.addChild(n.get(), attributeInt(c.attribute("z")));
        }
    }
};

}  // namespace

RefPtr<CutsceneNode> CutsceneNode::createFromFile(const std::string& path) {
    auto text = media::readText(path);
    if (!text) {
        log("CutsceneNode: cannot read \"" + path + "\"");
        return nullptr;
    }
    return createFromText(*text, path);
}

RefPtr<CutsceneNode> CutsceneNode::createFromText(std::string_view xml, const std::string& path) {
    pugi::xml_document doc;
    pugi::xml_node root;
    if (parseXml(doc, xml, path)) root = doc.child("cutscene");
    if (!root) {
        log("CutsceneNode: \"" + path + "\" is not a cut-scene file");
        return nullptr;
    }
    auto node = RefPtr<CutsceneNode>::adopt(new CutsceneNode());
    node->frameCount_ = std::clamp(attributeInt(root.attribute("frames"), 1), 1, kMaxFrames);
    float fps = attributeFloat(root.attribute("fps"), 30);
    // The rate has to be finite and above zero, as gotoFrame divides by it.
    node->fps_ = std::isfinite(fps) && fps > 0 ? fps : 30;
    node->setContentSize(
        Size(attributeFloat(root.attribute("width")), attributeFloat(root.attribute("height"))));
    Loader{node->channels_, node->frameCount_}.children(*node, root, 0);
    // Scheduled once at load; update returns at once until play is called.
    node->scheduleUpdate();
    return node;
}

void CutsceneNode::apply(int frame) {
    frame_ = frame;
    for (const Channel& c : channels_) {
        const auto& keys = c.keys;
        if (frame < keys.front().frame) continue;  // before its first key a node keeps its own value
        // Finds the first key later than the frame. The check above guarantees a key before it, so
        // stepping back by one is valid.
        auto after = std::upper_bound(keys.begin(), keys.end(), frame,
                                      [](int f, const Key& k) { return f < k.frame; });
        const Key& a = *(after - 1);
        float v = a.value;
        if (after != keys.end() && c.property != Property::Visible) {
            // With x at -40 on frame 0 and 240 on frame 60, frame 15 gives t = 0.25 and x = 30.
            // The divisor is at least 1, because the next key is later than this frame.
            float t = float(frame - a.frame) / float(after->frame - a.frame);
            v = a.value + (after->value - a.value) * t;
        }
        set(*c.node, c.property, v);
    }
}

void CutsceneNode::gotoFrame(int frame) {
    frame = std::clamp(frame, 0, frameCount_ - 1);
    // Keeps the time in step with the frame, so a timeline that is playing carries on from here.
    time_ = float(frame) / fps_;
    apply(frame);
}

// Replaces a callback still waiting from an earlier play, which is then not called. With a single
// frame the callback comes on the next update, not from here.
void CutsceneNode::play(std::function<void()> onLastFrame) {
    onLastFrame_ = std::move(onLastFrame);
    playing_ = true;
    time_ = 0;
    apply(0);
}

void CutsceneNode::update(float dt) {
    if (!playing_) return;
    time_ += dt;
    const int last = frameCount_ - 1;
    // A small tolerance keeps a frame from being lost to float sums of dt.
    // Compared as a float first: a file's huge "fps" puts the frame beyond the int range.
    const float at = std::floor(time_ * fps_ + 1e-4f);
    // The negated comparison also sends NaN to the last frame, so the cast only sees values from 0
    // up to last.
    const int frame = !(at < float(last)) ? last : at < 0 ? 0 : int(at);
    if (frame != frame_) apply(frame);
    if (frame == last) {
        // The state is cleared and the callback moved out before the call, so the callback may
        // start play again with a new one. Nothing here touches the node afterwards.
        playing_ = false;
        auto done = std::move(onLastFrame_);
        onLastFrame_ = nullptr;
        if (done) done();
    }
}

}  // namespace eng
