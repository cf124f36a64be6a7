/*
 * Shows one hero's state in a loaded layout and turns button presses into changes of skills, level
 * and squad. `init` loads the layout, collects the skill buttons and runs `fetch`, which refreshes
 * the card part by part. Presses arrive through `get_callback_by_description`; each handler
 * changes the shared hero or player data first and then re-reads the parts it affects. The levels
 * themselves are not kept here: the card holds the hero's index, the selected slot and the
 * buttons.
 */
#include "meta/hero_card.h"

#include <algorithm>

#include "engine/director.h"
#include "engine/sprite.h"
#include "markup/action_loader.h"
#include "markup/image_manager.h"
#include "markup/language.h"
#include "markup/macros.h"
#include "markup/ml_menu_item.h"
#include "markup/node_path.h"
#include "markup/smart_scene.h"
#include "markup/user_data.h"
#include "markup/values.h"
#include "markup/xml_loader.h"
#include "meta/hero_room2.h"
#include "meta/hero_room2_nodes.h"
#include "meta/hero_room2_progress.h"
#include "meta/map_windows.h"
#include "units/hero_exp.h"

using namespace heroroom;

namespace {

constexpr int kSlots = 5;

// The level is part of the text key: an unlock level of 7 looks up "#complitelevelforunlock_7#".
std::string unlockText(int index) {
    unsigned unlock = HeroExp::shared().getLevelForUnlockHero(heroName(index));
    return Language::shared().string("#complitelevelforunlock_" + intToStr(int(unlock)) + "#");
}

}  // namespace

bool HeroCard::init(HeroRoom2* room, int index, eng::Node* listItem) {
    if (!LayerExt::init() || !LayerBlur::init()) return false;
    index_ = index;
    room_ = room;
    {
        // The macros are set for this block, so the layout has to be loaded inside it. Without a
        // list item a default position is used.
        eng::Vec2 at = listItem ? listItem->getPosition() : eng::Vec2();
        macros::Temporal set({{"heroname", heroName(index)},
                              {"card_position_x", floatToStr(at.x)},
                              {"card_position_y", floatToStr(at.y)}});
        load(kLayout);
    }
    for (int k = 0; k < kSlots; ++k) {
        auto* button = dynamic_cast<mlMenuItem*>(getChildByPath("info/skills/" + intToStr(k)));
        if (button) {
            // `skillSelect` and `fetchSkills` later swap the images on the button, so the
            // originals are kept in its parameters; without them the highlight could not be
            // undone.
            button->getParamCollection().set("imageN", button->getImageNormal());
            button->getParamCollection().set("imageS", button->getImageSelected());
        }
        // A missing button is stored as null to keep the vector index equal to the slot number.
        skillButtons_.emplace_back(button);
    }
    setDispatchBackButton(true);
    // Comes after the buttons are collected, because `fetchSkills` reaches them through
    // `getSkillButton`.
    fetch();
    return true;
}

// Gives null for a slot out of range, including the -1 that stands for no selection, so callers
// can pass the selected slot unchecked.
mlMenuItem* HeroCard::getSkillButton(int slot) const {
    return slot >= 0 && slot < int(skillButtons_.size()) ? skillButtons_[size_t(slot)].get() : nullptr;
}

void HeroCard::fetch() {
    fetchCard();
    fetchSquad();
    fetchPreview();
    fetchParameters();
    fetchSkills();
    fetchMenu();
    if (eng::Node* info = getChildByPath("info")) {
        // Shrinks the panel to the design width but never enlarges it: a width of 1250 on a design
        // width of 1000 scales to 0.8, while 800 stays at 1. The check on the width avoids a
        // division by zero.
        float width = info->getContentSize().width;
        float design = eng::Director::instance().getDesignResolution().width;
        if (width > 0) info->setScale(std::min(1.0f, design / width));
    }
}

void HeroCard::fetchCard() {
    eng::Node* card = getChildByPath("card");
    if (!card) return;
    // The room's own routine fills the card first; the visibility set below must follow it to
    // override what it showed.
    HeroRoom2::fetchHeroCard(card, index_);
    for (const char* path : {"menu_train", "menu_hp/train", "command_in", "command_out"})
        showAt(card, path, false);
    bool shown = isAvailable(index_) && heroLevel(index_).level < kLevelLimit;
    for (const char* path : {"menu_hp/hp", "menu_hp/text", "menu_hp/watchvideo"}) showAt(card, path, shown);
}

