/*
 * Shows one hero at a time and applies the player's changes to its skills, selection and level.
 * fetch is the single redraw: it reads the stored state anew and fills the whole window, ending
 * with selectSkill for the first slot. The actions therefore change the stored data first and call
 * fetch afterwards; those that should keep the chosen skill remember the slot and select it again.
 * hero_ and skill_ are zero-based and hold what is on screen, which is separate from the heroes
 * the player has selected.
 */
#include "meta/select_hero.h"

#include <cmath>

#include "battle_ui/tutorial_manager.h"
#include "engine/director.h"
#include "engine/progress_bar.h"
#include "markup/config.h"
#include "markup/language.h"
#include "markup/ml_menu_item.h"
#include "markup/node_path.h"
#include "markup/user_data.h"
#include "markup/values.h"
#include "meta/hero_room2_nodes.h"
#include "meta/hero_room2_progress.h"
#include "units/hero_exp.h"

using namespace heroroom;

namespace {

constexpr int kSlots = 5;
constexpr float kDesignHeight = 850;
constexpr int kMaxButtons = 1000;

std::string folder() {
    return Config::shared().get<std::string>("resourceHeroRoomFolder");
}

// The last slot has its own pair of pictures, and each pair switches at level 3. Slot 4 at level 3
// uses mark 3 and at level 2 mark 2; slot 1 at level 3 uses mark 1 and at level 2 mark 0.
std::string skillMark(int slot, unsigned level) {
    int mark = slot == 4 ? (level >= 3 ? 3 : 2) : (level >= 3 ? 1 : 0);
    return folder() + "skill_progress_" + intToStr(mark) + ".png";
}

}  // namespace

bool SelectHero::init() {
    if (!LayerExt::init()) return false;
    initBlockLayer("images/loading.png");
    load(kLayout);
    // Buttons are collected until the first missing number, so a gap in the layout's numbering
    // hides the later ones from this list. "hero1" lands at index 0.
    for (int n = 1;; ++n) {
        auto* button = dynamic_cast<mlMenuItem*>(getChildByPath("content/menu/hero" + intToStr(n)));
        if (!button) break;
        heroButtons_.emplace_back(button);
    }
    levelLabel_ = getChildByPath("content/level");
    levelTimer_ = getChildByPath("content/level_timer");
    setKeyDispatcherBackButton(this);
    // With nobody selected the window shows the first hero.
    std::vector<int> selected = UserData::shared().hero_getSelected();
    // This comes after the buttons are collected, since fetch updates each of them.
    fetch(selected.empty() ? 0 : selected.front());
    if (eng::Node* node = content())
        node->setScale(eng::Director::instance().getDesignResolution().height / kDesignHeight);
    return true;
}

eng::Node* SelectHero::content() {
    return getChildByPath("content");
}

void SelectHero::onEnter() {
    LayerExt::onEnter();
    // The state is read again on each entry, as it may have changed since init. This also returns
    // the skill choice to the first slot.
    fetch(hero_);
    TutorialManager::shared().dispatch("heroroom_open");
}

void SelectHero::appearance() {
    runEvent("onenter");
}

void SelectHero::disappearance() {
    // The base class closes the window only when the layout has no "onexit" event to run.
    if (!runEvent("onexit")) LayerExt::disappearance();
}

bool SelectHero::isHeroSelected(int index) {
    return isSelected(index);
}

int SelectHero::getBuyLevelCost() const {
    return buyLevelCost(hero_);
}

