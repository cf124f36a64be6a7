// The tower catalog and the unit summaries.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/file_service.h"
#include "engine/service.h"
#include "markup/user_data.h"
#include "tests/units/units_fixture.h"
#include "units/ml_towers_info.h"
#include "units/ml_unit_info.h"
#include "units/unit_name.h"

namespace {
// Checks the figures that the tower catalog and the unit summaries derive from the fixture's
// files, and the rules for playing, buying and naming units. Both catalogs are shared objects, and
// the tower catalog measures its towers when `towers` is first called in a test. Anything that
// affects the measuring, such as files or configuration, must therefore be in place before that
// call, and some tests make the call just for its side effects. Later calls in the same test see
// the state that earlier ones left.
class CatalogTest : public UnitsTest {
protected:
    static mlTowersInfo& towers() { return mlTowersInfo::shared(); }
};
}  // namespace

// cannon: level 1 deals 20 + 5 x 2 (ice not counted) at radius 100, two charges every
// 0.5 s with 1 s to recharge (1 s per shot); level 2 has no file; level 3 deals 60 at 200,
// one charge and 2 s to recharge. archer: 10 at 150 with no magazine. Bars run 1..10.
TEST_F(CatalogTest, EveryLevelIsMeasuredAndScaledIntoBars) {
    struct Case {
        const char* name;
        unsigned level;
        int dmg, rng, spd;
    };
    // A bar is 1 + 9 x value / maximum, cut to a whole number. Archer's range gives 1 + 9 x 150 /
    // 200 = 7.75, so 7, and its damage 1 + 9 x 10 / 60 = 2.5, so 2. A level without a file
    // measures 0 and shows 1, whereas a level or tower that does not exist answers 0.
    const Case cases[] = {
        {"cannon", 1, 5, 5, 5}, {"cannon", 2, 1, 1, 1}, {"cannon", 3, 10, 10, 10}, {"archer", 1, 2, 7, 1},
        {"cannon", 4, 0, 0, 0}, {"cannon", 0, 0, 0, 0}, {"nothing", 1, 0, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.name << " level " << c.level);
        EXPECT_EQ(towers().get_dmg(c.name, c.level), c.dmg);
        EXPECT_EQ(towers().get_rng(c.name, c.level), c.rng);
        EXPECT_EQ(towers().get_spd(c.name, c.level), c.spd);
    }
    // The maxima are taken over all towers and levels; here cannon's level 3 supplies each of
    // them.
    EXPECT_FLOAT_EQ(towers().getMaxDmg(), 60);
    EXPECT_FLOAT_EQ(towers().getMaxRng(), 200);
    EXPECT_FLOAT_EQ(towers().getMaxSpd(), 2);
    EXPECT_FLOAT_EQ(towers().radiusInPixels("cannon", 1), 100);
    EXPECT_FLOAT_EQ(towers().radiusInPixels("cannon", 4), 0);
}

TEST_F(CatalogTest, AMissingMiddleLevelIsLoggedOnceByNameAndLevel) {
    // The result is not used: the call builds the catalog, and building it writes the message.
    towers();
    EXPECT_EQ(logged("cannon level 2 has no file"), 1);
    EXPECT_EQ(logged("level 1 has no file"), 0);
    EXPECT_EQ(logged("level 3 has no file"), 0);
}

// A battle's ids follow from its own units alone, whether the catalog was built before the
// battle or at its first build.
TEST_F(CatalogTest, MeasuringTheTowersTakesNoIdsFromTheBattlesCounter) {
    int before = Unit::nextId();
    towers();
    // Asking for an id also uses one up, so getting exactly the next number proves that the build
    // in between took none.
    EXPECT_EQ(Unit::nextId(), before + 1);
    EXPECT_GT(unitNamed("archer1")->getId(), before + 1);
}

