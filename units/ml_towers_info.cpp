/*
 * Builds an in-memory tower catalog from XML and answers lookups by tower name and 1-based level.
 * Creation runs one load: each tower element is parsed and measured level by level, while
 * game-wide maxima grow alongside. When the element loop is done, a second pass turns raw figures
 * into bars, which needs the final maxima. Level lookups go through a by-name search and a
 * bounds-checked list access, so unknown names and levels outside a list end in a fallback value.
 * Purchases and the battle selection are stored in UserData, and the selection is mirrored in each
 * record for counting and listing.
 */
#include "units/ml_towers_info.h"

#include <algorithm>

#include <pugixml.hpp>

#include "engine/file_service.h"
#include "markup/config.h"
#include "markup/language.h"
#include "markup/log.h"
#include "markup/macros.h"
#include "markup/split.h"
#include "markup/user_data.h"
#include "markup/values.h"
#include "markup/xml_loader.h"
#include "units/unit.h"

namespace {
// A level whose magazine holds no charge has no seconds per shot: it is marked with this
// and shows bar 1, and it takes no part in the fastest-rate measure.
constexpr float kNoMeasure = -1;

// The pieces are views into text owned by the parsed document, so they are converted to numbers
// here, while that document is still alive.
std::vector<unsigned> readUnsignedList(const pugi::xml_node& element) {
    std::vector<unsigned> values;
    for (std::string_view piece : splitViews(std::string_view(element.attribute("value").value()), ","))
        values.push_back(strToUnsigned(piece));
    return values;
}

// Maps a 1-based level to its entry, or null outside the list: with three entries, level 3 gives
// list[2] and level 4 gives null. Level 0 needs its own test because level - 1 would wrap round in
// unsigned arithmetic. The pointer refers into the vector and is valid while that vector is
// unchanged.
template <class T>
const T* atLevel(const std::vector<T>& list, unsigned level) {
    if (level == 0 || level > list.size()) return nullptr;
    return &list[level - 1];
}
}  // namespace

void mlTowersInfo::onCreate() {
    load();
}

void mlTowersInfo::load() {
    // Set before any bar is computed, since toBar and radiusInPixels both scale by it.
    towerParameterMax_ = Config::shared().get<float>("towerparameter_maxvalue");
    pugi::xml_document doc;
    xmlLoader::parseNodeFile(kFile, doc);
    pugi::xml_node root = doc.document_element();
    digcost_ = strToInt(root.attribute("digcost").value());
    // Kept in a named string because the split pieces are views into it.
    std::string lab = root.child("laboratory_upgrade").attribute("value").value();
    for (std::string_view piece : splitViews(lab, ",")) laboratoryUpgrade_.push_back(strToFloat(piece));

    int index = 0;
    for (auto element : root.children()) {
        if (element.type() != pugi::node_element) continue;
        // Counts every element, including those skipped just below, so tower indexes can have
        // gaps. fetch uses them for ordering alone, not as positions in a list.
        int position = index++;
        std::string name = element.attribute("name").value();
        // The laboratory's list and nameless elements are no towers.
        if (std::string_view(element.name()) == "laboratory_upgrade" || name.empty()) continue;
        // The reference stays valid while later towers are added, because std::map does not move
        // its entries.
        towerInfo& info = towers_[name];
        info.index = position;
        // pugixml answers an absent child with a null node whose attribute value reads as empty
        // text, which is why these reads do not test for missing elements.
        info.cost = readUnsignedList(element.child("cost"));
        info.costlab = readUnsignedList(element.child("costlab"));
        info.sell = strToFloat(element.child("sell").attribute("value").value());
        info.minlevel = strToInt(element.child("minlevel").attribute("value").value());
        pugi::xml_attribute price = element.child("price").attribute("value");
        // The attribute itself is tested, not its text, so a tower without a price (-1) stays
        // distinct from one priced 0. Neither has to be bought: get_purchased asks for a price
        // above 0.
        info.price = price ? strToInt(price.value()) : -1;
        info.desc = Language::shared().string(element.child("desc").attribute("value").value());
        pugi::xml_node lab = element.child("laboratories_params");
        info.labDmg = static_cast<float>(strToInt(lab.attribute("dmg").value()));
        info.labRng = static_cast<float>(strToInt(lab.attribute("rng").value()));
        info.labSpd = static_cast<float>(strToInt(lab.attribute("spd").value()));
        measureLevels(name, info);
    }

    std::string defaults = root.attribute("default_playable").value();
    // Without an explicit list every tower is playable by default. The size of this set is also
    // the limit on how many towers can be switched on, so the list in the file sets both.
    if (defaults.empty())
        for (const auto& [name, info] : towers_) defaultPlayable_.insert(name);
    else
        for (std::string_view name : splitViews(defaults, ",")) defaultPlayable_.insert(std::string(name));

    // Must follow both steps above: the stored playable flag falls back on defaultPlayable_, and
    // the bars need maxima taken over all towers. From here on dmg, rng and spd hold bars, and the
    // raw range survives in radius.
    for (auto& [name, info] : towers_) {
        info.playable = get_playable(name, true);
        for (float& v : info.dmg) v = toBar(v, maxDmg_);
        for (float& v : info.rng) v = toBar(v, maxRng_);
        // The marker is tested before scaling, as toBar would treat -1 as a real measure and give
        // a bar below 1.
        for (float& v : info.spd) v = v == kNoMeasure ? 1 : toBar(v, maxSpd_);
    }
    checkAvailabledTowers();
}

