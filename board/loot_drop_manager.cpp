/*
 * Leaves loot where creeps die and credits the pieces a picker walks over. create loads the award
 * table; dropLoot then draws twice, first to decide whether anything drops, then to choose a type.
 * update moves the picker and hands each piece within reach to pickLoot, which reaches finish at
 * once or after a flight. A flying piece stays in lootObjects_ until finish removes it, so its
 * picked flag is what prevents a second collection.
 */
#include "board/loot_drop_manager.h"

#include <algorithm>

#include <pugixml.hpp>

#include "board/awards.h"
#include "board/game_board.h"
#include "engine/action.h"
#include "engine/file_service.h"
#include "markup/factory.h"
#include "markup/log.h"
#include "markup/macros.h"
#include "markup/random.h"
#include "markup/user_data.h"
#include "markup/xml_loader.h"
#include "units/bullet.h"
#include "units/target_rules.h"

namespace {
constexpr const char* kAwardsFile = "ini/gamescene/lootdrop/awards.xml";
constexpr float kPickerRouteDistance = 200;

// The name of the award's look inside the loot: its counter, "bonus_<kind>", or "".
std::string lookName(const Award& award) {
    // The static_cast relies on type() alone, so an award class that answers kScore must derive
    // from AwardScore; the same holds for kBonus and AwardBonus.
    if (award.type() == Award::kScore) return static_cast<const AwardScore&>(award).getScoreName();
    if (award.type() == Award::kBonus)
        return "bonus_" + std::to_string(static_cast<const AwardBonus&>(award).getBonusIndex());
    return "";
}
}  // namespace

// --- Loot

IntrusivePtr<Loot> Loot::create(IntrusivePtr<Award> award, const std::string& color) {
    IntrusivePtr<Loot> loot = createAndInit<Loot>();
    if (!loot) return nullptr;
    loot->award = std::move(award);
    // The macro must be set before loot.xml is loaded and erased afterwards, or this colour would
    // still be defined for files loaded later.
    macros::set("color", color);
    // Read where the loader's cache holds it (the manager read it at the level's load).
    if (auto doc = xmlLoader::sharedNodeFile(std::string(LootDropManager::kFolder) + "loot.xml"))
        loot->NodeExt::load(doc->document_element());
    macros::erase("color");
    return loot;
}

// --- LootPicker

void LootPicker::on_movefinish() {
    UnitUnstoppable::on_movefinish();
    // This only raises a flag. The manager's update removes the picker after its collecting pass,
    // so pieces around the last position are still checked.
    if (manager_) manager_->onPickerMoveFinish();
}

// --- LootDropManager

IntrusivePtr<LootDropManager> LootDropManager::create(GameBoard* board, int levelIndex) {
    if (!eng::FileService::instance().exists(kAwardsFile)) return nullptr;
    IntrusivePtr<LootDropManager> manager = eng::make<LootDropManager>();
    manager->init(board);
    if (!manager->loadAwards(levelIndex)) return nullptr;
    // The first drop must not read the loot's file inside a frame.
    xmlLoader::sharedNodeFile(std::string(kFolder) + "loot.xml");
    return manager;
}

// Adds to the totals and the type list without clearing them, so it is meant to run once per
// manager, as create does.
bool LootDropManager::loadAwards(int levelIndex) {
    pugi::xml_document doc;
    if (!xmlLoader::parseNodeFile(kAwardsFile, doc)) return false;
    for (pugi::xml_node entry : doc.document_element().children()) {
        if (entry.type() != pugi::node_element) continue;
        if (int(entry.attribute("levelAfterUnlock").as_uint(0)) > levelIndex) continue;
        const std::string type = entry.attribute("type").as_string("");
        const int probability = entry.attribute("probability").as_int(0);
        // Skipped before the sum, since a negative weight would shrink the range that dropLoot
        // rolls in.
        if (probability < 0) {
            log_once("%s: %s has a negative weight %d; it is skipped", kAwardsFile, entry.name(),
                     probability);
            continue;
        }
        // The weight of "none" is part of this total too: none 70 and one award of 30 make 100, so
        // rolls run from 0 to 99.
        totalProbability_ += probability;
        if (type == "none") {
            noneProbability_ = probability;
            continue;
        }
        IntrusivePtr<Award> award = Factory::shared().build<Award>(type);
        if (!award) {
            log_once("%s: %s names the award kind \"%s\", which is unknown; its weight drops nothing",
                     kAwardsFile, entry.name(), type);
            continue;
        }
        award->load(entry);
        lootTypes_.push_back({award, float(probability), entry.attribute("color").as_string("")});
    }
    return true;
}