void SelectHero::fetch(int index) {
    hero_ = index;
    eng::Node* root = content();
    if (!root) return;
    UserData& data = UserData::shared();
    for (int k = 0; k < int(heroButtons_.size()); ++k) {
        mlMenuItem* button = heroButtons_[size_t(k)].get();
        // The button of the hero on screen is disabled, which marks it as current and blocks a
        // pointless press.
        button->setEnabled(k != index);
        showAt(button, "select", isSelected(k));
        if (getNodeByPath(button, "newlabel")) {
            // Viewing a hero marks it as seen. The write comes before the read below, so the label
            // disappears in this same pass.
            if (k == index) data.write("newlabelhs" + intToStr(k), true);
            showAt(button, "newlabel", !data.get<bool>("newlabelhs" + intToStr(k), false));
        }
    }
    std::string name = heroName(index);
    HeroExp& exp = HeroExp::shared();
    float value = exp.getLevel(exp.getEXP(name));
    // The whole part of the value is the level and the fraction is the progress to the next one:
    // 3.25 shows level 3 with the timer at 25 percent.
    int level = int(value);
    setTextAt(root, "level", Language::shared().string("laboratory_tower_level") + intToStr(level));
    if (auto* timer = dynamic_cast<eng::ProgressBar*>(levelTimer_.get()))
        timer->setPercentage((value - float(level)) * 100);

    std::string pictures = folder() + name;
    setImageAt(root, "skin", pictures + "/skin.png");
    setTextAt(root, "heroname", Language::shared().string("heroname_" + intToStr(index + 1)));
    for (int k = 0; k < kSlots; ++k) {
        if (auto* skill = getNodeByPath<mlMenuItem>(root, "menu/skill" + intToStr(k))) {
            // The file name is the one-based slot followed by 1 for normal or 2 for disabled, so
            // slot 0 uses i11.png and i12.png. selectSkill disables the chosen slot, so the second
            // picture is the one seen on it.
            skill->setImageNormal(pictures + "/i" + intToStr(k + 1) + "1.png");
            skill->setImageDisabled(pictures + "/i" + intToStr(k + 1) + "2.png");
        }
    }
    std::vector<unsigned> levels = exp.skills(name);
    for (int k = 0; k < int(levels.size()); ++k) {
        unsigned v = levels[size_t(k)];
        std::string marks = "skills/skill" + intToStr(k);
        for (unsigned d = 0; d < 3; ++d) {
            std::string degree = marks + "/degree" + intToStr(int(d));
            setImageAt(root, degree, skillMark(k, v));
            // One degree is lit per level reached: at level 2 degree0 and degree1 show and degree2
            // is hidden.
            showAt(root, degree, d < v);
        }
        showAt(root, marks + "/level", v != 0);
        if (v != 0) setImageAt(root, marks + "/level", folder() + "j" + intToStr(int(v)) + ".png");
    }
    setTextAt(root, "points", intToStr(skillPoints(index)));

    int price = getBuyLevelCost();
    setTextAt(this, "content/menu/buylevel/normal/cost", intToStr(price));
    setTextAt(this, "content/menu/buylevel/disabled/cost", intToStr(price));
    bool available = isAvailable(index);
    bool selected = isSelected(index);
    // A level is offered only for a hero that is both available and selected. Price 0 then shows
    // the free button and a price above 0 the paid one, so the two never appear together.
    bool forSale = available && selected && isLevelForSale(index);
    showAt(this, "content/menu/select", available && !selected);
    showAt(this, "content/menu/unselect", available && selected);
    showAt(this, "content/menu/buylevel", forSale && price > 0);
    showAt(this, "content/menu/freelevel", forSale && price == 0);
    showAt(this, "content/menu/train", available);
    showAt(this, "content/menu/reset", available);
    unsigned unlock = exp.getLevelForUnlockHero(name);
    // An unlock level of 0 means there is no level to announce, so the text stays hidden even
    // though the hero is unavailable.
    bool locked = !available && unlock != 0;
    showAt(this, "content/levelnumbertext", locked);
    if (locked)
        setTextAt(this, "content/levelnumbertext",
                  Language::shared().string("#complitelevelforunlock_" + intToStr(int(unlock)) + "#"));
    // This resets skill_ to 0, so a caller that wants another slot must select it after fetch
    // returns.
    selectSkill(0);
}

