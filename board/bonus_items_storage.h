#pragma once
// The player's bonus items: numbered kinds from "ini/bonusitems.xml" (1 to the number of
// kinds), how many of each the player may hold, and the kinds chosen for the next battle.
//
// A kind's capacity lives in player data as "bonusitemcapacity<kind>" (the file's
// "initcapacity" until set); the selection as "selectedbonusitems", each kind followed by
// ",". A kind outside 1..the number of kinds is left alone and logged: it is never an index.
#include <set>
#include <vector>

#include "markup/singlton.h"

class BonusItemsStorage : public Singlton<BonusItemsStorage> {
public:
    // 0 for a kind the file does not have.
    int getCapacity(int kind) const;
    // Stores the capacity and saves player data at once.
    void setCapacity(int kind, int value);
    // Takes away the items beyond each kind's capacity.
    void fitItemsCountToCapacity();
    // True when the kind is selected now; refused once the selection fills the
    // "bonusItemsSlotsCount" slots.
    bool selectItem(int kind);
    bool unselectItem(int kind);
    bool isItemSelected(int kind) const { return selected_.count(kind) != 0; }
    std::set<int> getSelectedItems() const { return selected_; }
    // Kinds 1..the number of kinds not selected, ascending.
    std::vector<int> getUnselectedItems() const;
    // Adds the stored kinds to the selection, as far as the slots allow.
    void loadSelectedItems();
    void saveSelectedItems() const;
    int getKindCount() const { return kindCount_; }

protected:
    void onCreate() override;

private:
    bool isKind(int kind) const { return kind >= 1 && kind <= kindCount_; }

    std::vector<int> capacities_;
    std::set<int> selected_;
    int kindCount_ = 0;
};

// The start grant: each kind's "initcount" (else its number) of items, given once.
void checkDefaultBonusesItems();