// Each state has a pair of nodes, and at most one pair is visible; a hero that is not available
// shows neither.
void HeroCard::fetchSquad() {
    bool available = isAvailable(index_);
    bool selected = isSelected(index_);
    showAt(this, "info/menu_squad/insquad", available && selected);
    showAt(this, "info/menu_squad/button_insquad", available && selected);
    showAt(this, "info/menu_squad/outsquad", available && !selected);
    showAt(this, "info/menu_squad/button_outsquad", available && !selected);
}

void HeroCard::fetchPreview() {
    IntrusivePtr<eng::Action> action =
        xmlLoader::load_action_from_file("ini/heroroom2/actions/" + heroName(index_) + ".xml");
    eng::Node* hero = getChildByPath("info/preview/hero");
    if (!action || !hero) return;
    // `fetch` runs again after a level purchase, so the old action is stopped first or two would
    // animate the same node.
    hero->stopAllActions();
    hero->runAction(action->clone());
}

void HeroCard::fetchParameters() {
    showFightParameters(this, "info/fightparams/", index_);
}

// A slot can be raised while the hero is available, has points left and the slot's level is below
// 3. With levels 3, 1, 0 and a point to spend, slot 0 is refused, slot 1 accepted, and slot 3
// refused as past the end of the list. The range check has to come before the indexing.
bool HeroCard::canRaise(int slot) const {
    std::vector<unsigned> levels = HeroExp::shared().skills(heroName(index_));
    return isAvailable(index_) && skillPoints(index_) != 0 && slot >= 0 && slot < int(levels.size()) &&
           levels[size_t(slot)] < 3;
}

void HeroCard::fetchSkills() {
    std::vector<unsigned> levels = HeroExp::shared().skills(heroName(index_));
    for (int k = 0; k < kSlots; ++k) {
        mlMenuItem* button = getSkillButton(k);
        if (!button) continue;
        if (k >= int(levels.size())) {
            button->setVisible(false);
            continue;
        }
        setTextAt(button, "points", intToStr(int(levels[size_t(k)])) + "/3");
        bool raise = canRaise(k);
        button->setScaleEffect(raise);
        const ParamCollection& images = button->getParamCollection();
        // A slot that cannot be raised uses its normal image for the pressed state too, so
        // pressing it gives no highlight.
        button->setImageSelected(images.get(raise ? "imageS" : "imageN"));
    }
    int points = skillPoints(index_);
    setTextAt(this, "info/skills/reset/points", intToStr(points));
    showAt(this, "info/skills/reset", isAvailable(index_));
    addEffectAt(this, "info/skills/reset/points", kSkillPointEffect, "points", intToStr(points));
}

void HeroCard::fetchMenu() {
    int price = getBuyLevelCost();
    if (auto* levelup = dynamic_cast<mlMenuItem*>(getChildByPath("info/menu/levelup"))) {
        // The card hides level-up where it would buy nothing: at the top level too.
        levelup->setVisible(isAvailable(index_) && heroLevel(index_).level < kLevelLimit &&
                            isLevelForSale(index_));
        setTextAt(levelup, "normal/cost", intToStr(price));
        // Only a button with a disabled image is switched off when gold is short. One without it
        // stays enabled, and its press reaches the short-of-gold branch of `buyLevel`.
        if (!levelup->getImageDisabled().empty()) {
            setTextAt(levelup, "disabled/cost", intToStr(price));
            levelup->setEnabled(gold() >= price);
        }
    }
    // An unlock level of 0 gives no level to name, so the text is left as the layout has it.
    if (!isAvailable(index_) && HeroExp::shared().getLevelForUnlockHero(heroName(index_)) != 0) {
        showAt(this, "info/menu/levelnumbertext", true);
        setTextAt(this, "info/menu/levelnumbertext", unlockText(index_));
    }
}

// With slot 2 selected and raisable, another press on 2 goes to `skillUpgrade`; a press on 3 moves
// the selection instead. A slot that cannot be raised is still selected and described, but not
// highlighted.
void HeroCard::skillSelect(int slot) {
    bool can = canRaise(slot);
    if (slot == selectedSkill_ && can) {
        skillUpgrade();
        return;
    }
    // The old button gets its image back before the selection moves, since `selectedSkill_` is the
    // only record of which one was highlighted.
    if (mlMenuItem* previous = getSkillButton(selectedSkill_))
        previous->setImageNormal(previous->getParamCollection().get("imageN"));
    selectedSkill_ = slot;
    if (mlMenuItem* button = getSkillButton(slot); button && can)
        button->setImageNormal(button->getParamCollection().get("imageS"));
    skillShowDescription();
}