// The slot is stored before the layout is looked up, so train acts on it even if "content" is
// absent.
void SelectHero::selectSkill(int slot) {
    skill_ = slot;
    eng::Node* root = content();
    if (!root) return;
    std::string hero = heroName(hero_);
    setImageAt(root, "skills/icon", folder() + hero + "/i" + intToStr(slot + 1) + "1.png");
    std::string skill = "#heroskill_" + hero + "_skill" + intToStr(slot + 1);
    setTextAt(root, "skills/name", Language::shared().string(skill + "_name#"));
    setTextAt(root, "skills/desc", Language::shared().string(skill + "_desc#"));
    for (int j = 0; j < kSlots; ++j)
        if (auto* button = getNodeByPath<mlMenuItem>(root, "menu/skill" + intToStr(j)))
            button->setEnabled(j != slot);
    std::vector<unsigned> levels = HeroExp::shared().skills(hero);
    // Training needs a slot that exists in the stored list, a level below 3 and at least one free
    // skill point. train repeats the same test on fresh data.
    bool trainable = slot < int(levels.size()) && levels[size_t(slot)] < 3 && skillPoints(hero_) != 0;
    if (auto* button = getNodeByPath<mlMenuItem>(root, "menu/train")) button->setEnabled(trainable);
    TutorialManager::shared().dispatch("hero_skillselect");
}

void SelectHero::train() {
    std::string name = heroName(hero_);
    std::vector<unsigned> levels = HeroExp::shared().skills(name);
    // The button is enabled only while the slot can be raised; a stray press does nothing.
    if (skill_ >= int(levels.size()) || levels[size_t(skill_)] >= 3 || skillPoints(hero_) == 0) return;
    // fetch below moves skill_ back to 0, so the slot is kept here and restored, letting the
    // player train one skill several times in a row.
    int slot = skill_;
    ++levels[size_t(slot)];
    HeroExp::shared().setSkills(name, levels);
    fetch(hero_);
    selectSkill(slot);
    TutorialManager::shared().dispatch("hero_skilltrain");
    UserData::shared().save();
}

void SelectHero::reset() {
    int slot = skill_;
    // A full list of five zeros is written, whatever the length of the old one.
    HeroExp::shared().setSkills(heroName(hero_), std::vector<unsigned>(kSlots, 0));
    UserData::shared().save();
    fetch(hero_);
    selectSkill(slot);
}

void SelectHero::select() {
    UserData::shared().hero_select(hero_);
    UserData::shared().save();
    fetch(hero_);
}

void SelectHero::unselect() {
    UserData::shared().hero_unselect(hero_);
    UserData::shared().save();
    fetch(hero_);
}

void SelectHero::buylevel() {
    // Short of gold this window asks for the first shop variant, which opens nothing.
    if (heroroom::buyLevel(hero_) != LevelPurchase::Bought) return;
    UserData::shared().save();
    fetch(hero_);
}

MenuCallback SelectHero::get_callback_by_description(const std::string& description) {
    // The buttons live inside the window: a raw pointer outlives no one.
    if (description == "close") return [this](eng::Ref*) { disappearance(); };
    if (description.rfind("hero", 0) == 0) {
        // The buttons are counted after the layout loads, so the press checks the range.
        int index = parseIndex(description.substr(4), 1, kMaxButtons);
        // A bad number yields a callback that does nothing, so the description does not reach the
        // base class.
        if (index < 0) return [](eng::Ref*) {};
        return [this, index](eng::Ref*) {
            if (index < int(heroButtons_.size())) fetch(index);
        };
    }
    if (description.rfind("skill", 0) == 0) {
        int slot = parseIndex(description.substr(5), 1, kSlots);
        if (slot < 0) return [](eng::Ref*) {};
        return [this, slot](eng::Ref*) { selectSkill(slot); };
    }
    if (description == "select") return [this](eng::Ref*) { select(); };
    if (description == "unselect") return [this](eng::Ref*) { unselect(); };
    if (description == "train") return [this](eng::Ref*) { train(); };
    if (description == "reset") return [this](eng::Ref*) { reset(); };
    if (description == "buylevel") return [this](eng::Ref*) { buylevel(); };
    return LayerExt::get_callback_by_description(description);
}
