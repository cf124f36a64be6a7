#pragma once
// The fuel refill clock: one fuel unit every `refillDelay` seconds up to `maxFuel`, also
// while the game is not running.
//
// The countdown to the next unit is the money counter's key 4, so the currency bar can show
// it; every change of that key goes through `changeTime`, which turns a countdown at or
// below zero into fuel. The local time of the last save is kept in player data
// ("score_timer", second-minute-hour-day of the year) and the time away is credited on
// `checktime`. The clock runs every frame on the scheduler key "scorebytime" in every scene;
// it reads the time from `eng::activeClock()`.
//
// "ini/fuel.xml": children "max" and "delay" with "value" replace `maxFuel` and
// `refillDelay`; the player-data integer "max_fuel_value" replaces `maxFuel` after that.
#include "engine/clock.h"
#include "markup/singlton.h"

class ScoreByTime : public Singlton<ScoreByTime> {
public:
    static constexpr const char* kSchedulerKey = "scorebytime";

    ~ScoreByTime() override;

    // Seconds of play ever, in whole seconds.
    virtual int getTotalGameTime() const { return int(totalGameTime_); }
    void checkMaxValue();
    // Credits the time passed since the last `savetime` (at launch, coming back).
    void checktime();
    // Remembers the local time now and the play time (going to the background).
    void savetime();
    // A new countdown: at or below zero it restarts and pays the fuel units it covered.
    void changeTime(int countdown);
    void update(float dt);

    int getRefillDelay() const { return refillDelay_; }
    int getMaxFuel() const { return maxFuel_; }

    // Seconds since the start of the year of `time` (a year-day count from 0).
    static int secondsOfYear(const eng::LocalTime& time);

protected:
    void onCreate() override;

private:
    void readFile();
    bool isFull() const;

    float tick_ = 0;
    int refillDelay_ = 60;
    int maxFuel_ = 10;
    double totalGameTime_ = 0;
    bool created_ = false;
};
