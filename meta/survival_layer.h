#pragma once
// The survival window: one panel per listed survival level, each starting its level in
// survival mode once the player has the gold its price asks (the battle pays its own entry).
//
// "ini/survival/levels.xml" lists the levels (its "levels" children: "number", "lives",
// "price"); "ini/survival/base_ui.xml" is the window, whose node "levels" holds one
// placeholder per panel named by the level's place in the list from 1; every panel is
// "ini/survival/level_panel_ui.xml" with the level's macros set.
#include <string>
#include <vector>

#include "markup/intrusive_ptr.h"
#include "markup/layer_ext.h"

class SurvivalLayer : public LayerExt {
public:
    struct Level {
        int number = 0;
        int lives = 0;
        int price = 0;
        std::string storeText;
    };

    // Null when either file is missing.
    static IntrusivePtr<SurvivalLayer> create() { return createAndInit<SurvivalLayer>(); }
    bool init() override;
    MenuCallback get_callback_by_description(const std::string& description) override;

    // -1 when no listed level has that number.
    int getPrice(int number) const;
    // Closes the window; true when the gold covers the level's price.
    bool payForPlay(int number);

    // Read again by each new window.
    static const std::vector<Level>& levels();

    static constexpr const char* kLevelsFile = "ini/survival/levels.xml";
    static constexpr const char* kLayoutFile = "ini/survival/base_ui.xml";
    static constexpr const char* kPanelFile = "ini/survival/level_panel_ui.xml";

private:
    static void readLevels();
    void buildPanels();
};

// One level's panel; it belongs to its window and never keeps the window alive.
class SurvivalLevelPanel : public eng::Node, public NodeExt {
public:
    static IntrusivePtr<SurvivalLevelPanel> create(SurvivalLayer* window, const SurvivalLayer::Level& level) {
        return createAndInit<SurvivalLevelPanel>(window, level);
    }
    bool init(SurvivalLayer* window, const SurvivalLayer::Level& level);
    using NodeExt::init;
    MenuCallback get_callback_by_description(const std::string& description) override;

    // "play": starts the level in survival mode when the window lets it.
    void play();
    const SurvivalLayer::Level& getLevel() const { return level_; }
    eng::Node* getScoreNode() const { return score_; }

private:
    SurvivalLayer* window_ = nullptr;
    SurvivalLayer::Level level_;
    eng::Node* score_ = nullptr;
};