void HeroCard::skillUpgrade() {
    if (skillPoints(index_) == 0 || !canRaise(selectedSkill_)) return;
    std::string name = heroName(index_);
    std::vector<unsigned> levels = HeroExp::shared().skills(name);
    // `canRaise` has already proved the slot lies within the list and below 3, so the index is
    // valid and the result is at most 3.
    ++levels[size_t(selectedSkill_)];
    HeroExp::shared().setSkills(name, levels);
    // Clearing the selection means each further point takes a new select and confirm. It cannot
    // come back here, as `canRaise(-1)` is false.
    skillSelect(-1);
    fetchSkills();
}

void HeroCard::skillReset() {
    HeroExp::shared().setSkills(heroName(index_), std::vector<unsigned>(kSlots, 0));
    // The zero levels are stored before this refresh, so the counters and the raise effects show
    // the state after the reset.
    fetchSkills();
    skillSelect(-1);
}

void HeroCard::skillShowDescription() {
    bool selected = selectedSkill_ >= 0;
    for (const char* path : {"info/skills/desc/name", "info/skills/desc/desc", "info/skills/desc/icon"})
        showAt(this, path, selected);
    if (!selected) return;
    std::string hero = heroName(index_);
    // Slots count from 0 but the text keys and icon files count from 1: slot 0 reads the "_skill1"
    // texts and "1.png".
    std::string skill = "#heroskill_" + hero + "_skill" + intToStr(selectedSkill_ + 1);
    setTextAt(this, "info/skills/desc/name", Language::shared().string(skill + "_name#"));
    setTextAt(this, "info/skills/desc/desc", Language::shared().string(skill + "_desc#"));
    std::string frame = "desc_icon_skills/" + hero + "/" + intToStr(selectedSkill_ + 1) + ".png";
    auto* icon = dynamic_cast<eng::Sprite*>(getChildByPath("info/skills/desc/icon"));
    if (!icon) return;
    // A frame of the "heroroom2" sheet is preferred; the same path serves as a separate image when
    // the sheet has none.
    if (eng::SpriteFrame* sheetFrame = ImageManager::shared().spriteFrame("heroroom2::" + frame))
        icon->setSpriteFrame(sheetFrame);
    else
        setImageAt(this, "info/skills/desc/icon", frame);
}

void HeroCard::squad(bool in) {
    if (in)
        UserData::shared().hero_select(index_);
    else
        UserData::shared().hero_unselect(index_);
    // Reads membership back instead of relying on `in`, so the buttons follow what was actually
    // stored.
    fetchSquad();
}

int HeroCard::getBuyLevelCost() const {
    return buyLevelCost(index_);
}

// Only a completed purchase saves and refreshes the whole card, since the level affects several of
// its parts. When gold is short the shop is pushed over the card, provided both the window and a
// smart scene exist.
void HeroCard::buyLevel() {
    switch (heroroom::buyLevel(index_)) {
        case LevelPurchase::ShortOfGold:
            if (IntrusivePtr<eng::Layer> shop = MapWindows::build(MapWindows::kShop, "1,1"))
                if (SmartScene* scene = getSmartScene()) scene->pushLayer(shop.get(), true, false, false);
            return;
        case LevelPurchase::NotForSale:
            return;
        case LevelPurchase::Bought:
            UserData::shared().save();
            fetch();
            return;
    }
}

MenuCallback HeroCard::get_callback_by_description(const std::string& description) {
    // The buttons live inside the card: a raw pointer outlives no one.
    HeroCard* self = this;
    if (description == "squad:in") return [self](eng::Ref*) { self->squad(true); };
    if (description == "squad:out") return [self](eng::Ref*) { self->squad(false); };
    if (description == "skill:reset") return [self](eng::Ref*) { self->skillReset(); };
    if (description == "levelup") return [self](eng::Ref*) { self->buyLevel(); };
    // "skill:reset" shares this prefix and has to be matched above, or it would be parsed as a
    // slot number.
    if (description.rfind("skill:", 0) == 0) {
        // Only a slot the card has: anything else would select a button that is not there.
        int slot = parseIndex(description.substr(6), 0, kSlots);
        // An empty handler is returned so that a bad slot does nothing, instead of being passed on
        // to the base class as a description.
        if (slot < 0) return [](eng::Ref*) {};
        return [self, slot](eng::Ref*) { self->skillSelect(slot); };
    }
    return LayerExt::get_callback_by_description(description);
}
