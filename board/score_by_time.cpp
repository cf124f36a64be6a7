#include "board/score_by_time.h"

#include <algorithm>
#include <cstdio>

#include <pugixml.hpp>

#include "board/score_counter.h"
#include "engine/director.h"
#include "markup/user_data.h"
#include "markup/xml_loader.h"

namespace {
constexpr const char* kFile = "ini/fuel.xml";
constexpr const char* kTimeKey = "score_timer";
constexpr const char* kGameTimeKey = "gametime";
// The counter's subscriber key for the clock (a process-wide object, not an engine node).
constexpr int64_t kObserverKey = -3;
constexpr int kSecondsPerDay = 86400;
// A countdown above this is taken as broken data and restarts.
constexpr int kLongestCountdown = 10000;

bool isLeapYear(int year) {
    return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
}
}  // namespace

void ScoreByTime::onCreate() {
    readFile();
    totalGameTime_ = UserData::shared().get_int(kGameTimeKey, 0);
    ScoreCounter::shared().observer(ScoreCounter::kFuelCountdown).add(kObserverKey, [this](int countdown) {
        changeTime(countdown);
    });
    eng::Director::instance().scheduler().schedule(
        this, kSchedulerKey, [this](float dt) { update(dt); }, 0);
    created_ = true;
    checkMaxValue();
    checktime();
}

ScoreByTime::~ScoreByTime() {
    if (!created_) return;
    // The scheduler forgets only nodes: a timer left behind would call a destroyed clock.
    if (eng::Director* director = eng::Director::current())
        director->scheduler().unschedule(this, kSchedulerKey);
    if (ScoreCounter* counter = ScoreCounter::existing())
        counter->observer(ScoreCounter::kFuelCountdown).remove(kObserverKey);
    if (UserData::existing()) savetime();
}

void ScoreByTime::readFile() {
    pugi::xml_document doc;
    if (!xmlLoader::parseNodeFile(kFile, doc)) return;
    pugi::xml_node root = doc.document_element();
    if (pugi::xml_node max = root.child("max")) maxFuel_ = max.attribute("value").as_int(0);
    if (pugi::xml_node delay = root.child("delay")) refillDelay_ = delay.attribute("value").as_int(0);
}

void ScoreByTime::checkMaxValue() {
    maxFuel_ = UserData::shared().get_int("max_fuel_value", maxFuel_);
}

int ScoreByTime::secondsOfYear(const eng::LocalTime& t) {
    return t.second + 60 * t.minute + 3600 * t.hour + kSecondsPerDay * t.yearDay;
}

void ScoreByTime::checktime() {
    ScoreCounter& counter = ScoreCounter::shared();
    std::string stored = UserData::shared().get_string(kTimeKey);
    if (stored.empty()) {
        counter.setMoney(ScoreCounter::kFuelCountdown, refillDelay_, true);
        counter.setMoney(ScoreCounter::kFuel, maxFuel_, true);
    } else {
        eng::LocalTime then;
        if (std::sscanf(stored.c_str(), "%d-%d-%d-%d", &then.second, &then.minute, &then.hour,
                        &then.yearDay) == 4) {
            eng::LocalTime now = eng::activeClock().localTime();
            int nowSeconds = secondsOfYear(now);
            int thenSeconds = secondsOfYear(then);
            // The year is not stored: a save later in the year than now was made last year,
            // so the time away over New Year counts instead of being lost.
            if (thenSeconds > nowSeconds)
                nowSeconds += (isLeapYear(now.year - 1) ? 366 : 365) * kSecondsPerDay;
            counter.subMoney(ScoreCounter::kFuelCountdown, std::max(0, nowSeconds - thenSeconds), true, "");
        }
    }
    savetime();
}

void ScoreByTime::savetime() {
    eng::LocalTime now = eng::activeClock().localTime();
    char text[48];
    std::snprintf(text, sizeof text, "%d-%d-%d-%d", now.second, now.minute, now.hour, now.yearDay);
    UserData::shared().write_string(kTimeKey, text);
    UserData::shared().write(kGameTimeKey, getTotalGameTime());
}

void ScoreByTime::changeTime(int countdown) {
    ScoreCounter& counter = ScoreCounter::shared();
    if (countdown < 1) {
        int delay = std::max(1, refillDelay_);
        int units = -countdown / delay + 1;
        if (units * refillDelay_ > 0)
            counter.addMoney(ScoreCounter::kFuelCountdown, units * refillDelay_, true);
        int gain = std::min(units, maxFuel_ - counter.getMoney(ScoreCounter::kFuel));
        if (gain > 0) counter.addMoney(ScoreCounter::kFuel, gain, true);
        savetime();
    } else if (countdown > kLongestCountdown) {
        counter.setMoney(ScoreCounter::kFuelCountdown, 0, true);
    }
}

bool ScoreByTime::isFull() const {
    return ScoreCounter::shared().getMoney(ScoreCounter::kFuel) >= maxFuel_;
}

void ScoreByTime::update(float dt) {
    ScoreCounter& counter = ScoreCounter::shared();
    // While the tank is full the countdown stays at a full delay. It is set only when it
    // differs and the time is saved once a second, so a full tank costs no text per frame.
    bool full = isFull();
    if (full && counter.getMoney(ScoreCounter::kFuelCountdown) != refillDelay_)
        counter.setMoney(ScoreCounter::kFuelCountdown, refillDelay_, true);
    tick_ += dt;
    totalGameTime_ += dt;
    if (tick_ <= 1.0f) return;
    tick_ -= 1.0f;
    if (full)
        savetime();
    else
        counter.subMoney(ScoreCounter::kFuelCountdown, 1, true, "");
}
