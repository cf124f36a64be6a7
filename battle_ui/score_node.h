#pragma once
// The battle's counters: gold, health, waves and the survival score.
#include <string>

#include "engine/node.h"
#include "markup/intrusive_ptr.h"
#include "markup/node_ext.h"

class GameLayer;

class ScoreNode : public eng::Node, public NodeExt {
public:
    static IntrusivePtr<ScoreNode> create(GameLayer* layer, const std::string& file);
    bool init(GameLayer* layer, const std::string& file);
    eng::Node* as_node_pointer() override { return this; }

    void displayName(const std::string& name, bool opponent);
    void setVisibleSurvivalScore(bool on);
    GameLayer* getGameLayer() const { return layer_; }

protected:
    GameLayer* layer_ = nullptr;
};