TEST_F(CatalogTest, CostsAndRefundsPerLevel) {
    struct Case {
        const char* name;
        unsigned level;
        unsigned cost, costLab, sell;
    };
    // A tower sells for half its cost, rounded down: 75 gives 37. A cost that is not given reads
    // 999 and sells for 0, while an unknown tower answers 0 throughout.
    const Case cases[] = {
        {"cannon", 1, 100, 10, 50}, {"cannon", 3, 200, 999, 100}, {"cannon", 4, 999, 999, 0},
        {"archer", 1, 75, 999, 37}, {"nothing", 1, 0, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.name << " level " << c.level);
        EXPECT_EQ(towers().getCost(c.name, c.level), c.cost);
        EXPECT_EQ(towers().getCostLab(c.name, c.level), c.costLab);
        EXPECT_EQ(towers().getSellCost(c.name, c.level), c.sell);
    }
    EXPECT_EQ(towers().getDigCost(), 50);
    EXPECT_EQ(towers().getLaboratoryUpgrade(), (std::vector<float>{1.1f, 1.2f, 1.3f}));
    EXPECT_EQ(towers().get_dmg_forlab("cannon"), 3);
    EXPECT_EQ(towers().get_coin_price("archer"), 30);
    EXPECT_EQ(towers().get_coin_price("nothing"), -1);
    EXPECT_EQ(towers().get_desc("cannon", 1), "cannon_desc");
}

TEST_F(CatalogTest, TheLaboratoryListAndNamelessElementsAreNoTowers) {
    EXPECT_EQ(towers().towers().size(), 2u);
    EXPECT_FALSE(towers().isExist(""));
    EXPECT_FALSE(towers().isExist("laboratory_upgrade"));
    std::vector<std::string> names;
    towers().fetch(names);
    EXPECT_EQ(names, (std::vector<std::string>{"cannon", "archer"})) << "file order, not name order";
}

// Nothing to scale by must not divide by zero: every bar then shows 1.
TEST_F(CatalogTest, BarsWithoutARangeOrAMaximumShowOne) {
    struct Case {
        const char* maxValue;
        const char* tower;
        int bar;
        float radius;
    };
    // A maximum of 1 leaves no range to scale over, and 0.5 would turn a full bar into 1 + 1 x
    // (0.5 - 1) = 0.5, cut to 0. The blank tower measures nothing, so its maxima are 0. The
    // expected bar is 1 in all three.
    const Case cases[] = {
        {"1", "cannon", 1, 100},
        {"0.5", "cannon", 1, 100},
        {"10", "blank", 1, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "towerparameter_maxvalue " << c.maxValue << ", " << c.tower);
        // A fresh catalog: the process reset also forgets the resource root, so set it again.
        eng::resetProcessState();
        eng::FileService::instance().setResourceRoot(root.string());
        write("ini/towers.xml",
              std::string("<towers><tower name=\"") + c.tower + "\"><cost value=\"1\"/></tower></towers>");
        // The parsed files are cached, so the cache is emptied for the rewritten towers.xml to be
        // read.
        xmlLoader::clearFileCache();
        // This must be set before `towers` is called below, since the bars are scaled when the
        // catalog is built.
        Config::shared().set("towerparameter_maxvalue", c.maxValue);
        EXPECT_EQ(towers().get_dmg(c.tower, 1), c.bar);
        EXPECT_EQ(towers().get_rng(c.tower, 1), c.bar);
        EXPECT_EQ(towers().get_spd(c.tower, 1), c.bar);
        EXPECT_FLOAT_EQ(towers().radiusInPixels(c.tower, 1), c.radius);
    }
}

