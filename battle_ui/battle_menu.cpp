/*
 * Carries a battle menu through its life: it is loaded hidden, opened beside a map point, follows
 * the gold while open and is closed again. Opening and closing both go through watchMoney, and the
 * destructor calls it too, so no callback to a destroyed menu stays registered. The description
 * methods work on the nodes that findDescription stores, so it has to run before them.
 */
#include "battle_ui/battle_menu.h"

#include <cmath>

#include "battle_ui/game_layer.h"
#include "board/score_counter.h"
#include "engine/director.h"
#include "engine/label.h"
#include "markup/config.h"
#include "markup/language.h"
#include "markup/text.h"
#include "markup/values.h"
#include "units/ml_towers_info.h"

namespace {
constexpr const char* kLayoutFolder = "ini/gamescene";
}

BattleMenu::~BattleMenu() {
    watchMoney(false);
}

bool BattleMenu::initLayout(GameLayer* layer, const std::string& file) {
    if (!ScrollMenu::init()) return false;
    layer_ = layer;
    NodeExt::load(kLayoutFolder, file);
    // Comes after the load, so the menu starts hidden whatever visibility the layout gave it.
    setVisible(false);
    return true;
}

mlMenuItem* BattleMenu::button(const std::string& name) const {
    return getMenuItemByName(name);
}

GameBoard* BattleMenu::board() const {
    return layer_ ? layer_->getGameBoard() : nullptr;
}

int BattleMenu::money() {
    return ScoreCounter::shared().getMoney(ScoreCounter::kBattleGold);
}

bool BattleMenu::instantBuild() {
    return Config::shared().get<bool>("instanttowerbuild");
}

// Accepts either text class. A null node, or one of another type, fails both casts and is left
// alone, so callers may pass labels the layout does not have.
void BattleMenu::setLabel(eng::Node* label, const std::string& text) {
    if (auto* localised = dynamic_cast<Text*>(label))
        localised->setString(text);
    else if (auto* plain = dynamic_cast<eng::Label*>(label))
        plain->setString(text);
}

void BattleMenu::setCost(eng::Node* button, unsigned cost) {
    if (button) setLabel(button->getChildByName("cost"), intToStr(int(cost)));
}

void BattleMenu::show(eng::Node* node, bool on) {
    if (node) node->setVisible(on);
}

void BattleMenu::appear() {
    // Cleared first, so code run by the event list or by the gold observer below already sees the
    // menu as open.
    closed_ = false;
    setTouchEnabled(true);
    setVisible(true);
    runEvent("appearance");
    watchMoney(true);
    scheduleUpdate();
}

void BattleMenu::disappear() {
    // A closed menu that its layout only fades out must not catch the taps on the map.
    setTouchEnabled(false);
    if (!runEvent("disappearance")) setVisible(false);
    closed_ = true;
    watchMoney(false);
    unscheduleUpdate();
}

void BattleMenu::watchMoney(bool on) {
    // Makes repeated calls harmless: opening an open menu adds no second observer, and the
    // destructor of a closed menu has nothing to remove.
    if (on == watching_) return;
    // A menu destroyed at the end of the process must not build the counter again.
    ScoreCounter* counter = on ? &ScoreCounter::shared() : ScoreCounter::existing();
    watching_ = on;
    if (!counter) return;
    auto& observer = counter->observer(ScoreCounter::kBattleGold);
    if (on)
        observer.add(int64_t(objectId()), [this](int amount) { onChangeMoney(amount); });
    else
        observer.remove(int64_t(objectId()));
}

// Looks the panel and its texts up once and keeps them. A text missing from the layout stays null,
// and setLabel later skips it.
void BattleMenu::findDescription() {
    desc_ = getChildByPath("desc");
    if (!desc_) return;
    descName_ = desc_->getChildByName("name");
    descText_ = desc_->getChildByName("text");
    descDmg_ = desc_->getChildByName("dmg");
    descRng_ = desc_->getChildByName("rng");
    descSpd_ = desc_->getChildByName("spd");
}

