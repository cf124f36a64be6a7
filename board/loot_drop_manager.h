#pragma once
// Loot: what killed creeps sometimes leave on the map, and the picker that collects it.
//
// The loot table "ini/gamescene/lootdrop/awards.xml" weighs each award kind against "none"
// (nothing drops); entries with "levelAfterUnlock" above the level are left out, weight
// and all. Until the player has seen the loot tutorial ("tutoriallootdrop" in player data)
// every death drops something. A piece of loot is "loot.xml" of the same folder, loaded with
// the macro "color" of its entry.
//
// The picker ("picker.xml") walks the route nearest to where it was sent, backwards, and
// collects every piece inside its ellipse; a collected award flies to the interface when the
// loot has an action "fly_<name>" and is credited when that action ends. A picker sent while
// another is on its way replaces it.
#include <string>
#include <vector>

#include "engine/node.h"
#include "engine/ref.h"
#include "markup/intrusive_ptr.h"
#include "markup/node_ext.h"
#include "units/unit.h"
#include "units/unit_unstoppable.h"

class Award;
class GameBoard;
class LootDropManager;

class Loot : public eng::Node, public NodeExt {
public:
    static IntrusivePtr<Loot> create(IntrusivePtr<Award> award, const std::string& color);
    bool init() override { return NodeExt::init(); }

    bool picked = false;
    IntrusivePtr<Award> award;
};

// An unstoppable unit: nothing on the way holds it up.
class LootPicker : public UnitUnstoppable {
public:
    void setManager(LootDropManager* manager) { manager_ = manager; }
    void on_movefinish() override;

private:
    LootDropManager* manager_ = nullptr;
};

class LootDropManager : public eng::Ref {
public:
    struct LootType {
        IntrusivePtr<Award> award;
        float probability = 0;
        std::string color;
    };
    static constexpr const char* kFolder = "ini/gamescene/lootdrop/";

    // Null when the level has no loot table file.
    static IntrusivePtr<LootDropManager> create(GameBoard* board, int levelIndex);

    void init(GameBoard* board) { board_ = board; }
    // False when the table file is missing.
    bool loadAwards(int levelIndex);
    // A creep's death may leave loot where it stood; a bullet never does.
    void dropLoot(Unit* unit);
    // False, nothing sent, when no route lies within 200 of the point.
    bool createPicker(const eng::Vec2& point);
    void update(float dt);
    void pickLoot(Loot* loot);
    void addLootObject(Loot* loot);
    void removeLootObject(Loot* loot);
    void onPickerMoveFinish() { pickerFinished_ = true; }
    // One loot type drawn by weight; -1 when none has a weight.
    int getRandomLootType() const;

    const std::vector<LootType>& getLootTypes() const { return lootTypes_; }
    const std::vector<IntrusivePtr<Loot>>& getLootObjects() const { return lootObjects_; }
    LootPicker* getPicker() const { return picker_.get(); }
    int getNoneProbability() const { return noneProbability_; }
    int getTotalProbability() const { return totalProbability_; }
    // How many pieces dropped, and how many awards were credited, since the battle began.
    int getDroppedCount() const { return dropped_; }
    int getCollectedCount() const { return collected_; }
    // The drop rule for one roll (0..total-1), without drawing; for the table's owner.
    bool dropsOnRoll(int roll, bool tutorialSeen) const;

private:
    void finish(Loot* loot);

    std::vector<LootType> lootTypes_;
    std::vector<IntrusivePtr<Loot>> lootObjects_;
    GameBoard* board_ = nullptr;
    int noneProbability_ = 0;
    int totalProbability_ = 0;
    IntrusivePtr<LootPicker> picker_;
    bool pickerFinished_ = false;
    int dropped_ = 0;
    int collected_ = 0;
};