TEST_F(CatalogTest, PlayableTowersAreLimitedToTheDefaultSetAndNeedTheirLaboratory) {
    // An empty default list makes every tower default-playable.
    EXPECT_EQ(towers().get_playable_count_max(), 2);
    EXPECT_EQ(towers().get_playable_count(), 2);
    EXPECT_FALSE(towers().set_playable("archer", true)) << "the limit is reached";
    // Switching a tower off frees a place, so the refusal that follows is due to the laboratory
    // level and not to the limit.
    EXPECT_TRUE(towers().set_playable("archer", false));
    EXPECT_FALSE(towers().set_playable("archer", true)) << "its laboratory level is 0 before 2 passed levels";
    EXPECT_FALSE(towers().get_playable("archer", false));
    EXPECT_FALSE(towers().get_playable("archer", true));
    EXPECT_EQ(towers().get_playable_tower_name(0), "cannon");
    // An index past the last playable tower answers an empty name.
    EXPECT_EQ(towers().get_playable_tower_name(1), "");
    UserData::shared().level_setCountPassed(2);
    // Passing levels is not enough by itself: this call raises the laboratory level to 1, which
    // lets archer be switched on again.
    towers().checkAvailabledTowers();
    EXPECT_EQ(UserData::shared().tower_upgradeLevel("archer"), 1);
    EXPECT_TRUE(towers().set_playable("archer", true));
    EXPECT_EQ(towers().get_playable_count(), 2);
    EXPECT_FALSE(towers().set_playable("nothing", false));
}

// Cannon has no price and counts as bought from the start; archer costs 30 coins and needs the
// purchase recorded.
TEST_F(CatalogTest, ATowerWithAPriceMustBeBought) {
    EXPECT_TRUE(towers().get_purchased("cannon"));
    EXPECT_FALSE(towers().get_purchased("archer"));
    towers().set_purchased("archer");
    EXPECT_TRUE(towers().get_purchased("archer"));
}

// Each attribute comes from the nearest file of the template chain that has it; the chain
// lends attributes only, never its `effects`.
TEST_F(CatalogTest, SummariesFollowTheTemplateChain) {
    struct Case {
        const char* name;
        mlUnitInfo::Info info;
    };
    // Recruit shows the same layer, type, radius and velocity as grunt, but damage and armor of 0.
    // An unknown name gets a summary of zeros instead of an error.
    const Case cases[] = {
        {"grunt", {kUnitLayerSky, kUnitTypeHero, 30, 4, 50, 1, 20}},
        {"recruit", {kUnitLayerSky, kUnitTypeHero, 30, 0, 999, 0, 20}},
        {"looping", {kUnitLayerEarth, kUnitTypeNone, 7, 0, 5, 0, 9}},
        {"nosuch", {0, 0, 0, 0, 0, 0, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const mlUnitInfo::Info& info = mlUnitInfo::shared().info(c.name);
        EXPECT_EQ(info.layer, c.info.layer);
        EXPECT_EQ(info.type, c.info.type);
        EXPECT_FLOAT_EQ(info.radius, c.info.radius);
        EXPECT_FLOAT_EQ(info.damage, c.info.damage);
        EXPECT_FLOAT_EQ(info.health, c.info.health);
        EXPECT_FLOAT_EQ(info.armor, c.info.armor);
        EXPECT_FLOAT_EQ(info.velocity, c.info.velocity);
    }
    // The single message comes from looping, whose chain would not end without a depth limit; it
    // still gets its summary.
    EXPECT_EQ(logged("template chain deeper than"), 1);
    EXPECT_TRUE(mlUnitInfo::shared().isUnitExist("grunt"));
    // The loop above has already asked for this name, and that must not make it count as existing.
    EXPECT_FALSE(mlUnitInfo::shared().isUnitExist("nosuch"));
}

TEST_F(CatalogTest, NamesFromOutsideMustStayInTheirFolderAndBeKnown) {
    struct Case {
        const char* name;
        bool accepted;
    };
    // Either kind of slash is refused, and so is a bare "..". Ghost is well formed but neither a
    // tower nor a unit, so it fails at the later check and logs a different message.
    const Case cases[] = {
        {"cannon", true},        {"grunt", true}, {"../towers", false}, {"ini/units/grunt", false},
        {"units\\grunt", false}, {"..", false},   {"ghost", false},     {"", false},
    };
    for (const Case& c : cases) EXPECT_EQ(acceptOutsideUnitName(c.name), c.accepted) << c.name;
    EXPECT_EQ(logged("could leave the unit folder: [../towers]"), 1);
    EXPECT_EQ(logged("no catalog knows it: [ghost]"), 1);
}