// Appends one entry per level to dmg, rng, spd and radius together, so the four lists stay equally
// long. A level whose unit cannot be created still gets an entry, with zero damage and range and
// no rate, which keeps later levels at their right positions.
void mlTowersInfo::measureLevels(const std::string& name, towerInfo& info) {
    const std::string folder = Unit::getFolderPath(kUnitTypeTower);
    // Level 1 is tried first, and each unit built may raise the bound through its own maximum. If
    // level 1 yields no unit, the loop ends after that single entry.
    unsigned maxLevel = 1;
    for (unsigned level = 1; level <= maxLevel; ++level) {
        std::string file = name + intToStr(level) + ".xml";
        if (!eng::FileService::instance().exists(Unit::joinPath(folder, file)))
            log_once("tower catalog: %s level %u has no file %s; measured as a default unit", name, level,
                     Unit::joinPath(folder, file));
        // Declared outside the block so that the unit outlives the two scoped objects, which are
        // needed during creation alone.
        IntrusivePtr<Unit> unit;
        {
            macros::Temporal names({{"unit_name", name}, {"tower_level", intToStr(level)}});
            Unit::OffTheCounter measured;
            unit = Unit::create(nullptr, folder, file);
        }
        float damage = 0, range = 0, seconds = kNoMeasure;
        if (unit) {
            maxLevel = std::max(maxLevel, unit->getMaxLevel());
            damage = unit->getEffect().getPureDamage();
            range = unit->getRadius();
            int volume = unit->getChargeVolume();
            // Spreads one recharge over the whole magazine: 5 charges with a delay of 0.2 and a
            // recharge of 2 give (5 x 0.2 + 2) / 5 = 0.6 seconds per shot. An empty magazine would
            // divide by zero, so it keeps the marker.
            if (volume != 0)
                seconds = (volume * unit->getReadyFireDelay() + unit->getChargingDuration()) / volume;
        }
        info.dmg.push_back(damage);
        info.rng.push_back(range);
        info.spd.push_back(seconds);
        info.radius.push_back(range);
        maxDmg_ = std::max(maxDmg_, damage);
        maxRng_ = std::max(maxRng_, range);
        if (seconds != kNoMeasure) maxSpd_ = std::max(maxSpd_, seconds);
    }
}

