// Hero progress: levels from experience, level achievements, skill slots, unlocking.
#include <gtest/gtest.h>

#include "markup/config.h"
#include "markup/split.h"
#include "markup/user_data.h"
#include "tests/markup/xml_loader_fixture.h"
#include "units/hero_exp.h"

namespace {
// Checks the hero progress kept by the HeroExp singleton: levels, rewards, skill slots and
// unlocking. A test writes the progress file and the player data it needs, then calls
// HeroExp::shared(), which reads the table on first use; anything written to the file later goes
// unseen until restart(). Level and unlock achievements arrive through a callback and are
// collected as "name count" strings in the order they come.
class HeroExpTest : public LoaderTest {
protected:
    void SetUp() override {
        LoaderTest::SetUp();
        openPlayerData();
        HeroExp::setAchievementCounter([this](const std::string& name, int count) {
            achievements.push_back(name + " " + std::to_string(count));
        });
    }
    void openPlayerData() { UserData::shared().open((root / "player.xml").string()); }
    // A new process state: the progress table is read again on first use.
    void restart() {
        // The reset comes first; the resource root, file cache and player data are then set up
        // anew, so the next HeroExp::shared() finds the file under the test's root.
        eng::resetProcessState();
        eng::FileService::instance().setResourceRoot(root.string());
        xmlLoader::clearFileCache();
        openPlayerData();
    }
    void TearDown() override {
        // The callback holds this fixture's address, so it has to go before the fixture does.
        HeroExp::setAchievementCounter(nullptr);
        LoaderTest::TearDown();
    }
    // The progress file with these thresholds (comma separated), rewards 40 and 60, level-up
    // costs 10 and 20, and the hero entries given.
    void writeLevels(const std::string& heroes, const std::string& thresholds = "0,100,300") {
        std::string entries;
        // Empty pieces are skipped, so an empty threshold string yields a table with no levels at
        // all.
        for (std::string_view value : splitViews(thresholds, ","))
            if (!value.empty()) entries += "<l exp=\"" + std::string(value) + "\"/>";
        write(kHeroLevelsFile, "<herolevels><params resurrectioncost=\"50\"><exp>" + entries +
                                   "</exp><levels><l exp=\"40\"/><l exp=\"60\"/></levels>"
                                   "<upgradecost><l exp=\"10\"/><l exp=\"20\"/></upgradecost><heroesparams>" +
                                   heroes + "</heroesparams></params></herolevels>");
    }
    std::vector<std::string> achievements;
};
}  // namespace

// The whole part counts the thresholds at or below the experience, the fraction is the way to the
// next one. With 0,100,300 and 200 points that is 2 + (200 - 100) / (300 - 100) = 2.5. Below the
// first threshold the span starts at 0, so 50 of 100 is 0.5; past the last there is no fraction.
// Equal thresholds are both counted, which makes 0,0,300 start at level 2.
TEST_F(HeroExpTest, LevelIsTheThresholdsReachedPlusTheShareOfTheNextSpan) {
    struct Case {
        const char* thresholds;
        float exp;
        float level;
    };
    const Case cases[] = {
        {"0,100,300", 0, 1.0f},   {"0,100,300", 50, 1.5f},   {"0,100,300", 100, 2.0f},
        {"0,100,300", 200, 2.5f}, {"0,100,300", 1000, 3.0f}, {"100,300", 50, 0.5f},
        {"", 500, 0.0f},          {"0,0,300", 0, 2.0f},
    };
    for (const Case& c : cases) {
        restart();
        writeLevels("", c.thresholds);
        EXPECT_FLOAT_EQ(HeroExp::shared().getLevel(c.exp), c.level) << c.thresholds << " at " << c.exp;
    }
}

TEST_F(HeroExpTest, ReachingLevelsCountsEachNewLevelUpToTheTop) {
    writeLevels("");
    auto& exp = HeroExp::shared();
    exp.setEXP("hero1", 300, true);
    // One jump over several thresholds reports each level on the way. Level 1 is not among them,
    // as its threshold is 0.
    EXPECT_EQ(achievements, (std::vector<std::string>{"herolevel_2 1", "herolevel_3 1"}));
    EXPECT_FLOAT_EQ(exp.getEXP("hero1"), 300);

    // Levels counted before and levels the player data marks are not counted again.
    achievements.clear();
    // The key is the achievement name followed by the hero name. With level 2 marked, 100 points
    // report nothing and 5000 report level 3 alone.
    UserData::shared().write("herolevel_2hero2", true);
    exp.setEXP("hero2", 100, true);
    exp.setEXP("hero2", 5000, true);
    EXPECT_EQ(achievements, (std::vector<std::string>{"herolevel_3 1"}));

    achievements.clear();
    exp.setEXP("hero3", 300, false);
    EXPECT_TRUE(achievements.empty());
}