bool LootDropManager::dropsOnRoll(int roll, bool tutorialSeen) const {
    return roll > noneProbability_ || !tutorialSeen;
}

int LootDropManager::getRandomLootType() const {
    // Each type counts as many whole units of weight as it has; one unit is drawn.
    int total = 0;
    for (const LootType& type : lootTypes_) total += std::max(0, int(std::ceil(type.probability)));
    if (total <= 0) return -1;
    int pick = int(nextRandom() % unsigned(total));
    // Walks the types, using up the pick by each weight until it falls below zero. With weights 2
    // and 3, picks 0 and 1 choose index 0; pick 3 becomes 1, then -2, and chooses index 1.
    for (size_t i = 0; i < lootTypes_.size(); ++i) {
        pick -= std::max(0, int(std::ceil(lootTypes_[i].probability)));
        if (pick < 0) return int(i);
    }
    return -1;
}

void LootDropManager::dropLoot(Unit* unit) {
    // A bullet takes its shooter's type when it hits: only a real creep leaves loot.
    if (!unit || unit->getType() != kUnitTypeCreep || dynamic_cast<Bullet*>(unit)) return;
    // An empty table, or one that weighs nothing, drops nothing (and never rolls modulo 0).
    if (totalProbability_ <= 0 || lootTypes_.empty()) return;
    const bool tutorialSeen = UserData::shared().get<int>("tutoriallootdrop", 0) >= 1;
    const int roll = int(nextRandom() % unsigned(totalProbability_));
    if (!dropsOnRoll(roll, tutorialSeen)) return;
    const int index = getRandomLootType();
    // Possible when the table's whole weight lies on "none" and the unseen tutorial forces a drop:
    // the listed types then weigh 0 together.
    if (index < 0) return;
    const LootType& type = lootTypes_[size_t(index)];
    // Pieces of one type share a single Award object, which finish calls once per piece, so an
    // award must not keep state about one piece.
    IntrusivePtr<Loot> loot = Loot::create(type.award, type.color);
    if (!loot) return;
    loot->setName("loot" + std::to_string(lootObjects_.size()));
    loot->setPosition(unit->getPosition());
    addLootObject(loot.get());
    ++dropped_;
    loot->runEvent("drop");
    if (board_ && board_->getGameLayer()) board_->getGameLayer()->onTutorialEvent("lootdrop");
}

void LootDropManager::addLootObject(Loot* loot) {
    lootObjects_.push_back(IntrusivePtr<Loot>(loot));
    if (board_ && board_->getGameLayer()) board_->getGameLayer()->addObject(loot, 0);
}

void LootDropManager::removeLootObject(Loot* loot) {
    // Erasing the list entry may release the last other reference, and the layer call below still
    // needs the piece.
    IntrusivePtr<Loot> hold(loot);
    auto it = std::find_if(lootObjects_.begin(), lootObjects_.end(),
                           [loot](const IntrusivePtr<Loot>& held) { return held.get() == loot; });
    if (it != lootObjects_.end()) lootObjects_.erase(it);
    if (board_ && board_->getGameLayer()) board_->getGameLayer()->removeObject(loot);
}

