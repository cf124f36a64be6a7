/*
 * Tests the player data, a set of keys and text values kept in one XML file. Typed calls for
 * levels, towers, bonus items and heroes build a key and go through the same store, so many tests
 * check both the typed result and the raw string. Writes stay in memory until save(), which goes
 * through a temporary file; a second object opened on the same path shows what really reached the
 * disk. Files that cannot be parsed are moved aside, and reading goes on from defaults.
 */
#include "markup/user_data.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <climits>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "engine/file_service.h"
#include "engine/service.h"
#include "markup/log.h"

namespace {

namespace fs = std::filesystem;
using ::testing::ElementsAre;
using ::testing::ElementsAreArray;
using ::testing::HasSubstr;
using ::testing::IsEmpty;

// Binary mode keeps line ends as they are, so comparisons are exact to the byte. A file that
// cannot be opened gives an empty string, the same as an empty file.
std::string readFile(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// Replaces earlier content. The stream is a temporary, so the file is closed and complete when the
// statement ends.
void writeFile(const fs::path& path, const std::string& text) {
    std::ofstream(path, std::ios::binary) << text;
}

// A fresh writable folder per test; the player data is a plain object opened there.
class UserDataTest : public ::testing::Test {
protected:
    void SetUp() override {
        // mkdtemp writes the final name over the X characters, so the pattern has to be a
        // modifiable string.
        std::string pattern = (fs::temp_directory_path() / "redoubt_userdata_XXXXXX").string();
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        folder = pattern;
        // Only the path is set here; the file does not exist until a test writes or saves it.
        file = folder / kUserDataFile;
        eng::resetProcessState();
    }
    void TearDown() override { fs::remove_all(folder); }

    // Opening again replaces what `data` holds with what the file says; the test of corrupt files
    // uses one object for its cases in this way.
    void open() { data.open(file.string()); }
    // A second object reading the file, as the next launch of the game would.
    std::unique_ptr<UserData> reopened() const {
        auto next = std::make_unique<UserData>();
        next->open(file.string());
        return next;
    }

    fs::path folder, file;
    UserData data;
};

TEST_F(UserDataTest, SavesOneTabIndentedElementPerKeyUnderRoot) {
    open();
    // write_string stores the text as given, while write() formats by type: true becomes "yes" and
    // 0.5f becomes "0.50". The elements appear in the order in which they were first written.
    data.write_string("level_passed", "12");
    data.write("sound_enabled", true);
    data.write("music_volume", 0.5f);
    ASSERT_TRUE(data.save());
    EXPECT_EQ(readFile(file),
              "<?xml version=\"1.0\"?>\n"
              "<root>\n"
              "\t<level_passed value=\"12\" />\n"
              "\t<sound_enabled value=\"yes\" />\n"
              "\t<music_volume value=\"0.50\" />\n"
              "</root>\n");
    // The temporary file has been renamed into place, so nothing of it may remain.
    EXPECT_FALSE(fs::exists(data.document().temporaryPath()));
}

// The first value is split into two literals because a hexadecimal escape takes as many digits as
// follow; unsplit, the 2 would become part of the byte.
TEST_F(UserDataTest, ValuesSurviveTheRoundTripThroughTheFile) {
    open();
    // A parameter collection's text form carries the byte 0x01 for its commas; markup
    // characters must come back as they went in too.
    const std::string values[] = {
        "a:1\x01"
        "2,b",
        "<&\"'>", "  spaced  ", "line\nbreak", "\xd0\xaf"};
    for (std::size_t i = 0; i < std::size(values); ++i)
        data.write_string("key" + std::to_string(i), values[i]);
    ASSERT_TRUE(data.save());
    // Read through a second object, so the values come from the file and not from memory.
    auto next = reopened();
    for (std::size_t i = 0; i < std::size(values); ++i)
        EXPECT_EQ(next->get_string("key" + std::to_string(i)), values[i]) << i;
}

TEST_F(UserDataTest, MissingKeysAttributesAndEmptyValuesGiveTheDefault) {
    writeFile(file,
              "<?xml version=\"1.0\"?>\n<root>\n\t<no_attribute other=\"3\" />\n\t<empty value=\"\" />\n"
              "\t<level_passed value=\"4\" />\n</root>\n");
    open();
    EXPECT_EQ(data.get_string("missing", "fallback"), "fallback");
    EXPECT_EQ(data.get_string("no_attribute", "fallback"), "fallback");
    EXPECT_EQ(data.get_string("empty", "fallback"), "fallback");
    // Without an explicit default the fallback is 0 for int, 1 for float and false for bool.
    EXPECT_EQ(data.get_int("missing"), 0);
    EXPECT_FLOAT_EQ(data.get_float("missing"), 1.0f);
    EXPECT_FALSE(data.get<bool>("missing"));
    EXPECT_EQ(data.level_getCountPassed(), 4);
    // Writing an empty string makes the key read as missing, so the default 7 comes back.
    data.write_string("level_passed", "");
    EXPECT_EQ(data.get_int("level_passed", 7), 7);
    // A key without the attribute gets it on writing.
    data.write_string("no_attribute", "x");
    EXPECT_EQ(data.get_string("no_attribute"), "x");
}

TEST_F(UserDataTest, KeysThatAreNoElementNamesAreRefusedAndLogged) {
    open();
    data.write_string("good", "1");
    // Each of these would be unusable as an XML element name: empty, starting with a digit or a
    // hyphen, or holding a space, a slash, a quote or a markup character.
    const char* refused[] = {"", "1tower", "tower name", "tower<", "a/b", "-x", "a\"b"};
    for (const char* name : refused) {
        // Captured separately for each key, so one message cannot stand in for another.
        testing::internal::CaptureStderr();
        data.write_string(name, "2");
        std::string log = testing::internal::GetCapturedStderr();
        EXPECT_EQ(data.get_string(name), "") << name;
        EXPECT_THAT(log, HasSubstr("refused the key")) << name;
    }
    // A tower name from data goes into the key.
    testing::internal::CaptureStderr();
    // The overload with a level writes and the one without reads. The space in the name spoils the
    // complete key, so nothing is stored and the level reads as 0.
    data.tower_upgradeLevel("stone thrower", 2);
    EXPECT_THAT(testing::internal::GetCapturedStderr(), HasSubstr("tower_upgrade_levelstone thrower"));
    EXPECT_EQ(data.tower_upgradeLevel("stone thrower"), 0);
    // Digits, hyphens and dots are allowed after the first character, and an underscore may come
    // first.
    for (const char* name : {"_a", "a1", "a-b.c", "tower_upgrade_levelarcher_2"})
        EXPECT_TRUE(UD::isValidKey(name)) << name;
    ASSERT_TRUE(data.save());
    auto next = reopened();
    EXPECT_EQ(next->get_string("good"), "1");
    // Had a refused key reached the file, the XML would not parse and the file would have been
    // moved aside.
    EXPECT_FALSE(fs::exists(UD::corruptPathFor(file.string(), 0)));
}

TEST_F(UserDataTest, AnInterruptedSaveLeavesTheOldFileReadable) {
    open();
    data.write("level_passed", 3);
    ASSERT_TRUE(data.save());
    data.write("level_passed", 4);
    // The game dies after writing the temporary file, before the rename.
    ASSERT_TRUE(data.document().writeTemporary());
    // Cuts the temporary text off in the middle of an element, as a half-finished write would.
    writeFile(data.document().temporaryPath(), "<?xml version=\"1.0\"?>\n<root>\n\t<level_pa");
    auto next = reopened();
    EXPECT_EQ(next->level_getCountPassed(), 3);
    // A broken leftover is not mistaken for a corrupt data file, because opening reads the main
    // file.
    EXPECT_FALSE(fs::exists(UD::corruptPathFor(file.string(), 0)));
    // The next save replaces both the old file and the leftover.
    next->level_incrementPassed();
    ASSERT_TRUE(next->save());
    // The count goes on from the last complete save: 3 + 1 = 4. The 4 written before the
    // interruption was lost.
    EXPECT_EQ(reopened()->level_getCountPassed(), 4);
    EXPECT_FALSE(fs::exists(next->document().temporaryPath()));
}

TEST_F(UserDataTest, ACorruptFileIsKeptAsideAndTheGameStartsFromDefaults) {
    struct Case {
        const char* name;
        const char* text;
    };
    const Case cases[] = {
        {"cut short", "<?xml version=\"1.0\"?>\n<root>\n\t<level_passed value=\"1"},
        {"empty", ""},
        {"another root", "<?xml version=\"1.0\"?>\n<config><level_passed value=\"9\"/></config>"},
    };
    // Files set aside in earlier passes stay in the folder, so the three passes expect the numbers
    // 0, 1 and 2.
    int n = 0;
    for (const auto& c : cases) {
        writeFile(file, c.text);
        testing::internal::CaptureStderr();
        open();
        std::string log = testing::internal::GetCapturedStderr();
        std::string aside = UD::corruptPathFor(file.string(), n++);
        EXPECT_EQ(readFile(aside), c.text) << c.name;
        EXPECT_THAT(log, HasSubstr("kept as \"" + aside + "\"")) << c.name;
        // In the last case the XML is well formed but its root is not <root>, so its 9 is ignored
        // as well.
        EXPECT_EQ(data.level_getCountPassed(), 0) << c.name;
        data.level_setCountPassed(2);
        ASSERT_TRUE(data.save()) << c.name;
        EXPECT_EQ(reopened()->level_getCountPassed(), 2) << c.name;
        // Saving the new data must not touch the copy that was set aside.
        EXPECT_EQ(readFile(aside), c.text) << c.name;
    }
}

TEST_F(UserDataTest, AFailedSaveIsLoggedAndKeepsTheDataInMemory) {
    // The folder cannot be made: a file of that name is in the way.
    writeFile(folder / "blocked", "");
    // The path treats the plain file "blocked" as a folder, so no file can be created below it.
    data.open((folder / "blocked" / kUserDataFile).string());
    data.write("level_passed", 5);
    // Each failure is logged, not only the first.
    for (int attempt = 0; attempt < 2; ++attempt) {
        testing::internal::CaptureStderr();
        EXPECT_FALSE(data.save());
        EXPECT_THAT(testing::internal::GetCapturedStderr(), HasSubstr("could not write")) << attempt;
    }
    // The value is still held after two failures, so a later save could write it.
    EXPECT_EQ(data.level_getCountPassed(), 5);
}

TEST_F(UserDataTest, TheFirstSaveMakesTheWritableFolder) {
    // Neither "new" nor "player" exists yet, so save() has to create two levels of folders.
    data.open((folder / "new" / "player" / kUserDataFile).string());
    data.write("level_passed", 1);
    EXPECT_TRUE(data.save());
    EXPECT_TRUE(fs::exists(folder / "new" / "player" / kUserDataFile));
}

TEST_F(UserDataTest, TheSharedPlayerDataLivesInTheWritableFolder) {
    eng::resetProcessState();
    // The path is set before the first call of UserData::shared(), so that the shared object opens
    // its file in this folder.
    eng::FileService::instance().setWritablePath(folder.string());
    UserData::shared().level_setCountPassed(6);
    EXPECT_TRUE(UserData::shared().save());
    EXPECT_EQ(reopened()->level_getCountPassed(), 6);
    // Drops the shared object and the path before TearDown removes the folder.
    eng::resetProcessState();
}

TEST_F(UserDataTest, ClearEmptiesTheFileButKeepsItReadable) {
    open();
    data.write("level_passed", 5);
    data.save();
    data.clear();
    EXPECT_EQ(data.level_getCountPassed(), 0);
    // No save() comes between clear() and this read, so clear() itself has to write the file.
    auto next = reopened();
    EXPECT_EQ(next->level_getCountPassed(), 0);
    // The cleared file must still hold a readable root; otherwise opening it would have moved it
    // aside.
    EXPECT_FALSE(fs::exists(UD::corruptPathFor(file.string(), 0)));
    next->write("level_passed", 1);
    EXPECT_EQ(next->level_getCountPassed(), 1);
}

TEST_F(UserDataTest, TheFirstElementOfARepeatedKeyIsTheOneReadAndWritten) {
    writeFile(file, "<root><a value=\"1\"/><a value=\"2\"/></root>");
    open();
    EXPECT_EQ(data.get_int("a"), 1);
    data.write("a", 3);
    EXPECT_EQ(data.get_int("a"), 3);
    // The second element is neither changed nor removed by the write.
    EXPECT_THAT(data.document().text(), HasSubstr("<a value=\"2\" />"));
}

TEST_F(UserDataTest, LevelScoresKeepTheBestResult) {
    open();
    data.level_setScoresByIndex(2, 700);
    // A lower score than the stored one is ignored.
    data.level_setScoresByIndex(2, 500);
    EXPECT_EQ(data.level_getScoresByIndex(2), 700);
    EXPECT_EQ(data.get_int("level_2scores_"), 700);
    data.level_setScoresByIndex(2, 700);
    data.level_setScoresByIndex(3, 0);
    // A first score of 0 is stored although it does not beat the default of 0, so a level played
    // without points differs from one never played.
    EXPECT_EQ(data.get_string("level_3scores_"), "0");
}

TEST_F(UserDataTest, FinishingTheNewestLevelUnlocksTheNext) {
    struct Case {
        int passed, level, expected;
    };
    // The count grows by one when the level is not below it: 4 and 4 give 5, while 9 and 4 stay 9.
    // It never jumps to the level itself: 2 passed and level 5 give 3, not 6.
    const Case cases[] = {{4, 4, 5}, {9, 4, 9}, {0, 0, 1}, {2, 5, 3}};
    open();
    for (const auto& c : cases) {
        data.level_setCountPassed(c.passed);
        data.level_complite(c.level);
        EXPECT_EQ(data.level_getCountPassed(), c.expected) << c.passed << " " << c.level;
        EXPECT_EQ(data.get_string("level_" + std::to_string(c.level) + "complite_"), "complite_yes");
    }
    // The last case left 3, and the call returns the new count.
    EXPECT_EQ(data.level_incrementPassed(), 4);
}

TEST_F(UserDataTest, TowerUpgradesUseTheirKeysAndAnnounceTheLevel) {
    open();
    std::vector<std::string> announced;
    // The listener reads the level back, so "archer:3" proves that the value is stored before it
    // is announced.
    data.towerUpgraded.add(1, [&](const std::string& name) {
        announced.push_back(name + ":" + std::to_string(data.tower_upgradeLevel(name)));
    });
    EXPECT_EQ(data.tower_upgradeLevel("archer"), 0);
    EXPECT_FLOAT_EQ(data.tower_damage("archer"), 1.0f);
    data.tower_upgradeLevel("archer", 3);
    data.tower_damage("archer", 1.25f);
    data.tower_radius("archer", 1.5f);
    data.tower_rateshoot("archer", 0.75f);
    // Setting damage, radius and rate announces nothing; the level is the one that does.
    EXPECT_THAT(announced, ElementsAre("archer:3"));
    EXPECT_EQ(data.get_string("tower_upgrade_levelarcher"), "3");
    EXPECT_EQ(data.get_string("tower_upgrade_dmgarcher"), "1.25");
    EXPECT_EQ(data.get_string("tower_upgrade_rngarcher"), "1.50");
    EXPECT_EQ(data.get_string("tower_upgrade_spdarcher"), "0.75");
    EXPECT_FLOAT_EQ(data.tower_rateshoot("archer"), 0.75f);
}

TEST_F(UserDataTest, BonusItemStocksNeverFallBelowZero) {
    open();
    data.bonusitem_add(1, 3);
    data.bonusitem_sub(1, 5);
    // 3 - 5 would be -2; the stock stops at 0, and the next line shows that 0 is also what is
    // stored.
    EXPECT_EQ(data.bonusitem_count(1), 0);
    EXPECT_EQ(data.get_string("bonusitem1"), "0");
    data.bonusitem_add(2, 4);
    data.bonusitem_sub(2, 1);
    EXPECT_EQ(data.bonusitem_count(2), 3);
}

TEST_F(UserDataTest, CountersReadFromTheFileSaturateInsteadOfOverflowing) {
    // Files edited by hand or damaged hold any number; the counters stop at the int range.
    std::ofstream(file) << "<?xml version=\"1.0\"?>\n<root>\n"
                           "\t<level_passed value=\"2147483647\" />\n"
                           "\t<bonusitem1 value=\"2147483647\" />\n"
                           "\t<bonusitem2 value=\"-2147483648\" />\n"
                           "\t<bonusitem3 value=\"99999999999\" />\n"
                           "</root>\n";
    open();
    // INT_MAX + 1 would overflow, so the count stays where it is.
    EXPECT_EQ(data.level_incrementPassed(), INT_MAX);
    data.level_complite(INT_MAX);
    EXPECT_EQ(data.level_getCountPassed(), INT_MAX);

    struct Case {
        int index;
        bool add;
        int count;
        int expected;
    };
    // The cases run in order on the same stocks. Item 1 stays at INT_MAX after adding 5, and
    // subtracting INT_MIN keeps it there, a step in which negating the count as an int would
    // overflow. Item 3 is stored as 99999999999 and reads as INT_MAX. Item 4 is not in the file,
    // so 0 - INT_MIN is one above INT_MAX and is cut to it.
    const Case cases[] = {
        {1, true, 5, INT_MAX},        {1, false, INT_MIN, INT_MAX}, {2, true, INT_MIN, 0},
        {2, false, INT_MAX, 0},       {3, true, 1, INT_MAX},        {3, false, INT_MAX, 0},
        {4, false, INT_MIN, INT_MAX},
    };
    for (const Case& c : cases) {
        if (c.add)
            data.bonusitem_add(c.index, c.count);
        else
            data.bonusitem_sub(c.index, c.count);
        EXPECT_EQ(data.bonusitem_count(c.index), c.expected) << c.index << (c.add ? " + " : " - ") << c.count;
    }
}

// `stored` is the comma-separated text under "hero_current"; the order in `expected` counts.
struct SelectionCase {
    int min, max;
    const char* stored;
    std::vector<int> expected;
};

TEST_F(UserDataTest, TheHeroSelectionIsPaddedAndTrimmedWithinItsLimits) {
    // A short selection is filled with the lowest free numbers, so "1" with a minimum of 3 becomes
    // 1, 0, 2. A long one loses its end, so "1,2,3,4" with a maximum of 3 becomes 1, 2, 3. If the
    // minimum is above the maximum, the maximum wins: 5 and 2 turn "7" into 7, 0.
    const SelectionCase cases[] = {
        {2, 3, "5", {5, 0}},
        {2, 3, "1,2,3,4", {1, 2, 3}},
        {1, 2, "", {0}},
        // Padding skips heroes already selected.
        {3, 3, "0", {0, 1, 2}},
        {3, 4, "1", {1, 0, 2}},
        // Without a maximum the selection is empty; a negative one never goes below empty.
        {1, 0, "2", {}},
        {0, -1, "2,3", {}},
        {5, 2, "7", {7, 0}},
    };
    open();
    for (const auto& c : cases) {
        data.setHeroSelectionLimits({c.min, c.max});
        // Written directly, past the selection rules, so the limits are applied when the selection
        // is read.
        data.write_string("hero_current", c.stored);
        EXPECT_THAT(data.hero_getSelected(), ElementsAreArray(c.expected))
            << c.min << "/" << c.max << " " << c.stored;
    }
}

TEST_F(UserDataTest, SelectingHeroesFollowsTheSlotRules) {
    open();
    int changes = 0;
    data.heroesChanged.add(1, [&] { ++changes; });
    // A minimum of 0 keeps padding out of the lists checked below.
    data.setHeroSelectionLimits({0, 3});
    for (int hero : {0, 1, 2}) data.hero_select(hero);
    EXPECT_EQ(data.get_string("hero_current"), "0,1,2");
    // A full selection drops its oldest entry.
    data.hero_select(3);
    EXPECT_EQ(data.get_string("hero_current"), "1,2,3");
    // Selecting a selected hero moves it to the end.
    data.hero_select(1);
    EXPECT_EQ(data.get_string("hero_current"), "2,3,1");
    data.hero_unselect(3);
    EXPECT_EQ(data.get_string("hero_current"), "2,1");
    // With an active slot the new hero replaces the entry there: 4 takes the place of 2 at
    // position 0.
    data.hero_setActiveSlot(0);
    data.hero_select(4);
    EXPECT_EQ(data.get_string("hero_current"), "4,1");
    // Slot 2 lies just past the two entries, so the hero is appended.
    data.hero_setActiveSlot(2);
    data.hero_select(5);
    EXPECT_EQ(data.get_string("hero_current"), "4,1,5");
    // Seven selections and one unselection; setting the active slot does not count as a change.
    EXPECT_EQ(changes, 8);
    // Of repeated heroes the first occurrence is kept.
    data.hero_writeArray({3, 3, 1, 3});
    EXPECT_EQ(data.get_string("hero_current"), "3,1");
    data.hero_writeArray({});
    // An empty list is stored as an empty value, which reads as missing and gives the default.
    EXPECT_EQ(data.get_string("hero_current", "none"), "none");
}

TEST_F(UserDataTest, SelectingWithoutAMaximumDoesNotFail) {
    open();
    data.setHeroSelectionLimits({0, 0});
    // With room for no hero the selection is full while empty, so there is no oldest entry to
    // drop.
    data.hero_select(2);
    EXPECT_THAT(data.hero_getSelected(), IsEmpty());
}

}  // namespace
