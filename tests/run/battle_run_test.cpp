// The battle loop in this process, on the fixture level of tests/run/data.
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>

#include "engine/director.h"
#include "engine/service.h"
#include "markup/macros.h"
#include "markup/singlton.h"
#include "markup/xml_loader.h"
#include "tools/run/battle_run.h"
#include "tools/run/headless_launch.h"
#include "units/unit.h"

namespace {

class BattleRunTest : public ::testing::Test {
protected:
    void SetUp() override {
        reset();
        writable = std::filesystem::temp_directory_path() /
                   ("redoubt_battle_run_" + std::to_string(::getpid()) + "_" +
                    ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::create_directories(writable);
        options.data = std::string(REDOUBT_SOURCE_DIR) + "/tests/run/data";
        options.writable = writable.string();
    }
    void TearDown() override {
        run.reset();
        reset();
        std::filesystem::remove_all(writable);
    }
    static void reset() {
        resetSingletons();
        eng::resetServices();
        macros::clear();
        xmlLoader::clearFileCache();
    }
    BattleRun& start() {
        run = std::make_unique<BattleRun>(options, CommandFile{});
        launchHeadless({options.data, options.writable, options.language, options.seed, options.user});
        std::string error;
        EXPECT_TRUE(run->load(error)) << error;
        return *run;
    }
    uint64_t unitsHash() {
        StateHash hash;
        hashBoardUnits(hash, run->board());
        return hash.value();
    }

    RunOptions options;
    std::filesystem::path writable;
    std::unique_ptr<BattleRun> run;
};

}  // namespace

// The board's load adaptation measures frames on the clock: a frame must look instant, and
// the clock moves by exactly the frame time between frames.
TEST_F(BattleRunTest, FramesCostNoClockTime) {
    options.maxTime = 1;
    options.dt = 0.25f;
    start();
    std::vector<double> seen;
    int marker = 0;
    eng::Director::instance().scheduler().scheduleUpdate(
        &marker, 0, [&](float) { seen.push_back(eng::activeClock().monotonicSeconds()); });
    BattleReport report = run->play();
    eng::Director::instance().scheduler().unscheduleUpdate(&marker);
    EXPECT_EQ(report.frames, 4u);
    EXPECT_EQ(seen, (std::vector<double>{0, 0.25, 0.5, 0.75}));
    EXPECT_DOUBLE_EQ(eng::activeClock().monotonicSeconds(), 1.0);
}

// Two ends that differ in one unit's health, place or kind never share a hash.
TEST_F(BattleRunTest, TheStateHashCoversEveryUnitOnTheBoard) {
    options.maxTime = 3;
    start().play();
    const auto& creeps = run->board().getParty(GameBoard::kPartyCreeps);
    ASSERT_FALSE(creeps.empty());
    Unit& creep = *creeps.back();
    const uint64_t base = unitsHash();
    EXPECT_EQ(unitsHash(), base);

    float health = creep.getCurrentHealth();
    creep.setCurrentHealth(health - 1);
    EXPECT_NE(unitsHash(), base);
    creep.setCurrentHealth(health);
    EXPECT_EQ(unitsHash(), base);

    eng::Vec2 position = creep.getPosition();
    creep.setPosition(position + eng::Vec2(0, 1));
    EXPECT_NE(unitsHash(), base);
    creep.setPosition(position);

    std::string name = creep.getName();
    creep.setName(name + "x");
    EXPECT_NE(unitsHash(), base);
    creep.setName(name);
    EXPECT_EQ(unitsHash(), base);
}

// Frame times in binary are not the decimal limit: the battle stops on the frame that reaches
// the limit, whatever the scale.
TEST_F(BattleRunTest, TheTimeLimitTakesItsNumberOfFrames) {
    struct Case {
        float dt;
        double maxTime;
        uint64_t frames;
    };
    for (const Case& c :
         {Case{0.1f, 1, 10}, Case{1.0f / 60, 2, 120}, Case{1e-9f, 1e-6, 1000}, Case{1, 0.5, 1}}) {
        options.dt = c.dt;
        options.maxTime = c.maxTime;
        EXPECT_EQ(start().play().frames, c.frames) << c.dt << " " << c.maxTime;
        run.reset();
        reset();
    }
}
