/*
 * Supplies wall, zone and monotonic time through one replaceable clock, and converts between
 * second counts and calendar fields with integer arithmetic. Local time is the installed clock's
 * wall seconds plus its zone offset, split into a day number and a time of day. The parser goes
 * the other way, from text to checked fields to a UTC count.
 */
#include "engine/clock.h"

#include <chrono>
#include <cmath>
#include <ctime>

namespace eng {

namespace {
// Built on first use, so a clock is there even for callers that run during static initialisation.
std::unique_ptr<Clock>& installed() {
    static std::unique_ptr<Clock> c = std::make_unique<SystemClock>();
    return c;
}

// Days since 1970-01-01 to a civil date (proleptic Gregorian).
void civilFromDays(int64_t z, int& y, int& m, int& d) {
    // Counts days from 0000-03-01 instead, so a leap day is the last day of its year. Day 0
    // becomes day 306 of the March-based year 1969.
    z += 719468;
    int64_t era = (z >= 0 ? z : z - 146096) / 146097;
    int64_t doe = z - era * 146097;
    int64_t yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    int64_t yy = yoe + era * 400;
    int64_t doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    // Months count from March = 0, and (153 * mp + 2) / 5 is the day a month starts on. Day 306
    // gives mp 10, so January 1, and the year moves up by one.
    int64_t mp = (5 * doy + 2) / 153;
    d = static_cast<int>(doy - (153 * mp + 2) / 5 + 1);
    m = static_cast<int>(mp < 10 ? mp + 3 : mp - 9);
    y = static_cast<int>(yy + (m <= 2));
}

bool leap(int y) {
    return (y % 4 == 0 && y % 100 != 0) || y % 400 == 0;
}
}  // namespace

LocalTime Clock::breakDown(int64_t seconds, int32_t offset) {
    int64_t s = seconds + offset;
    // Rounds down, not towards zero, so times before 1970 work: s = -1 gives day -1 and rest
    // 86399, which is 23:59:59.
    int64_t days = s >= 0 ? s / 86400 : (s - 86399) / 86400;
    int64_t rest = s - days * 86400;
    LocalTime t;
    civilFromDays(days, t.year, t.month, t.day);
    t.hour = static_cast<int>(rest / 3600);
    t.minute = static_cast<int>(rest / 60 % 60);
    t.second = static_cast<int>(rest % 60);
    // days % 7 may be as low as -6; adding 11 keeps the sum positive and maps day 0 to 4.
    t.weekday = static_cast<int>(((days % 7) + 11) % 7);  // 1970-01-01 was a Thursday
    static constexpr int kBefore[] = {0, 31, 59, 90, 120, 151, 181, 212, 243, 273, 304, 334};
    t.yearDay = kBefore[t.month - 1] + t.day - 1 + (t.month > 2 && leap(t.year) ? 1 : 0);
    return t;
}

LocalTime Clock::localTime() const {
    return breakDown(wallSeconds(), utcOffsetSeconds());
}

int64_t SystemClock::wallSeconds() const {
    using namespace std::chrono;
    return duration_cast<seconds>(system_clock::now().time_since_epoch()).count();
}

int32_t SystemClock::utcOffsetSeconds() const {
    std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    // The offset in force right now, daylight saving included, so it can change while the program
    // runs.
    return static_cast<int32_t>(local.tm_gmtoff);
}

double SystemClock::monotonicSeconds() const {
    using namespace std::chrono;
    return duration<double>(steady_clock::now().time_since_epoch()).count();
}

void ManualClock::advance(double seconds) {
    mono_ += seconds;
    // Steps like 1/60 s do not add up to exactly 1 in binary; a sum within a nanosecond of
    // a whole second counts as that second.
    constexpr double kSlack = 1e-9;
    wallFraction_ += seconds;
    const double whole = std::floor(wallFraction_ + kSlack);
    wall_ += static_cast<int64_t>(whole);
    // May leave a tiny negative remainder when the slack rounded up; the next step absorbs it, so
    // no time is gained.
    wallFraction_ -= whole;
}

Clock& activeClock() {
    return *installed();
}

void setClock(std::unique_ptr<Clock> c) {
    // Destroys the previous clock, so a reference kept from activeClock() must not be used after
    // this.
    installed() = c ? std::move(c) : std::make_unique<SystemClock>();
}

ShiftedClock::ShiftedClock(int64_t startWall, int32_t utcOffset)
    : start_(startWall), offset_(utcOffset), startMono_(SystemClock::monotonicSeconds()) {}

int64_t ShiftedClock::wallSeconds() const {
    // Elapsed time comes from the monotonic clock, so changing the system's wall clock does not
    // move this one.
    return start_ + int64_t(SystemClock::monotonicSeconds() - startMono_);
}

int64_t secondsFromCivil(int year, int month, int day, int hour, int minute, int second) {
    // Days from 1970-01-01 (the inverse of civilFromDays).
    int64_t y = int64_t(year) - (month <= 2 ? 1 : 0);
    // Rounds down for negative years, which keeps yoe within 0..399.
    int64_t era = (y >= 0 ? y : y - 399) / 400;
    int64_t yoe = y - era * 400;
    int64_t doy = (153 * (month + (month > 2 ? -3 : 9)) + 2) / 5 + day - 1;
    int64_t doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    int64_t days = era * 146097 + doe - 719468;
    return days * 86400 + int64_t(hour) * 3600 + int64_t(minute) * 60 + second;
}

namespace {

// Reads exactly `width` digits at `at`; false on anything else.
bool digits(std::string_view text, std::size_t at, std::size_t width, int& out) {
    if (at + width > text.size()) return false;
    // Written even when a later character fails, so a caller may use it only after a true result.
    out = 0;
    for (std::size_t i = at; i < at + width; ++i) {
        if (text[i] < '0' || text[i] > '9') return false;
        out = out * 10 + (text[i] - '0');
    }
    return true;
}

bool isLeap(int year) {
    return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
}

}  // namespace

bool parseLocalDateTime(std::string_view text, int64_t& wallSeconds, int32_t& utcOffset) {
    int y, mo, d, h, mi, s;
    // The length test stands before the first direct index; the || chain stops there for short
    // text.
    if (!digits(text, 0, 4, y) || text.size() < 19 || text[4] != '-' || !digits(text, 5, 2, mo) ||
        text[7] != '-' || !digits(text, 8, 2, d) || text[10] != 'T' || !digits(text, 11, 2, h) ||
        text[13] != ':' || !digits(text, 14, 2, mi) || text[16] != ':' || !digits(text, 17, 2, s))
        return false;
    static const int kMonthDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    if (mo < 1 || mo > 12 || d < 1 || d > kMonthDays[mo - 1] + (mo == 2 && isLeap(y) ? 1 : 0) || h > 23 ||
        mi > 59 || s > 59)
        return false;
    std::string_view zone = text.substr(19);
    int32_t offset = 0;
    if (zone != "Z") {
        int zh, zm;
        if (zone.size() != 6 || (zone[0] != '+' && zone[0] != '-') || !digits(zone, 1, 2, zh) ||
            zone[3] != ':' || !digits(zone, 4, 2, zm) || zh > 14 || zm > 59)
            return false;
        offset = (zh * 3600 + zm * 60) * (zone[0] == '-' ? -1 : 1);
    }
    // Local time is UTC plus the offset, so the offset is taken away: 23:59:00+01:00 is 22:59:00
    // UTC. Outputs are written only here, after the last check.
    wallSeconds = secondsFromCivil(y, mo, d, h, mi, s) - offset;
    utcOffset = offset;
    return true;
}

}  // namespace eng
