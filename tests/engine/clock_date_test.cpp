// Local date-times with a zone, as the command line gives them, and calendar seconds.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "engine/clock.h"

namespace {

TEST(ClockDateTest, ParsesLocalTimeWithItsZone) {
    struct Case {
        const char* text;
        int64_t wall;
        int32_t offset;
    };
    // The expected wall value is in UTC seconds, with the offset already taken off: 23:59 at
    // +01:00 is 22:59 UTC, so 1830297540 - 3600 = 1830293940. The 2038 case is one past the
    // largest 32-bit signed value.
    const Case cases[] = {
        {"1970-01-01T00:00:00Z", 0, 0},
        {"2027-12-31T23:59:00+01:00", 1830293940, 3600},
        {"2028-02-29T12:00:00-12:00", 1835481600, -43200},
        {"2038-01-19T03:14:08Z", 2147483648LL, 0},
        {"2027-06-02T01:00:00+14:00", 1811847600, 50400},
    };
    for (const Case& c : cases) {
        int64_t wall = -1;
        int32_t offset = -1;
        ASSERT_TRUE(eng::parseLocalDateTime(c.text, wall, offset)) << c.text;
        EXPECT_EQ(wall, c.wall) << c.text;
        EXPECT_EQ(offset, c.offset) << c.text;
        eng::LocalTime local = eng::Clock::breakDown(wall, offset);
        char back[32];
        std::snprintf(back, sizeof back, "%04d-%02d-%02dT%02d:%02d:%02d", local.year, local.month, local.day,
                      local.hour, local.minute, local.second);
        // breakDown() adds the offset back, so the first 19 characters, the text without its zone,
        // must return unchanged.
        EXPECT_EQ(std::string(c.text).substr(0, 19), back);
    }
}

TEST(ClockDateTest, RefusesMalformedOrImpossibleDates) {
    // 2027 is no leap year, April has 30 days, and +15:00 lies outside the accepted offsets while
    // +14:00 above is inside.
    for (const char* bad :
         {"", "2027-12-31", "2027-12-31T23:59:00", "2027-13-01T00:00:00Z", "2027-02-29T00:00:00Z",
          "2027-04-31T00:00:00Z", "2027-12-31T24:00:00Z", "2027-12-31T23:59:00+15:00",
          "2027-12-31T23:59:00+01", "2027-12-31 23:59:00Z", "2027-12-31T23:59:00Zjunk"}) {
        int64_t wall = 5;
        int32_t offset = 6;
        EXPECT_FALSE(eng::parseLocalDateTime(bad, wall, offset)) << bad;
        // A refused text leaves both outputs as the caller set them.
        EXPECT_EQ(wall, 5);
        EXPECT_EQ(offset, 6);
    }
}

}  // namespace