bool LootDropManager::createPicker(const eng::Vec2& point) {
    if (!board_) return false;
    float distance = kPickerRouteDistance;
    TripleRoute route = board_->getRoute(kUnitLayerAny, point, distance, true);
    // Nothing has changed yet at this point or at the creation check below, so a failed request
    // leaves the current picker walking.
    if (route.main.empty()) return false;
    std::reverse(route.main.begin(), route.main.end());
    IntrusivePtr<LootPicker> picker = createUnit<LootPicker>(board_, kFolder, "picker.xml");
    if (!picker) return false;
    // The one on its way leaves: only the newest picker walks.
    if (picker_ && board_->getGameLayer()) board_->getGameLayer()->removeObject(picker_.get());
    picker_ = picker;
    picker_->setManager(this);
    if (board_->getGameLayer()) board_->getGameLayer()->addObject(picker_.get(), 0);
    // The node and its mover are both placed on the first point of the reversed route before the
    // walk begins.
    picker_->setPosition(route.main.front());
    picker_->getMover().setLocation(route.main.front());
    picker_->moveByRoute(route.main);
    picker_->move();
    // Clears a finish reported by the replaced picker; otherwise the next update would remove the
    // new one straight away.
    pickerFinished_ = false;
    return true;
}

void LootDropManager::update(float dt) {
    if (!picker_) return;
    // The local reference keeps this picker alive through the call even if picker_ is replaced
    // meanwhile, and lets the end of the method tell whether it is still the current one.
    IntrusivePtr<LootPicker> picker = picker_;
    picker->update(dt);
    for (size_t i = 0; i < lootObjects_.size(); ++i) {
        IntrusivePtr<Loot> loot = lootObjects_[i];
        if (loot->picked ||
            !checkRadiusByEllipse(picker->getPosition(), loot->getPosition(), picker->getRadius()))
            continue;
        // Set before pickLoot, because a piece that starts to fly stays in the list and would
        // match again on the next frame.
        loot->picked = true;
        pickLoot(loot.get());
        // A piece credited at once has left the list.
        if (i < lootObjects_.size() && lootObjects_[i] != loot) --i;
    }
    if (pickerFinished_ && picker_ == picker) {
        if (board_ && board_->getGameLayer()) board_->getGameLayer()->removeObject(picker_.get());
        picker_ = nullptr;
        pickerFinished_ = false;
    }
}

void LootDropManager::pickLoot(Loot* loot) {
    if (!loot || !loot->award) return;
    const std::string name = lookName(*loot->award);
    if (!name.empty()) {
        // The icon is hidden only when a look for this award exists, so a piece without one keeps
        // its icon.
        if (eng::Node* look = loot->getChildByName(name)) {
            if (eng::Node* icon = loot->getChildByName("icon")) icon->setVisible(false);
            look->setVisible(true);
        }
    }
    eng::Action* fly = loot->getAction("fly_" + name);
    BoardLayer* layer = board_ ? board_->getGameLayer() : nullptr;
    // Without a flight action or a layer to fly on, the award is credited now instead of being
    // lost.
    if (!fly || !layer) {
        finish(loot);
        return;
    }
    // The callback captures both references, so the piece and the manager outlive the flight even
    // if their other owners let go of them.
    IntrusivePtr<Loot> hold(loot);
    IntrusivePtr<LootDropManager> self(this);
    layer->moveToInterface(loot);
    eng::RefPtr<eng::Action> flight = fly->clone();
    // A Sequence takes only finite actions. If the flight is not one, it is left out and the
    // callback runs alone, so the award is still credited.
    eng::RefPtr<eng::FiniteTimeAction> timed(dynamic_cast<eng::FiniteTimeAction*>(flight.get()));
    eng::RefPtr<eng::FiniteTimeAction> done =
        eng::CallFunc::create([self, hold] { self->finish(hold.get()); });
    loot->runAction(timed ? eng::RefPtr<eng::Action>(eng::Sequence::create({timed, done}))
                          : eng::RefPtr<eng::Action>(done));
}

void LootDropManager::finish(Loot* loot) {
    // removeLootObject drops the list's reference, and the piece is used once more after it.
    IntrusivePtr<Loot> hold(loot);
    // The award is credited before refreshBonusBox, so the box is refreshed with the new bonus
    // already counted.
    if (loot->award) loot->award->get();
    ++collected_;
    if (board_ && board_->getGameLayer()) board_->getGameLayer()->refreshBonusBox();
    removeLootObject(loot);
    loot->removeFromParent();
}
