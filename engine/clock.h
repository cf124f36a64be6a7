#pragma once
// The one source of time for the engine and the game.
//
// Nothing calls time(), std::chrono clocks or localtime directly: wall time, local time,
// the time zone and the monotonic time that the desktop loop measures frames with all come
// from the installed `Clock`. The default is the system clock; tests install a
// `ManualClock` and move it by hand.
#include <cstdint>
#include <memory>
#include <string_view>

namespace eng {

// Broken-down local time. month 1..12, day 1..31, weekday 0 (Sunday)..6, yearDay 0..365.
struct LocalTime {
    int year = 1970, month = 1, day = 1;
    int hour = 0, minute = 0, second = 0;
    int weekday = 4, yearDay = 0;
    bool operator==(const LocalTime&) const = default;
};

class Clock {
public:
    virtual ~Clock() = default;
    // Seconds since 1970-01-01 00:00 UTC.
    virtual int64_t wallSeconds() const = 0;
    // Offset of local time from UTC, in seconds (east positive).
    virtual int32_t utcOffsetSeconds() const = 0;
    // Seconds from an arbitrary start; never goes backwards.
    virtual double monotonicSeconds() const = 0;

    // wallSeconds() seen in the local time zone.
    LocalTime localTime() const;
    // Breaks a UTC second count shifted by `offset` into calendar fields (no time zone
    // database involved, so results are the same on every machine).
    static LocalTime breakDown(int64_t seconds, int32_t offset);
};

// The system's clocks.
class SystemClock : public Clock {
public:
    int64_t wallSeconds() const override;
    int32_t utcOffsetSeconds() const override;
    double monotonicSeconds() const override;
};

// A clock for tests: stands still until moved.
class ManualClock : public Clock {
public:
    explicit ManualClock(int64_t wall = 0, int32_t utcOffset = 0) : wall_(wall), offset_(utcOffset) {}
    int64_t wallSeconds() const override { return wall_; }
    int32_t utcOffsetSeconds() const override { return offset_; }
    double monotonicSeconds() const override { return mono_; }

    void setWallSeconds(int64_t s) {
        wall_ = s;
        wallFraction_ = 0;
    }
    void setUtcOffsetSeconds(int32_t o) { offset_ = o; }
    // Moves both the wall and the monotonic time forward. The wall clock counts whole
    // seconds but keeps the fraction, so sixty steps of 1/60 s move it by one second.
    void advance(double seconds);

private:
    int64_t wall_;
    int32_t offset_;
    double mono_ = 0;
    double wallFraction_ = 0;  // in [0, 1) up to rounding
};

// The system's running time, shifted to start at a given moment and zone.
class ShiftedClock : public SystemClock {
public:
    ShiftedClock(int64_t startWall, int32_t utcOffset);
    int64_t wallSeconds() const override;
    int32_t utcOffsetSeconds() const override { return offset_; }

private:
    int64_t start_;
    int32_t offset_;
    double startMono_;
};

// A moment written as local time with its zone, "2027-12-31T23:59:00+01:00" (or "Z" for
// UTC): false, leaving both outputs alone, for anything else or a field out of range.
bool parseLocalDateTime(std::string_view text, int64_t& wallSeconds, int32_t& utcOffset);
// Seconds since 1970 of a UTC calendar moment (proleptic Gregorian, any year).
int64_t secondsFromCivil(int year, int month, int day, int hour = 0, int minute = 0, int second = 0);

// The installed clock (the system clock until one is installed). Not named clock(), which
// would clash with the C library.
Clock& activeClock();
// Installs a clock; null goes back to the system clock.
void setClock(std::unique_ptr<Clock> c);

}  // namespace eng
