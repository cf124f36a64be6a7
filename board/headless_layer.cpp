/*
 * Runs a board without a display by keeping, in plain nodes and lists, the map state the board
 * asks its layer for. Loading a level fills the map size, decorations and wave cooldown before the
 * board's game starts, since wave icons are built from that cooldown. Each frame then advances the
 * board, the loot and the scheduler, and last the icon countdowns, which may end in a wave call.
 * Every route to a wave call goes through one step that pays the bonus, drops the icons and
 * resumes the board's waves.
 */
#include "board/headless_layer.h"

#include <algorithm>
#include <cmath>

#include "board/game_board.h"
#include "board/score_counter.h"
#include "engine/director.h"
#include "engine/file_service.h"
#include "engine/image.h"
#include "markup/config.h"
#include "markup/values.h"
#include "markup/xml_loader.h"
#include "units/unit.h"

namespace {
// A lower y sorts later: y 120.7 gives -120 and y 40 gives -40.
int zOrderByY(const eng::Node* node) {
    return int(-node->getPositionY());
}
}  // namespace

HeadlessLayer::HeadlessLayer(GameBoard* board, WaveCall mode)
    : board_(board),
      mode_(mode),
      runner_(NodeExt_::create()),
      objects_(eng::make<eng::Node>()),
      interface_(eng::make<eng::Node>()) {
    interface_->setName("interface");
    // The interface is on the screen: what flies there runs its actions.
    interface_->onEnter();
    runner_->setName("gamelayer");
    objects_->setName("objects");
    runner_->addChild(objects_.get(), 1);
}

HeadlessLayer::~HeadlessLayer() {
    interface_->onExit();
}

void HeadlessLayer::update(float dt) {
    if (board_) board_->update(dt);
    if (loot_) loot_->update(dt);
    eng::Director::instance().scheduler().update(dt);
    if (icons_.empty()) return;
    if (mode_ == WaveCall::kNow) {
        startWave(icons_.front());
        return;
    }
    // Every icon counts down, so a call on command pays what the display would pay; only
    // the timer lets an icon call its wave.
    const Icon* calling = nullptr;
    for (Icon& icon : icons_) {
        bool full = icon.clock.update(dt);
        // The first icon to qualify wins and its clock sets the bonus. The call waits until the
        // loop ends because it clears the list being walked.
        if (mode_ == WaveCall::kTimer && !calling && (full || icon.clock.getTotal() <= 0)) calling = &icon;
    }
    if (calling) startWave(*calling);
}

void HeadlessLayer::onDeathUnit(Unit* unit) {
    if (loot_) loot_->dropLoot(unit);
}

void HeadlessLayer::moveToInterface(eng::Node* node) {
    if (!node) return;
    // The old parent may own the last reference, so this one keeps the node alive between the two
    // parents.
    IntrusivePtr<eng::Node> hold(node);
    // Has to be computed before detaching, while the old parent can still convert the position.
    eng::Vec2 onScreen =
        node->getParent() ? node->getParent()->convertToWorldSpace(node->getPosition()) : node->getPosition();
    node->removeFromParent(false);
    interface_->addChild(node);
    node->setPosition(interface_->convertToNodeSpace(onScreen));
    notes_.push_back("moveToInterface " + node->getName());
}

bool HeadlessLayer::callWave() {
    if (icons_.empty()) return false;
    startWave(icons_.front());
    return true;
}

void HeadlessLayer::startWave(const Icon& icon) {
    // The icon lives in the list cleared below, so its clock is read first.
    unsigned bonus = earlyCallBonus(earlyCallBonusMaximum_, icon.clock.getShownTime(), icon.clock.getTotal());
    // The bonus is battle gold, as the display pays it.
    if (bonus > 0) ScoreCounter::shared().addMoney(ScoreCounter::kBattleGold, int(bonus), false);
    earlyCallGold_ += bonus;
    // One call drops every icon, so the bonus is paid once however many wait. Clearing before
    // resuming keeps any icon the board adds during that call.
    icons_.clear();
    if (board_) board_->resumeWaves();
}

