/*
 * Turns a hint layout into a layer on the screen and closes it on taps or on a button. init books
 * the hint's property names and loads the layout, during which setProperty receives the values:
 * placement values are only stored, while those for player data take effect at once. place() must
 * therefore come after init, since it uses the stored parent path and blocking flag. Both ways of
 * closing end in TutorialManager::close, which runs exit() and removes the layer.
 */
#include "battle_ui/tutorial.h"

#include <algorithm>

#include "battle_ui/tutorial_manager.h"
#include "board/score_counter.h"
#include "engine/director.h"
#include "engine/file_service.h"
#include "markup/log.h"
#include "markup/node_path.h"
#include "markup/smart_scene.h"
#include "markup/user_data.h"
#include "markup/values.h"
#include "markup/xml_loader.h"
#include "units/hero_exp.h"

namespace {

// The layout's attribute names and the numbers under which setProperty receives them. A new
// property needs an entry here, a number in the enum and a case in setProperty.
constexpr struct {
    const char* name;
    int number;
} kHintProperties[] = {
    {"autopos", Tutorial::kAutoPos},
    {"parent", Tutorial::kParent},
    {"asblockinglayer", Tutorial::kAsBlockingLayer},
    {"closebytap", Tutorial::kCloseByTap},
    {"nexttutorial", Tutorial::kNextTutorial},
    {"shopgift", Tutorial::kShopGift},
    {"setlevelsscore", Tutorial::kSetLevelsScore},
    {"selecthero", Tutorial::kSelectHero},
    {"resetheroskills", Tutorial::kResetHeroSkills},
    {"herominlevel", Tutorial::kHeroMinLevel},
    {"counttapforclose", Tutorial::kCountTapForClose},
};

constexpr int kHeroSkillSlots = 5;

eng::Node* runningSceneNode(const std::string& path) {
    eng::Node* scene = eng::Director::instance().getRunningScene();
    return scene ? getNodeByPath(scene, path) : nullptr;
}

// Hero numbers count from 0 and names from 1, so number 0 is "hero1".
std::string heroName(int number) {
    return "hero" + std::to_string(number + 1);
}

// The first selected hero's experience is raised to the threshold of the level, never lowered.
void raiseHeroToLevel(int level) {
    std::vector<int> selected = UserData::shared().hero_getSelected();
    if (selected.empty()) return;
    HeroExp& exp = HeroExp::shared();
    const std::string name = heroName(selected.front());
    // The threshold is looked up at level + 1, so level 3 reads entry 4. Clamping at 0 comes
    // before the cast, because a negative number would turn into a huge unsigned one.
    const float least = exp.getHeroLevelExtValue(unsigned(std::max(0, level + 1)));
    if (exp.getEXP(name) < least) exp.setEXP(name, least, true);
}

}  // namespace

void Tutorial::bookProperties() {
    // Names that already have the right number are skipped, so the call can be repeated for every
    // hint.
    for (const auto& p : kHintProperties)
        if (xmlLoader::strToPropertyType(p.name) != p.number) xmlLoader::bookProperty(p.name, p.number);
}

bool Tutorial::init(const std::string& filename) {
    if (!LayerExt::init()) return false;
    if (!eng::FileService::instance().exists(filename)) {
        log_once("tutorial: hint layout [%s] not found, the hint is not shown", filename);
        return false;
    }
    // Booking must come before load, or the layout's own attributes would not be known by number
    // while it is read.
    bookProperties();
    load(filename);
    return true;
}

bool Tutorial::place() {
    eng::Scene* scene = eng::Director::instance().getRunningScene();
    if (!scene) return false;
    if (asBlockingLayer) {
        if (auto* smart = dynamic_cast<SmartScene*>(scene)) {
            smart->pushLayer(this, true, false, false);
            // Whether the scene took the hint is read from its parent; without one the hint counts
            // as not placed. A blocking hint on a scene that is no SmartScene goes on to the
            // ordinary placing below.
            return getParent() != nullptr;
        }
    }
    eng::Node* parent = parentPath.empty() ? nullptr : getNodeByPath(scene, parentPath);
    if (!parent) parent = scene;
    // Leaving the old parent may release the last other reference, so this one holds the hint
    // until the new parent has it.
    IntrusivePtr<Tutorial> keep(this);
    if (getParent()) removeFromParent(false);
    parent->addChild(this, kZOrder);
    return true;
}