float mlTowersInfo::toBar(float value, float max) {
    // Nothing to scale by (no tower measures above 0, or a bar range of one value or less):
    // every bar shows 1 rather than dividing by zero.
    if (max <= 0 || towerParameterMax_ <= 1) return 1;
    // With a bar range up to 10, a value of 30 against a maximum of 60 gives 30 / 60 x 9 + 1 =
    // 5.5, and the maximum itself gives 10.
    return value / max * (towerParameterMax_ - 1) + 1;
}

const mlTowersInfo::towerInfo* mlTowersInfo::find(const std::string& name) const {
    auto it = towers_.find(name);
    return it == towers_.end() ? nullptr : &it->second;
}

bool mlTowersInfo::isExist(const std::string& name) const {
    return find(name) != nullptr;
}

// The two failures differ: an unknown tower costs 0, while a known tower at level 0 or past its
// list costs kCostPastList. Call isExist first where a cost of 0 would be misread.
unsigned mlTowersInfo::getCost(const std::string& name, unsigned level) const {
    const towerInfo* info = find(name);
    if (!info) return 0;
    const unsigned* cost = atLevel(info->cost, level);
    return cost ? *cost : kCostPastList;
}

unsigned mlTowersInfo::getCostLab(const std::string& name, unsigned level) const {
    const towerInfo* info = find(name);
    if (!info) return 0;
    const unsigned* cost = atLevel(info->costlab, level);
    return cost ? *cost : kCostPastList;
}

unsigned mlTowersInfo::getSellCost(const std::string& name, unsigned level) const {
    const towerInfo* info = find(name);
    if (!info) return 0;
    const unsigned* cost = atLevel(info->cost, level);
    // Reads the list directly instead of calling getCost, so the 999 placeholder is not turned
    // into a refund. A cost of 75 with a sell factor of 0.5 gives 37.
    return cost ? static_cast<unsigned>(*cost * info->sell) : 0;
}

// The member pointer picks which list to read, letting the three bar getters share one lookup.
// Truncation happens here, so a stored 5.5 is reported as 5 while the record keeps the fraction.
int mlTowersInfo::barAt(const std::string& name, std::vector<float> towerInfo::*bars, unsigned level) const {
    const towerInfo* info = find(name);
    const float* bar = info ? atLevel(info->*bars, level) : nullptr;
    return bar ? static_cast<int>(*bar) : 0;
}

int mlTowersInfo::get_dmg(const std::string& name, unsigned level) const {
    return barAt(name, &towerInfo::dmg, level);
}

int mlTowersInfo::get_rng(const std::string& name, unsigned level) const {
    return barAt(name, &towerInfo::rng, level);
}

int mlTowersInfo::get_spd(const std::string& name, unsigned level) const {
    return barAt(name, &towerInfo::spd, level);
}

// The three laboratory getters return figures taken from the tower's laboratories_params element.
// They are neither measured nor scaled, so they do not follow the maxima.
int mlTowersInfo::get_dmg_forlab(const std::string& name) const {
    const towerInfo* info = find(name);
    return info ? static_cast<int>(info->labDmg) : 0;
}

int mlTowersInfo::get_rng_forlab(const std::string& name) const {
    const towerInfo* info = find(name);
    return info ? static_cast<int>(info->labRng) : 0;
}

int mlTowersInfo::get_spd_forlab(const std::string& name) const {
    const towerInfo* info = find(name);
    return info ? static_cast<int>(info->labSpd) : 0;
}

float mlTowersInfo::radiusInPixels(const std::string& name, unsigned level) const {
    const towerInfo* info = find(name);
    const float* bar = info ? atLevel(info->rng, level) : nullptr;
    if (!bar) return 0;
    // Without a bar range the bar says nothing: the measured radius answers.
    if (towerParameterMax_ <= 1 || maxRng_ <= 0) return info->radius[level - 1];
    // Inverts toBar from the untruncated bar: 5.5 with a maximum of 60 and a bar range up to 10
    // gives 4.5 x 60 / 9 = 30. Starting from get_rng's 5 would lose the fraction.
    return (*bar - 1) * maxRng_ / (towerParameterMax_ - 1);
}

