/*
 * Answers what a level costs and pays from tables that onCreate fills once, then moves the money
 * through ScoreCounter. Starting a level asks getPayForLevel for the price and subtracts it;
 * finishing one adds gold, tickets and newly earned stars, and both end by saving UserData. Duels
 * bypass the level table: their price and prize come from the bet that currentBet_ selects, so
 * setPayForMultiplayer has to run before the start and the index must stay the same until the
 * finish.
 */
#include "board/level_params.h"

#include <algorithm>

#include <pugixml.hpp>

#include "board/game_mode.h"
#include "board/score_counter.h"
#include "engine/platform.h"
#include "markup/config.h"
#include "markup/resources.h"
#include "markup/user_data.h"
#include "markup/xml_loader.h"

namespace {
constexpr const char* kLevelsFile = "ini/levels.xml";
constexpr const char* kStartGoldFile = "ini/realgold.xml";
// This key is stored in player data; renaming it would pay the start gold again to players who
// already have it.
constexpr const char* kStartGoldGivenKey = "award_was_obtained_for_real_default";

int betType(std::string_view name) {
    if (name == "gold") return ScoreCounter::kGold;
    if (name == "fuel") return ScoreCounter::kFuel;
    if (name == "ticket") return ScoreCounter::kTickets;
    // Another type names no counter: the bet is neither paid nor won.
    return LevelParams::kPayNothing;
}

// children() can also yield text and comment nodes, so the type test keeps them from counting as
// waves. A null node has no children, so a missing section counts 0.
int countElements(const pugi::xml_node& node) {
    int count = 0;
    for (pugi::xml_node child : node.children())
        if (child.type() == pugi::node_element) ++count;
    return count;
}
}  // namespace

void LevelParams::onCreate() {
    currentBet_ = 0;
    readStartGold();
    readLevels();
    UserData& data = UserData::shared();
    // Start gold is paid once per player record: the stored flag makes later launches skip it.
    // readStartGold must run earlier, because startGold_ is the amount paid here.
    if (data.get_int(kStartGoldGivenKey, 0) == 0) {
        ScoreCounter::shared().addMoney(ScoreCounter::kGold, startGold_, true);
        data.write(kStartGoldGivenKey, 1);
    }
}

void LevelParams::readStartGold() {
    pugi::xml_document doc;
    if (!xmlLoader::parseNodeFile(kStartGoldFile, doc)) return;
    startGold_ = doc.document_element().child("default").attribute("value").as_int(0);
}

void LevelParams::readLevels() {
    pugi::xml_document doc;
    if (!xmlLoader::parseNodeFile(kLevelsFile, doc)) return;
    pugi::xml_node root = doc.document_element();
    bool useFuel = Config::shared().get<bool>("useFuel");
    // Numbering must have no gaps: with level_1, level_2 and level_4 present, the loop stops at 3
    // and only indexes 0 and 1 exist.
    for (int number = 1;; ++number) {
        pugi::xml_node xml = root.child(("level_" + std::to_string(number)).c_str());
        if (!xml) break;
        // operator[] creates the entry, and a std::map never moves its elements, so the reference
        // stays valid for readLevelFile below.
        Level& level = levels_[number - 1];
        // This always stores three values, which is why getMaxStars answers 3 for each known level
        // in normal mode.
        level.starAwards = {xml.attribute("star1").as_int(1), xml.attribute("star2").as_int(1),
                            xml.attribute("star3").as_int(1)};
        level.tickets = xml.attribute("tickets").as_int(0);
        level.ticketsHard = xml.attribute("ticketshard").as_int(0);
        level.awardHard = xml.attribute("starhard").as_int(0);
        level.maxStarsHard = xml.attribute("starshard").as_int(0);
        level.excludeText = xml.attribute("excludetext").as_string("");
        // With "useFuel" on, an absent attribute means a price of 1 fuel. A level priced in gold
        // therefore needs an explicit fuel="0", as getPayForLevel looks at fuel first.
        level.fuel = useFuel ? xml.attribute("fuel").as_int(1) : 0;
        level.fuelHard = useFuel ? xml.attribute("fuelhard").as_int(1) : 0;
        level.gold = level.goldHard = xml.attribute("gold").as_int(0);
        // Map files are numbered by index, so "level_1" goes with "map0.xml". If that file does
        // not load, the numbers it would supply stay 0.
        readLevelFile(number - 1, level);
    }
    // A bet's position among these elements is the index that setPayForMultiplayer and
    // getMultiplayerBet use, so reordering them changes which bet an index means. An entry of
    // unknown type still takes its place.
    for (pugi::xml_node xml : root.child("multiplayer_bets").children()) {
        if (xml.type() != pugi::node_element) continue;
        bets_.push_back({betType(xml.attribute("type").as_string()), xml.attribute("cost").as_int(0),
                         xml.attribute("award").as_int(0)});
    }
}

