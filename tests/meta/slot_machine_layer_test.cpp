// The slot machine: patterns, stakes, one payout a stopped spin, the spin's timing, and the
// layouts it refuses.
#include "meta/slot_machine_layer.h"

#include <gtest/gtest.h>

#include "markup/text.h"
#include "markup/xml_loader.h"
#include "tests/meta/daily_reward_fixture.h"

namespace {

// Writes a small machine of three reels with three sections each, and gives the tests a way to
// make a spin stop on chosen positions.
class SlotMachineTest : public DailyTest {
protected:
    void SetUp() override {
        DailyTest::SetUp();
        writeMachine(R"(reel_count="3" section_height="120" section_count="3" velocity="500" seven_id="2")");
        write("ini/slotmachine/reel.xml", R"(<node type="node"/>)");
        write("ini/slotmachine/spin_action.xml", R"(<action value="MoveBy[##duration##,0x##dy##]"/>)");
        SlotMachineLayer::setShopOpener([this] { ++shopOpened; });
    }
    void TearDown() override {
        // The opener captures the fixture, so it is cleared before the fixture goes away.
        SlotMachineLayer::setShopOpener(nullptr);
        DailyTest::TearDown();
    }
    void writeMachine(const std::string& attributes) {
        write("ini/slotmachine/layer.xml", "<s><slotmachine " + attributes + R"(><combinations>
            <c value="777" multiplier="10"/><c value="77x" multiplier="5"/><c value="xxx" multiplier="3"/>
            <c value="xx" multiplier="2"/></combinations></slotmachine>
            <children><node type="node" name="slotmachine"><children><node type="node" name="clip"><children>
              <node type="node" name="reel_0"/><node type="node" name="reel_1"/><node type="node" name="reel_2"/>
            </children></node></children></node>
            <node type="node" name="reward"><children><node type="label" name="value" text=""/></children></node>
            </children></s>)");
    }
    IntrusivePtr<SlotMachineLayer> open() {
        auto machine = SlotMachineLayer::create();
        // An ASSERT cannot be used in a function that returns a value, so this records the failure
        // and the null check below keeps the push from using an empty pointer.
        EXPECT_TRUE(machine);
        if (machine) scene->pushLayer(machine.get());
        step();
        return machine;
    }
    // Spins at the stake and lets the reels stop on `positions`.
    void play(SlotMachineLayer& machine, int stake, std::vector<int> positions) {
        machine.setStake(stake);
        machine.spin();
        ASSERT_TRUE(machine.isSpinning());
        // The reels land where the test wants them.
        std::vector<int> start;
        // A spin moves reel r on by getCombination()[r] sections, so the start is the wanted
        // position minus that, modulo 3. Wanted 0 with a move of 7 gives -7 % 3 = -1, plus 3 is 2,
        // and 2 + 7 = 9 lands on 0 again. Adding 3 is needed because % keeps the minus sign. The
        // combination is read after spin() and the start set before any step.
        for (std::size_t r = 0; r < positions.size(); ++r)
            start.push_back(((positions[r] - machine.getCombination()[r]) % 3 + 3) % 3);
        machine.setPositions(start);
        // Sixty steps of one second leave ample time for the reels to stop.
        step(1, 60);
        ASSERT_FALSE(machine.isSpinning());
        ASSERT_EQ(machine.getPositions(), positions);
    }
    int shopOpened = 0;
};

TEST_F(SlotMachineTest, PatternsOfTheThreeReels) {
    struct Case {
        std::vector<int> positions;
        const char* pattern;
    };
    // Position 2 is the seven. Two sevens count wherever they stand, and so does any other pair.
    // Three different positions win nothing, even with one seven among them.
    const Case cases[] = {
        {{2, 2, 2}, "777"}, {{0, 2, 2}, "77x"}, {{2, 0, 2}, "77x"}, {{0, 0, 1}, "xx"},
        {{1, 1, 1}, "xxx"}, {{0, 1, 2}, ""},    {{1, 0, 1}, "xx"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(SlotMachineLayer::pattern(c.positions, 2), c.pattern) << c.positions[0] << c.positions[1];
    // Fewer than three reels form no pattern, even when they match.
    EXPECT_EQ(SlotMachineLayer::pattern({1, 1}, 2), "");
}

TEST_F(SlotMachineTest, AStoppedSpinPaysItsWinOnce) {
    money().setMoney(ScoreCounter::kGold, 100, false);
    auto machine = open();
    // The stake leaves 100 - 50 = 50, and the pair pays 50 * 2 = 100, which makes 150.
    play(*machine, 50, {0, 0, 1});
    EXPECT_EQ(gold(), 150);
    relaunch();
    // The win is already in the saved data, so it was stored when the reels stopped and does not
    // wait for "get".
    EXPECT_EQ(UserData::shared().get_int(ScoreCounter::saveKey(ScoreCounter::kGold)), 150);
    machine->getAward();  // "get" after the stop pays nothing more
    EXPECT_EQ(gold(), 150);
    // The stake is back at zero after the payout, so each spin needs a new one.
    EXPECT_EQ(machine->getStake(), 0);
    EXPECT_EQ(dynamic_cast<Text*>(getNodeByPath(machine.get(), "reward/value"))->getString(), "100");
    play(*machine, 50, {0, 1, 2});
    EXPECT_EQ(gold(), 100);
}

TEST_F(SlotMachineTest, GetPaysNothingBeforeASpin) {
    money().setMoney(ScoreCounter::kGold, 100, false);
    auto machine = open();
    machine->setStake(50);
    // Three equal reels would be worth 50 * 3 = 150 if the award looked at the reels alone; it
    // needs a finished spin.
    machine->getAward();  // the reels start on 1, 1, 1
    EXPECT_EQ(gold(), 100);
}

TEST_F(SlotMachineTest, AStakeAboveTheGoldOpensTheShop) {
    money().setMoney(ScoreCounter::kGold, 40, false);
    auto machine = open();
    machine->setStake(50);
    machine->spin();
    EXPECT_EQ(shopOpened, 1);
    EXPECT_FALSE(machine->isSpinning());
    EXPECT_EQ(gold(), 40);
}

TEST_F(SlotMachineTest, ASpinRunsItsDistanceAtTheVelocity) {
    auto machine = open();
    // 25 sections of 120 make a distance of 3000, which takes 6 seconds at a velocity of 500.
    SlotMachineLayer::Run run = machine->run(25, 1);
    EXPECT_FLOAT_EQ(run.distance, 3000);
    EXPECT_FLOAT_EQ(run.duration, 6);
    EXPECT_EQ(run.ticks, 12);
    // The window refuses to close while the reels turn.
    money().setMoney(ScoreCounter::kGold, 10, false);
    machine->setStake(10);
    machine->spin();
    machine->disappearance();
    step();
    EXPECT_NE(machine->getParent(), nullptr);
}

TEST_F(SlotMachineTest, LayoutsTheMachineCannotRun) {
    writeMachine("");
    auto defaults = SlotMachineLayer::create();
    ASSERT_TRUE(defaults);
    EXPECT_EQ(defaults->getReelCount(), 3);
    EXPECT_EQ(defaults->getSectionCount(), 3);
    EXPECT_FLOAT_EQ(defaults->getVelocity(), 500);
    // These values leave the machine nothing to work with: patterns need three reels, positions
    // need at least one section, and a duration is the distance divided by the velocity.
    for (const char* bad :
         {R"(reel_count="2")", R"(section_count="0")", R"(velocity="0")", R"(velocity="-5")"}) {
        writeMachine(bad);
        // Loaded files are cached by path, so without this create() could read the layout of the
        // previous case.
        xmlLoader::clearFileCache();
        EXPECT_FALSE(SlotMachineLayer::create()) << bad;
    }
}

}  // namespace