std::string mlTowersInfo::get_desc(const std::string& name, unsigned) const {
    const towerInfo* info = find(name);
    return info ? info->desc : std::string();
}

int mlTowersInfo::get_coin_price(const std::string& name) const {
    const towerInfo* info = find(name);
    return info ? info->price : -1;
}

bool mlTowersInfo::get_purchased(const std::string& name) const {
    const towerInfo* info = find(name);
    // This is just the default for a tower with no stored record; a stored value wins over the
    // price. An unknown name therefore counts as purchased unless something was stored for it.
    bool mustBuy = info && info->price > 0;
    return UserData::shared().get<bool>("tower_purchased_" + name, !mustBuy);
}

void mlTowersInfo::set_purchased(const std::string& name) {
    UserData::shared().write("tower_purchased_" + name, true);
}

// With fromStorage the answer comes from UserData, falling back on the default set, which is how
// load fills the records. Otherwise it is the flag in memory, and an unknown tower is not
// playable.
bool mlTowersInfo::get_playable(const std::string& name, bool fromStorage) const {
    if (!fromStorage) {
        const towerInfo* info = find(name);
        return info && info->playable;
    }
    return UserData::shared().get<bool>("tower_playable_" + name, defaultPlayable_.count(name) != 0);
}

bool mlTowersInfo::set_playable(const std::string& name, bool on) {
    auto it = towers_.find(name);
    if (it == towers_.end()) return false;
    // Both conditions guard switching on; a known tower can be switched off at any time. The tower
    // needs a laboratory level above 0, which checkAvailabledTowers grants.
    if (on && (UserData::shared().tower_upgradeLevel(name) == 0 ||
               get_playable_count() >= get_playable_count_max()))
        return false;
    // Record and storage change together, so both forms of get_playable agree and the choice
    // survives the next load.
    it->second.playable = on;
    UserData::shared().write("tower_playable_" + name, on);
    return true;
}

int mlTowersInfo::get_playable_count() const {
    return static_cast<int>(std::count_if(towers_.begin(), towers_.end(),
                                          [](const auto& entry) { return entry.second.playable; }));
}

std::string mlTowersInfo::get_playable_tower_name(int index) const {
    if (index < 0) return "";
    // The index counts playable towers in name order, the map's order, not in file order. The
    // short-circuit keeps unplayable towers from using it up: with a and c playable and b not,
    // index 1 gives c.
    for (const auto& [name, info] : towers_)
        if (info.playable && index-- == 0) return name;
    return "";
}

void mlTowersInfo::fetch_playable_tower_names(std::vector<std::string>& out) const {
    for (const auto& [name, info] : towers_)
        if (info.playable) out.push_back(name);
}

void mlTowersInfo::fetch(std::vector<std::string>& out) const {
    // An offset rather than an iterator, since push_back may reallocate. Names the caller already
    // had in the list stay in front, unsorted.
    std::size_t first = out.size();
    for (const auto& entry : towers_) out.push_back(entry.first);
    std::stable_sort(out.begin() + first, out.end(), [this](const std::string& a, const std::string& b) {
        return find(a)->index < find(b)->index;
    });
}

// Raises a level below 1 to exactly 1 and leaves higher ones alone, so it can be repeated as more
// levels are passed.
void mlTowersInfo::checkAvailabledTowers() {
    UserData& data = UserData::shared();
    int passed = data.level_getCountPassed();
    for (const auto& [name, info] : towers_)
        if (info.minlevel <= passed && data.tower_upgradeLevel(name) < 1) data.tower_upgradeLevel(name, 1);
}