void BattleMenu::fillDescription(const std::string& tower, unsigned level, unsigned textLevel) {
    if (!desc_) return;
    const mlTowersInfo& info = mlTowersInfo::shared();
    setLabel(descName_.get(), Language::shared().string(tower + "_name"));
    setLabel(descDmg_.get(), intToStr(info.get_dmg(tower, level)));
    setLabel(descRng_.get(), intToStr(info.get_rng(tower, level)));
    setLabel(descSpd_.get(), intToStr(info.get_spd(tower, level)));
    setLabel(descText_.get(), info.get_desc(tower, textLevel));
}

void BattleMenu::placeDescription() {
    if (!desc_) return;
    const eng::Director& director = eng::Director::instance();
    float middle = director.getVisibleOrigin().x + director.getVisibleSize().width / 2;
    // The menu's own origin decides the side; exactly on the middle counts as the left half.
    bool rightHalf = convertToWorldSpace(eng::Vec2()).x > middle;
    // Dropping the sign makes the call repeatable: an offset of 80 becomes -80 on the right half
    // and 80 again on the left, whatever an earlier call set.
    float x = std::fabs(desc_->getPositionX());
    desc_->setPositionX(rightHalf ? -x : x);
    // The anchor flips with the side, so the panel extends away from the menu instead of back
    // across it.
    desc_->setAnchorPoint(eng::Vec2(rightHalf ? 1 : 0, 0.5f));
}

float BattleMenu::placeOnScreen(const eng::Vec2& mapPoint, const std::vector<mlMenuItem*>& buttons) {
    setPosition(onScreen(mapPoint));
    // The largest shift, not the first one found: with buttons around the point, the
    // lowest one decides at the bottom edge and the highest one at the top.
    float shift = 0;
    // Every button is measured before the menu moves. Shifts of 0, 12 and -30 give -30; when two
    // are equally large, the earlier button wins.
    for (const mlMenuItem* item : buttons) {
        float s = shiftIntoScreen(item);
        if (std::fabs(s) > std::fabs(shift)) shift = s;
    }
    if (shift != 0) setPositionY(getPositionY() + shift);
    placeDescription();
    return shift;
}

// Goes through world space, because the scroller and the menu's parent have different coordinate
// systems. Without a scroller the point is taken as a world point already, and without a parent
// the world point is the answer.
eng::Vec2 BattleMenu::onScreen(const eng::Vec2& mapPoint) const {
    Scroller* scroller = layer_ ? layer_->getScroller() : nullptr;
    eng::Vec2 world = scroller ? scroller->convertToWorldSpace(mapPoint) : mapPoint;
    return getParent() ? getParent()->convertToNodeSpace(world) : world;
}

float BattleMenu::shiftIntoScreen(const eng::Node* button) const {
    if (!button || !button->getParent()) return 0;
    const eng::Director& director = eng::Director::instance();
    float bottomLimit = director.getVisibleOrigin().y + kScreenMargin;
    float topLimit = director.getVisibleOrigin().y + director.getVisibleSize().height - kScreenMargin;
    // The bounding box is in the space of the button's parent, while the limits are in world
    // space, so it is transformed before comparing.
    eng::Rect box = button->getParent()->nodeToWorldTransform().apply(button->getBoundingBox());
    // With a visible height of 600 from origin 0 the limits are 10 and 590: a box from 4 to 54
    // gives 6, one from 570 to 620 gives -30. A box that crosses both limits follows the bottom
    // one.
    if (box.minY() < bottomLimit) return bottomLimit - box.minY();
    if (box.maxY() > topLimit) return topLimit - box.maxY();
    return 0;
}

float BattleMenu::mapScale() const {
    float scale = 1;
    // Only the x scales are multiplied: a scroller at 1.5 under a parent at 0.8 gives 1.2. Without
    // a layer or scroller the loop does not run and the scale is 1.
    for (const eng::Node* n = layer_ ? layer_->getScroller() : nullptr; n; n = n->getParent())
        scale *= n->getScaleX();
    return scale;
}
