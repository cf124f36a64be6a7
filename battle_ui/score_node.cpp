#include "battle_ui/score_node.h"

IntrusivePtr<ScoreNode> ScoreNode::create(GameLayer* layer, const std::string& file) {
    return createAndInit<ScoreNode>(layer, file);
}

bool ScoreNode::init(GameLayer* layer, const std::string& file) {
    if (!NodeExt::init()) return false;
    layer_ = layer;
    if (!file.empty()) NodeExt::load(file);
    return true;
}

void ScoreNode::displayName(const std::string& name, bool opponent) {}

void ScoreNode::setVisibleSurvivalScore(bool on) {
    runEvent(on ? "show_survival" : "hide_survival");
}
