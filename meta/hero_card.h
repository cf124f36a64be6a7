#pragma once
// The card of one hero, opened from the hero room: five skill buttons that select and
// raise skills, skill reset, level purchase and squad membership.
//
// Layout "ini/heroroom2/heroinfo.xml", loaded with the macros "heroname", "card_position_x"
// and "card_position_y" (the room's list item). The card's copy of the item is the menu
// item "card"; the skill buttons are "info/skills/0" ... "info/skills/4". The room stays
// on the loader's directory stack while the card loads, so "train" and "video:10xp" inside
// the card reach the room.
#include <string>
#include <vector>

#include "markup/intrusive_ptr.h"
#include "markup/layer_ext.h"
#include "markup/ml_menu_item.h"
#include "meta/laboratory_blur.h"

class HeroRoom2;

class HeroCard : public LaboratoryBlur<LayerExt> {
public:
    static constexpr const char* kLayout = "ini/heroroom2/heroinfo.xml";
    static constexpr const char* kSkillPointEffect = "ini/heroroom2/actions/increase_skillpoint.xml";
    // The card and the squad widget show experience and level-up up to this level.
    static constexpr int kLevelLimit = 15;

    static IntrusivePtr<HeroCard> create(HeroRoom2* room, int index, eng::Node* listItem) {
        return createAndInit<HeroCard>(room, index, listItem);
    }
    bool init() override { return LayerExt::init(); }
    bool init(HeroRoom2* room, int index, eng::Node* listItem);

    void fetch();
    void fetchCard();
    void fetchSquad();
    void fetchPreview();
    void fetchParameters();
    void fetchSkills();
    void fetchMenu();

    // A first press selects (and highlights a slot that can be raised); a second press on
    // the selected slot raises it. -1 clears the selection.
    void skillSelect(int slot);
    void skillUpgrade();
    void skillReset();
    void skillShowDescription();
    void squad(bool in);
    void buyLevel();
    int getBuyLevelCost() const;

    MenuCallback get_callback_by_description(const std::string& description) override;

    int getHeroIndex() const { return index_; }
    int getSelectedSkill() const { return selectedSkill_; }
    mlMenuItem* getSkillButton(int slot) const;

private:
    bool canRaise(int slot) const;

    int index_ = -1;
    int selectedSkill_ = -1;
    HeroRoom2* room_ = nullptr;  // the room outlives its card: it closes the card first
    std::vector<IntrusivePtr<mlMenuItem>> skillButtons_;
};
