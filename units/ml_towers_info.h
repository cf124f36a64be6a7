#pragma once
// The tower catalog, read once from "ini/towers.xml".
//
// Every level of every tower is built as a real unit without a board and measured: damage
// (impact plus fire and electro doses), range (the attack radius) and seconds per shot
// (magazine volume x delay + recharge, per charge). The measures are then scaled into bars
// from 1 (nothing) to `towerParameterMax` (the best tower of the game); a slower tower has
// a larger speed bar. The catalog also keeps which towers the player takes into battle and
// which have been bought.
//
// Tower levels are 1-based everywhere; level 0 is not a valid argument.
#include <map>
#include <set>
#include <string>
#include <vector>

#include "markup/singlton.h"

class mlTowersInfo : public Singlton<mlTowersInfo> {
public:
    struct towerInfo {
        bool playable = false;
        float sell = 0;
        int minlevel = 0;
        int price = -1;
        std::vector<unsigned> cost;
        std::vector<unsigned> costlab;
        // Measures per level while loading, bars afterwards.
        std::vector<float> dmg, rng, spd;
        std::string desc;
        int index = 0;
        float labDmg = 0, labRng = 0, labSpd = 0;
        // The measured radius per level, kept beside its bar for `radiusInPixels`.
        std::vector<float> radius;
    };

    static constexpr const char* kFile = "ini/towers.xml";
    // The cost answered for a level past the list: never affordable.
    static constexpr unsigned kCostPastList = 999;

    bool isExist(const std::string& name) const;
    unsigned getCost(const std::string& name, unsigned level) const;
    unsigned getCostLab(const std::string& name, unsigned level) const;
    // One level's cost x sell, truncated; 0 past the list or for an unknown tower.
    unsigned getSellCost(const std::string& name, unsigned level) const;
    int get_dmg(const std::string& name, unsigned level) const;
    int get_rng(const std::string& name, unsigned level) const;
    int get_spd(const std::string& name, unsigned level) const;
    int get_dmg_forlab(const std::string& name) const;
    int get_rng_forlab(const std::string& name) const;
    int get_spd_forlab(const std::string& name) const;
    // The level's firing radius computed back from its bar.
    float radiusInPixels(const std::string& name, unsigned level) const;
    std::string get_desc(const std::string& name, unsigned level) const;
    int get_coin_price(const std::string& name) const;
    bool get_purchased(const std::string& name) const;
    void set_purchased(const std::string& name);
    bool get_playable(const std::string& name, bool fromStorage) const;
    bool set_playable(const std::string& name, bool on);
    int get_playable_count() const;
    int get_playable_count_max() const { return static_cast<int>(defaultPlayable_.size()); }
    std::string get_playable_tower_name(int index) const;
    void fetch_playable_tower_names(std::vector<std::string>& out) const;
    // Every tower name in file order.
    void fetch(std::vector<std::string>& out) const;
    // Opens the laboratory level of every tower the passed levels have unlocked.
    void checkAvailabledTowers();

    int getDigCost() const { return digcost_; }
    const std::vector<float>& getLaboratoryUpgrade() const { return laboratoryUpgrade_; }
    float getMaxDmg() const { return maxDmg_; }
    float getMaxRng() const { return maxRng_; }
    float getMaxSpd() const { return maxSpd_; }
    static float getTowerParameterMax() { return towerParameterMax_; }
    const std::map<std::string, towerInfo, std::less<>>& towers() const { return towers_; }

protected:
    void onCreate() override;

private:
    void load();
    void measureLevels(const std::string& name, towerInfo& info);
    // v / max x (towerParameterMax - 1) + 1; 1 when there is nothing to scale by.
    static float toBar(float value, float max);
    const towerInfo* find(const std::string& name) const;
    // The bar of that list at the level, truncated; 0 past the list or for an unknown tower.
    int barAt(const std::string& name, std::vector<float> towerInfo::*bars, unsigned level) const;

    int digcost_ = 0;
    std::map<std::string, towerInfo, std::less<>> towers_;
    std::set<std::string, std::less<>> defaultPlayable_;
    std::vector<float> laboratoryUpgrade_;
    float maxDmg_ = 0, maxRng_ = 0, maxSpd_ = 0;
    static inline float towerParameterMax_ = 0;
};