void LevelParams::readLevelFile(int index, Level& level) {
    pugi::xml_document doc;
    if (!xmlLoader::parseNodeFile(kDirectoryToMaps + "map" + std::to_string(index) + ".xml", doc)) return;
    pugi::xml_node root = doc.document_element();
    pugi::xml_node normal = root.child("normal");
    // A map without a "normal" element carries the normal attributes on its root. Hard mode has no
    // such fallback: a missing "hard" node reads as 0 gear and 0 lives.
    if (!normal) normal = root;
    pugi::xml_node hard = root.child("hard");
    level.startGear = normal.attribute("startscore").as_int(0);
    level.lives = normal.attribute("healths").as_int(0);
    level.exclude = normal.attribute("exclude").as_string("");
    level.startGearHard = hard.attribute("startscore").as_int(0);
    level.livesHard = hard.attribute("healths").as_int(0);
    level.waveCount = countElements(root.child("waves"));
    level.waveCountHard = countElements(root.child("waves_hard"));
}

// Reports a miss to the player, unlike at(), which answers quietly; callers still have to handle
// the null.
const LevelParams::Level* LevelParams::find(int level, const char* what) const {
    auto it = levels_.find(level);
    if (it != levels_.end()) return &it->second;
    eng::Platform::instance().messageBox(
        "Sorry, I have not " + std::string(what) + " for level [" + std::to_string(level) + "]", "Error");
    return nullptr;
}

// Callers ask only for levels of the same file; a level without an entry answers zeros.
const LevelParams::Level& LevelParams::at(int level) const {
    // Static, because the function returns a reference that must outlive the call.
    static const Level kNone;
    auto it = levels_.find(level);
    return it == levels_.end() ? kNone : it->second;
}

int LevelParams::getStartGear(int level, int mode) const {
    if (mode == kGameModeNormal) return at(level).startGear;
    if (mode == kGameModeHard) return at(level).startGearHard;
    return 0;
}

int LevelParams::getWaveCount(int level, int mode) const {
    if (mode == kGameModeNormal) return at(level).waveCount;
    if (mode == kGameModeHard) return at(level).waveCountHard;
    return 0;
}

int LevelParams::getLives(int level, int mode) const {
    if (mode == kGameModeNormal) return at(level).lives;
    if (mode == kGameModeHard) return at(level).livesHard;
    return 0;
}

std::string LevelParams::getExclude(int level, int mode) const {
    if (mode == kGameModeNormal) return at(level).exclude;
    if (mode == kGameModeHard) return at(level).excludeText;
    return "";
}

int LevelParams::getMaxStars(int level, int mode) const {
    const Level* entry = find(level, "award");
    if (!entry) return 0;
    if (mode == kGameModeNormal) return int(entry->starAwards.size());
    if (mode == kGameModeHard) return entry->maxStarsHard;
    return 0;
}

int LevelParams::getTickets(int level, int mode) const {
    // Looks the level up directly rather than through find, so an unknown level gives 0 tickets
    // without a message box.
    auto it = levels_.find(level);
    if (it == levels_.end()) return 0;
    if (mode == kGameModeNormal) return it->second.tickets;
    if (mode == kGameModeHard) return it->second.ticketsHard;
    return 0;
}

