/*
 * Looks up a node by path below a given root and changes its text, visibility, image or animation,
 * doing nothing when the lookup fails. That lets one filling routine serve layouts that leave some
 * nodes out. The animated helpers first stop whatever the node is running, so repeated calls
 * replace each other instead of piling up.
 */
#include "meta/hero_room2_nodes.h"

#include "engine/action_transform.h"
#include "engine/label.h"
#include "markup/action_text.h"
#include "markup/macros.h"
#include "markup/node_ext.h"
#include "markup/node_path.h"
#include "markup/text.h"
#include "markup/values.h"
#include "markup/xml_loader.h"
#include "meta/hero_room2_progress.h"
#include "units/ml_unit_info.h"

namespace heroroom {

// Two unrelated label types are tried in turn, the markup Text first; a node of another type is
// left as it is.
void setTextAt(eng::Node* root, const std::string& path, const std::string& text) {
    if (auto* label = dynamic_cast<Text*>(getNodeByPath(root, path)))
        label->setString(text);
    else if (auto* plain = dynamic_cast<eng::Label*>(getNodeByPath(root, path)))
        plain->setString(text);
}

void showAt(eng::Node* root, const std::string& path, bool visible) {
    if (eng::Node* node = getNodeByPath(root, path)) node->setVisible(visible);
}

void setImageAt(eng::Node* root, const std::string& path, const std::string& image) {
    if (eng::Node* node = getNodeByPath(root, path)) xmlLoader::setProperty(node, xmlLoader::kImage, image);
}

void countTo(eng::Node* root, const std::string& path, float value, float seconds,
             const std::string& suffix) {
    eng::Node* node = getNodeByPath(root, path);
    if (!node) return;
    // This stops every action on the node, including those the layout started, so such a node
    // should not carry animations that must go on.
    node->stopAllActions();
    node->runAction(ActionText::create(seconds, value, true, "", suffix));
}

void scaleXTo(eng::Node* root, const std::string& path, float scaleX, float seconds) {
    eng::Node* node = getNodeByPath(root, path);
    if (!node) return;
    node->stopAllActions();
    // The vertical scale is passed back unchanged, so only the width of the bar moves.
    node->runAction(eng::ScaleTo::create(seconds, scaleX, node->getScaleY()));
}

void addEffectAt(eng::Node* root, const std::string& path, const std::string& file, const std::string& macro,
                 const std::string& value) {
    eng::Node* anchor = getNodeByPath(root, path);
    // The effect becomes a sibling of the anchor, so an anchor without a parent has nowhere to put
    // it.
    if (!anchor || !anchor->getParent()) return;
    IntrusivePtr<eng::Node> effect;
    {
        // The value is substituted while the file loads, so the macro has to cover the load and
        // nothing after it.
        macros::Temporal set({{macro, value}});
        effect = xmlLoader::load_node(file);
    }
    if (!effect) return;
    // Both nodes share one parent, so the anchor's position can be copied without converting
    // coordinates.
    effect->setPosition(anchor->getPosition());
    anchor->getParent()->addChild(effect.get());
    if (auto* ext = dynamic_cast<NodeExt*>(effect.get())) ext->runEvent("show");
}

// The folder is joined to the names as it is, so it must bring its own trailing slash, as
// "fightparams/" does. Fractions are cut off, not rounded: 12.9 shows as 12.
void showFightParameters(eng::Node* root, const std::string& folder, int index) {
    const mlUnitInfo::Info& info = mlUnitInfo::shared().info("hero/" + heroName(index));
    setTextAt(root, folder + "attack", intToStr(int(info.damage)));
    setTextAt(root, folder + "armor", intToStr(int(info.armor)));
    setTextAt(root, folder + "speed", intToStr(int(info.velocity)));
    setTextAt(root, folder + "health", intToStr(int(info.health)));
}

}  // namespace heroroom
