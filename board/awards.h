#pragma once
// What a piece of loot gives the player when it is collected.
//
// Each kind reads its attributes from the loot table's element in `load` and credits the
// player in `get`:
//   awardscore         "score" (gold, ticket, gears, fuel; anything else gears), "count":
//                      adds to that counter, saved
//   awardtowerupgrade  "tower" ("random": any tower of the catalog): one more laboratory
//                      level of the tower, at most 5
//   awardheropoint     "points": hero points kept for the player ("heropoints_gift")
//   awardbonus         "index", "count": bonus items of that kind
#include <string>

#include <pugixml.hpp>

#include "engine/ref.h"
#include "markup/intrusive_ptr.h"

class Award : public eng::Ref {
public:
    enum Type { kScore = 0, kTowerUpgrade = 1, kHeroPoint = 2, kBonus = 3 };

    virtual int type() const = 0;
    virtual void get() = 0;
    virtual void load(const pugi::xml_node& node) = 0;
};

class AwardScore : public Award {
public:
    static eng::RefPtr<AwardScore> create() { return eng::make<AwardScore>(); }
    int type() const override { return kScore; }
    void get() override;
    void load(const pugi::xml_node& node) override;
    // The counter's name as the loot's look knows it ("gears", "gold", "fuel", "ticket");
    // "" for any other key.
    std::string getScoreName() const;
    unsigned getKey() const { return key; }
    int getCount() const { return count; }

protected:
    unsigned key = 0;
    int count = 0;
};

class AwardTowerUpgrade : public Award {
public:
    static eng::RefPtr<AwardTowerUpgrade> create() { return eng::make<AwardTowerUpgrade>(); }
    int type() const override { return kTowerUpgrade; }
    void get() override;
    void load(const pugi::xml_node& node) override;
    const std::string& getTowerName() const { return tower; }

protected:
    std::string tower;
};

class AwardHeroPoint : public Award {
public:
    static eng::RefPtr<AwardHeroPoint> create() { return eng::make<AwardHeroPoint>(); }
    int type() const override { return kHeroPoint; }
    void get() override;
    void load(const pugi::xml_node& node) override;

protected:
    int points = 0;
};

class AwardBonus : public Award {
public:
    static eng::RefPtr<AwardBonus> create() { return eng::make<AwardBonus>(); }
    int type() const override { return kBonus; }
    void get() override;
    void load(const pugi::xml_node& node) override;
    int getBonusIndex() const { return index; }
    int getCount() const { return count; }

protected:
    int index = 0;
    int count = 0;
};
