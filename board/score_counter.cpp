/*
 * Keeps the amounts in one map and sends adding, setting and subtracting through `change`, which
 * updates the map, notifies the key's observers and then, if asked, writes player data. Reading
 * goes straight to the map and leaves it untouched. Spending takes the same path and may then
 * report an analytics event.
 */
#include "board/score_counter.h"

#include "board/board_reports.h"
#include "markup/config.h"
#include "markup/user_data.h"

namespace {
// The persistent keys read back from player data on first use.
constexpr unsigned kLastStoredKey = ScoreCounter::kTickets;

const char* spendingEvent(unsigned key) {
    switch (key) {
        case ScoreCounter::kBattleGold:
            return "SpentGears";
        case ScoreCounter::kGold:
            return "SpentGold";
        case ScoreCounter::kTickets:
            return "SpentTickets";
        default:
            return nullptr;
    }
}
}  // namespace

void ScoreCounter::onCreate() {
    for (unsigned key = 0; key <= kLastStoredKey; ++key) {
        int stored = UserData::shared().get_int(saveKey(key), 0);
        // A stored 0 needs no entry, since `getMoney` reads a missing key as 0; a negative stored
        // value is dropped the same way.
        if (stored > 0) amounts_[key] = stored;
    }
}

int ScoreCounter::getMoney(unsigned key) const {
    auto it = amounts_.find(key);
    return it == amounts_.end() ? 0 : it->second;
}

void ScoreCounter::addMoney(unsigned key, int amount, bool save) {
    change(key, amount, save);
}

void ScoreCounter::setMoney(unsigned key, int amount, bool save) {
    // With 30 held, setting 50 passes a difference of 20, and setting 30 passes 0, which still
    // notifies.
    change(key, amount - getMoney(key), save);
}

void ScoreCounter::subMoney(unsigned key, int amount, bool save, const std::string& reason) {
    change(key, -amount, save);
    if (reason.empty() || !Config::shared().get<bool>("useStatistic")) return;
    const char* event = spendingEvent(key);
    if (!event) return;
    ParamCollection params;
    params.set("event", event);
    params.set("where", reason);
    params.set("count", std::to_string(amount));
    boardReports().logEvent(kAnalyticsFlurry, params);
}

void ScoreCounter::change(unsigned key, int delta, bool save) {
    // A key not seen before is created at 0 before the difference is added.
    int amount = (amounts_[key] += delta);
    auto it = observers_.find(key);
    if (it != observers_.end()) it->second.pushevent(amount);
    if (save) UserData::shared().write(saveKey(key), amount);
}