void HeadlessLayer::loadLevel(int levelIndex, const pugi::xml_node& root) {
    readMapSize(levelIndex, root);
    for (pugi::xml_node element : root.child("decorations").children()) {
        if (element.type() != pugi::node_element) continue;
        IntrusivePtr<eng::Node> decoration = eng::make<eng::Node>();
        decoration->setName(element.name());
        decoration->setPosition(element.attribute("x").as_float(0), element.attribute("y").as_float(0));
        int z = int(element.attribute("z").as_float(0));
        // The position must already be set, because a z of 0 falls back to y; a fraction such as
        // 0.5 truncates to 0 and does so too.
        objects_->addChild(decoration.get(), z != 0 ? z : zOrderByY(decoration.get()));
        decorations_.push_back(decoration);
    }
    // Every mode but normal reads "hard", as does a layer without a board; a level lacking that
    // section uses its root's attributes.
    pugi::xml_node params =
        root.child(board_ && board_->getGameMode() == kGameModeNormal ? "normal" : "hard");
    if (!params) params = root;
    waveCooldown_ = params.attribute("wave_cooldown").as_float(20);
    readGameParams();
    if (board_) loot_ = LootDropManager::create(board_, levelIndex);
    if (board_) board_->startGame();
}

void HeadlessLayer::readMapSize(int levelIndex, const pugi::xml_node& root) {
    std::string background = root.attribute("bg").as_string();
    // File numbers start at 1, so level index 0 reads map1.jpg.
    if (background.empty()) background = "images/maps/map" + intToStr(levelIndex + 1) + ".jpg";
    std::vector<uint8_t> bytes;
    if (eng::FileService::instance().readBytes(background, bytes)) {
        if (auto info = eng::readImageInfo(bytes)) {
            mapSize_ = eng::Size(float(info->width), float(info->height));
            return;
        }
    }
    mapSize_ = strToSize(Config::shared().get("levelMapSize"));
}

void HeadlessLayer::readGameParams() {
    earlyCallBonusMaximum_ = readEarlyCallBonusMaximum();
}

IntrusivePtr<TowerPlace> HeadlessLayer::addTowerPlace(const TowerPlaseDef& place) {
    // A spot where an existing place would already answer a click gets no second one.
    if (getTowerPlaceIndex(place.position) >= 0) return nullptr;
    IntrusivePtr<TowerPlace> node = TowerPlace::create(place);
    node->setName("towerplace" + intToStr(place.index >= 0 ? place.index : int(places_.size())));
    places_.push_back(node);
    addObject(node.get(), 0);
    return node;
}

void HeadlessLayer::eraseTowerPlace(TowerPlace* place) {
    if (!place) return;
    if (selected_.get() == place) selected_.reset();
    auto it =
        std::find_if(places_.begin(), places_.end(), [place](const auto& p) { return p.get() == place; });
    if (it == places_.end()) return;
    // The list may hold the last reference, and the node is still needed for the removal below.
    IntrusivePtr<TowerPlace> keep = *it;
    places_.erase(it);
    removeObject(place);
}

TowerPlace* HeadlessLayer::getTowerPlaceInLocation(const eng::Vec2& point) const {
    int index = getTowerPlaceIndex(point);
    return index < 0 ? nullptr : places_[size_t(index)].get();
}

// Goes by the level file's number, not the list position, which shifts whenever an earlier place
// is erased.
TowerPlace* HeadlessLayer::findTowerPlace(int levelIndex) const {
    for (const auto& place : places_)
        if (place->getIndex() == levelIndex) return place.get();
    return nullptr;
}

int HeadlessLayer::getTowerPlaceIndex(const eng::Vec2& position) const {
    return nearestTowerPlace(places_, position);
}

void HeadlessLayer::addObject(eng::Node* node, int zOrder) {
    if (!node) return;
    if (node->getParent()) node->removeFromParent(false);
    // Zero asks for ordering by y, taken once here, so the node needs its position beforehand.
    objects_->addChild(node, zOrder != 0 ? zOrder : zOrderByY(node));
}

void HeadlessLayer::removeObject(eng::Node* node) {
    // A node that has since moved to the interface has another parent and is left there.
    if (node && node->getParent() == objects_.get()) objects_->removeChild(node);
}

std::vector<eng::Node*> HeadlessLayer::getDecorations(const std::string& name) const {
    std::vector<eng::Node*> found;
    for (const auto& decoration : decorations_)
        if (decoration->getName() == name) found.push_back(decoration.get());
    return found;
}

void HeadlessLayer::onStartWave(const WaveInfo& wave) {
    notes_.push_back("onStartWave " + intToStr(wave.index));
}

void HeadlessLayer::onWaveFinished() {
    for (Icon& icon : icons_) icon.clock.setActive();
}

void HeadlessLayer::onCreateUnit(Unit* unit) {
    notes_.push_back("onCreateUnit " + unit->getName());
}

void HeadlessLayer::createIconForWave(const TripleRoute::Points& lane, const WaveInfo& wave, int routeType,
                                      const std::vector<std::string>& texts, float delay) {
    icons_.push_back({WaveIconClock(delay, waveCooldown_), lane.empty() ? eng::Vec2() : lane.front()});
    notes_.push_back("createIconForWave " + intToStr(wave.index) + " " + floatToStr(delay));
}
