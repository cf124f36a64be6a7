#pragma once
// The first hero window: one hero at a time, picked from a row of hero buttons, with its
// picture, level, five skill slots and the buttons that select, deselect, train, reset
// and buy a level.
//
// Layout "ini/selecthero/layer.xml"; inside its child "content": the hero buttons
// "menu/hero1", "menu/hero2", ... (button k shows hero k), the text "level", the progress
// timer "level_timer", the skill buttons "menu/skill0" ... "menu/skill4", the skill marks
// "skills/skill0" ... and the text "points". Pictures come from the configuration's
// "resourceHeroRoomFolder". "content" is scaled by the design height / 850.
#include <string>
#include <vector>

#include "markup/intrusive_ptr.h"
#include "markup/layer_ext.h"
#include "markup/ml_menu_item.h"

class SelectHero : public LayerExt {
public:
    static constexpr const char* kLayout = "ini/selecthero/layer.xml";

    static IntrusivePtr<SelectHero> create() { return createAndInit<SelectHero>(); }
    bool init() override;
    void onEnter() override;

    void fetch(int index);
    void selectSkill(int slot);
    void train();
    void reset();
    void select();
    void unselect();
    void buylevel();
    int getBuyLevelCost() const;
    static bool isHeroSelected(int index);
    void appearance() override;
    void disappearance() override;

    MenuCallback get_callback_by_description(const std::string& description) override;

    int getCurrentHero() const { return hero_; }
    int getCurrentSkill() const { return skill_; }
    size_t getHeroButtonsCount() const { return heroButtons_.size(); }

private:
    eng::Node* content();

    std::vector<IntrusivePtr<mlMenuItem>> heroButtons_;
    IntrusivePtr<eng::Node> levelLabel_;
    IntrusivePtr<eng::Node> levelTimer_;
    int hero_ = 0;
    int skill_ = 0;
};