// Indexes start at 0, so index 1 is the second entry, and an index past the end gives 0 instead of
// failing.
TEST_F(HeroExpTest, ListsOutOfRangeReadAsZero) {
    writeLevels("");
    auto& exp = HeroExp::shared();
    EXPECT_EQ(exp.getMaxLevel(), 3u);
    EXPECT_FLOAT_EQ(exp.getHeroLevelExtValue(1), 100);
    EXPECT_FLOAT_EQ(exp.getHeroLevelExtValue(3), 0);
    EXPECT_FLOAT_EQ(exp.getExpOnLevelFinished(1), 60);
    EXPECT_FLOAT_EQ(exp.getExpOnLevelFinished(2), 0);
    EXPECT_FLOAT_EQ(exp.getCostLevelup(1), 20);
    EXPECT_FLOAT_EQ(exp.getCostLevelup(7), 0);
    EXPECT_EQ(exp.getCostResurrection(), 50);
}

TEST_F(HeroExpTest, SkillSlotsComeFromThePlayerDataAndCostLevelPoints) {
    Config::shared().set("heroesCount", "3");
    // The key ends in hero name and slot index, so this puts 2 points into slot 1 of hero1.
    UserData::shared().write("hero_points" + std::string("hero1") + "1", 2);
    UserData::shared().write("hero_exp" + std::string("hero1"), 300.0f);
    // The third hero has no entry: it keeps five slots.
    writeLevels("<h name=\"hero1\" skillscount=\"3\"/><h name=\"hero2\" skillscount=\"2\" exp=\"150\"/>");
    auto& exp = HeroExp::shared();
    EXPECT_EQ(exp.skills("hero1"), (std::vector<unsigned>{0, 2, 0}));
    EXPECT_EQ(exp.skills("hero2"), (std::vector<unsigned>{0, 0}));
    EXPECT_EQ(exp.skills("hero3"), (std::vector<unsigned>(5, 0)));
    EXPECT_EQ(exp.skills("unknown"), (std::vector<unsigned>(5, 0)));
    // Points are whole levels less those spent: 300 experience is level 3, minus 2. For hero2, 150
    // is level 2.25, so two points are there and {1, 1} uses them up.
    EXPECT_EQ(exp.skillPoints("hero1"), 1);
    // The file's experience raises the stored one.
    EXPECT_FLOAT_EQ(exp.getEXP("hero2"), 150);

    exp.setSkills("hero2", {1, 1});
    EXPECT_EQ(UserData::shared().get_int("hero_pointshero21"), 1);
    EXPECT_EQ(exp.skillPoints("hero2"), 0);
}

TEST_F(HeroExpTest, HeroesUnlockByPassedLevelsOnce) {
    UserData::shared().level_setCountPassed(2);
    writeLevels(
        "<h name=\"hero1\" availabledafterlevel=\"0\"/><h name=\"hero2\" availabledafterlevel=\"2\"/>"
        "<h name=\"hero3\" availabledafterlevel=\"5\"/><h name=\"hero4\"/>");
    auto& exp = HeroExp::shared();
    EXPECT_TRUE(exp.isHeroAvailabled("hero1"));
    EXPECT_TRUE(exp.isHeroAvailabled("hero2"));
    EXPECT_FALSE(exp.isHeroAvailabled("hero3"));
    EXPECT_FALSE(exp.isHeroAvailabled("hero4"));
    EXPECT_EQ(exp.getLevelForUnlockHero("hero3"), 5u);
    // An unlock level of 0 does not mean open: hero1 states 0 and is available, while hero4 states
    // nothing and is not.
    EXPECT_EQ(exp.getLevelForUnlockHero("hero4"), 0u);
    EXPECT_EQ(std::count(achievements.begin(), achievements.end(), "heroes_open 1"), 2);

    UserData::shared().level_setCountPassed(5);
    exp.checkUnlockedHeroes();
    // The second call must add nothing, so the count goes from 2 to 3 for hero3 alone.
    exp.checkUnlockedHeroes();
    EXPECT_TRUE(exp.isHeroAvailabled("hero3"));
    EXPECT_EQ(std::count(achievements.begin(), achievements.end(), "heroes_open 1"), 3);
}