void Tutorial::enter() {
    runEvent("onenter");
}

void Tutorial::exit() {
    runEvent("onexit");
}

bool Tutorial::setProperty(int number, const std::string& value) {
    switch (number) {
        case xmlLoader::kPos:
            // Adds to the position, so "pos" works together with "autopos": a target at (100, 200)
            // and a point (10, 5) put the hint at (110, 205).
            setPosition(getPosition() + strToPoint(value));
            return true;
        case kAutoPos:
            // The node's own position: a hint that takes the node's parent ("parent") stands
            // beside it and moves with it.
            if (eng::Node* target = runningSceneNode(value)) {
                setPosition(getPosition() + target->getPosition());
            } else {
                const eng::Director& director = eng::Director::instance();
                const eng::Size visible = director.getVisibleSize();
                // Without a target the centre of the visible area replaces the position instead of
                // being added. For an area of 960 by 640 with its origin at (0, 0) that is (480,
                // 320), and a "pos" handled afterwards shifts the hint from there.
                setPosition(director.getVisibleOrigin() + eng::Vec2(visible.width / 2, visible.height / 2));
            }
            return true;
        case kParent:
            parentPath = value;
            return true;
        case kAsBlockingLayer:
            asBlockingLayer = strToBool(value);
            return true;
        case kCloseByTap:
            listenTouches(strToBool(value));
            return true;
        case kNextTutorial:
            nextTutorial = value;
            return true;
        case kShopGift:
            UserData::shared().write_string("shopgift", value);
            return true;
        case kSetLevelsScore:
            ScoreCounter::shared().setMoney(ScoreCounter::kBattleGold, strToInt(value), false);
            return true;
        case kSelectHero:
            UserData::shared().hero_select(strToInt(value));
            return true;
        case kResetHeroSkills:
            HeroExp::shared().setSkills(heroName(strToInt(value)), std::vector<unsigned>(kHeroSkillSlots, 0));
            return true;
        case kHeroMinLevel:
            raiseHeroToLevel(strToInt(value));
            return true;
        case kCountTapForClose:
            tapsToClose = strToInt(value);
            // A count of 0 turns listening off, so the hint then stays until a button or an event
            // closes it.
            listenTouches(tapsToClose != 0);
            return true;
        default:
            return LayerExt::setProperty(number, value);
    }
}

MenuCallback Tutorial::get_callback_by_description(const std::string& description) {
    if (description == "confirm_tutorial_yes") return [this](eng::Ref*) { closeByPlayer(true); };
    if (description == "confirm_tutorial_no") return [this](eng::Ref*) { closeByPlayer(false); };
    return LayerExt::get_callback_by_description(description);
}

void Tutorial::listenTouches(bool on) {
    // The listener is made on the first request and afterwards only switched on or off, so
    // repeated properties do not add a second one.
    if (on && !touchListener) {
        touchListener = eng::TouchAllAtOnceListener::create();
        // The listener never claims a touch: the game beneath still gets it.
        touchListener->onEnded = [this](const std::vector<const eng::Touch*>&) { onTouchesEnded(); };
        addEventListener(touchListener);
    }
    if (touchListener) touchListener->setEnabled(on);
}

void Tutorial::onTouchesEnded() {
    if (tapsToClose <= 0) return;
    // With a count of 3 the first two calls leave 2 and 1, and the third reaches 0 and closes the
    // hint. Fingers reported together count as one tap, because the list of touches is not looked
    // at.
    if (--tapsToClose > 0) return;
    // Closing drops the manager's reference and the parent's; this one keeps the object alive
    // until the method has returned.
    IntrusivePtr<Tutorial> keep(this);
    TutorialManager::shared().close(this);
}

void Tutorial::closeByPlayer(bool wantsHints) {
    // The player's choice is kept like any other setting.
    UserData::shared().write("usetutorial", wantsHints);
    // The choice is stored before closing, because close() may go on to the next hint and
    // checkOpening reads "usetutorial" for it.
    UserData::shared().save();
    IntrusivePtr<Tutorial> keep(this);
    TutorialManager::shared().close(this);
}