int LevelParams::getAwardGold(int level, int stars, int mode) const {
    if (mode == kGameModeMultiplayer) return getMultiplayerBet(currentBet_).award;
    const Level* entry = find(level, "award");
    // Besides paying nothing for a defeat, this guards the index below: 0 stars would wrap around
    // to a huge size_t.
    if (!entry || stars <= 0) return 0;
    if (mode == kGameModeHard) return entry->awardHard;
    if (mode == kGameModeNormal || mode == kGameModeSurvival) {
        // Stars above the list's length get the last award. With awards {10, 20, 30}, 2 stars read
        // index 1 and pay 20, while 5 stars are cut to 3 and pay 30. The value is the whole award,
        // not a sum over the stars.
        size_t index = size_t(std::min<int>(stars, int(entry->starAwards.size()))) - 1;
        return entry->starAwards[index];
    }
    return 0;
}

void LevelParams::getPayForLevel(int level, int mode, int& type, int& amount) const {
    if (mode == kGameModeMultiplayer) {
        MultiplayerBet bet = getMultiplayerBet(currentBet_);
        type = bet.type;
        amount = bet.cost;
        return;
    }
    // Both outputs are set before any lookup, so a free or unknown level still hands back defined
    // values.
    type = kPayNothing;
    amount = 0;
    const Level* entry = find(level, "fuel");
    // Each mode other than hard pays the normal fuel price, survival included.
    int fuel = !entry ? 0 : mode == kGameModeHard ? entry->fuelHard : entry->fuel;
    if (fuel >= 1) {
        type = ScoreCounter::kFuel;
        amount = fuel;
        return;
    }
    entry = find(level, "gold");
    // Gold is asked only in normal and hard mode. With fuel 0 and gold 50, a normal start costs 50
    // gold and a survival start is free.
    int gold = !entry                    ? 0
               : mode == kGameModeHard   ? entry->goldHard
               : mode == kGameModeNormal ? entry->gold
                                         : 0;
    if (gold > 0) {
        type = ScoreCounter::kGold;
        amount = gold;
    }
}

void LevelParams::onLevelStarted(int level, int mode) {
    int type = kPayNothing, amount = 0;
    getPayForLevel(level, mode, type, amount);
    if (type != kPayNothing) ScoreCounter::shared().subMoney(unsigned(type), amount, true, "level_pay");
    UserData::shared().save();
}

void LevelParams::onLevelFinished(int level, int stars, int mode) {
    ScoreCounter& counter = ScoreCounter::shared();
    UserData& data = UserData::shared();
    if (mode == kGameModeMultiplayer) {
        MultiplayerBet bet = getMultiplayerBet(currentBet_);
        // The stake was already taken at the start, so a win at cost 100 and award 180 leaves the
        // player 80 ahead; a defeat adds nothing.
        if (stars > 0 && bet.type != kPayNothing) counter.addMoney(unsigned(bet.type), bet.award, true);
    } else {
        counter.addMoney(ScoreCounter::kGold, getAwardGold(level, stars, mode), true);
        counter.addMoney(ScoreCounter::kTickets, getTickets(level, mode), true);
        if (stars > 0) {
            std::string key =
                (mode == kGameModeNormal ? "levelstars_" : "levelstarsh_") + std::to_string(level);
            int best = data.get_int(key, 0);
            // Only an improvement on the stored best is paid. With a best of 1 and a maximum of 3,
            // finishing with 3 stars gains 2 and stores 3; a later 2-star finish gives max(0, 2 -
            // 3) = 0 and the best stays 3.
            int gain = std::max(0, std::min(stars, getMaxStars(level, mode)) - best);
            counter.addMoney(ScoreCounter::kStars, gain, true);
            data.write(key, best + gain);
        }
    }
    data.save();
}

void LevelParams::onLevelFinishedSurvival(int level, int waves, int mode) {
    // Each wave pays the award for one star: 5 waves at a "star1" of 10 give 50 gold.
    ScoreCounter::shared().addMoney(ScoreCounter::kGold, getAwardGold(level, 1, mode) * waves, true);
}

LevelParams::MultiplayerBet LevelParams::getMultiplayerBet(int index) const {
    // The setter stores its index unchecked, so the range is tested here. The default bet has type
    // kPayNothing and zero amounts, so nothing is charged or paid.
    if (index < 0 || size_t(index) >= bets_.size()) return {};
    return bets_[size_t(index)];
}
