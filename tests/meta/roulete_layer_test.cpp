// The prize wheel: tickets, weighted draws, the spin and its ticks, one payout a spin; and
// the widget that opens it.
#include "meta/roulete_layer.h"

#include <gtest/gtest.h>

#include "markup/config.h"
#include "markup/debug_ids.h"
#include "markup/factory.h"
#include "meta/roulete_activator_node.h"
#include "tests/meta/daily_reward_fixture.h"

namespace {

// Replaces the wheel's files with small ones whose node names and notes show what was filled in.
// The default wheel has eight awards of equal weight, so the n-th entry of the draw list is award
// n and seedFor() can choose the award.
class RouleteTest : public DailyTest {
protected:
    void SetUp() override {
        DailyTest::SetUp();
        writeWheel({{"gold", 100},
                    {"gold", 10},
                    {"ticket", 1},
                    {"fuel", 3},
                    {"gold", 20},
                    {"gold", 30},
                    {"gold", 40},
                    {"gold", 50}},
                   {1, 1, 1, 1, 1, 1, 1, 1});
        write("ini/roulete/award_crystals.xml", R"(<node type="node" name="award_##score##_##count##"/>)");
        // The filled-in times and angle drive the wheel directly: a wait of loopTime, then a turn
        // to angle within angleTime. The length of a spin can therefore be worked out in frames.
        write("ini/roulete/spin_action.xml",
              R"(<action value="Sequence[DelayTime[##loopTime##],RotateTo[##angleTime##,##angle##]]"/>)");
        write("ini/roulete/congratulation.xml", R"(<c type="layerext"><children>
            <node type="node" name="prize_##score##_##count##"/>
            <node type="menu" name="menu"><children><node type="menuitem" name="get" callback="get"/></children></node>
            </children><events><list name="onexit"><note id="congratulation onexit"/></list></events></c>)");
        write("ini/roulete/noenought.xml", R"(<n type="layerext"><events>
            <list name="onenter"><note id="not enough"/></list></events></n>)");
    }
    // Both lists are read with the same index, so weights needs at least as many entries as
    // awards. A test that wants another wheel calls this before open().
    void writeWheel(const std::vector<std::pair<std::string, int>>& awards, const std::vector<int>& weights) {
        std::string list;
        for (std::size_t j = 0; j < awards.size(); ++j)
            list += "<a type=\"awardscore\" score=\"" + awards[j].first + "\" count=\"" +
                    std::to_string(awards[j].second) + "\" probability=\"" + std::to_string(weights[j]) +
                    "\"/>";
        write("ini/roulete/layer.xml", R"(<r><wheel radius="200"><awards>)" + list + R"(</awards></wheel>
            <children><node type="node" name="wheel"/></children>
            <events><list name="onstop"><note id="onstop"/></list><list name="onrecv"><note id="onrecv"/></list>
            <list name="onexit"><note id="onexit"/></list></events></r>)");
    }
    IntrusivePtr<RouleteLayer> open() {
        auto wheel = RouleteLayer::create();
        // An ASSERT cannot be used in a function that returns a value, so a failed creation is
        // reported here and the null pointer is handed back.
        EXPECT_TRUE(wheel);
        if (wheel) scene->pushLayer(wheel.get());
        step();
        // The returned pointer shares ownership, so a test may still question the wheel after its
        // window has left the scene.
        return wheel;
    }
    // A seed whose first draw picks `index` of `size`.
    static void seedFor(unsigned index, unsigned size) {
        // Tries seeds from 0 upwards. The trial uses up the first draw, so the found seed is set
        // once more before returning. index must be below size, or the search finds no match.
        for (uint64_t seed = 0;; ++seed) {
            seedRandom(seed);
            if (nextRandom() % size == index) return seedRandom(seed);
        }
    }
};

TEST_F(RouleteTest, TheWheelCarriesItsAwardsAroundIt) {
    auto wheel = open();
    ASSERT_EQ(wheel->getAwards().size(), 8u);
    eng::Node* node = wheel->getChildByName("wheel");
    ASSERT_EQ(node->getChildren().size(), 8u);
    EXPECT_EQ(node->getChildren()[0]->getName(), "award_gold_100");
    EXPECT_EQ(node->getChildren()[2]->getName(), "award_ticket_1");
    // Eight awards stand 45 degrees apart, each turned against the wheel: index 2 at -90. A wheel
    // stopped at 135 thus brings index 3, at -135, upright.
    EXPECT_FLOAT_EQ(node->getChildren()[2]->getRotation(), -90);
}

TEST_F(RouleteTest, FourTicketsDoNotSpin) {
    // One ticket below the price of five: the spin is refused, nothing is taken and the notice
    // opens instead.
    money().setMoney(ScoreCounter::kTickets, 4, false);
    auto wheel = open();
    wheel->spin();
    EXPECT_FALSE(wheel->isSpinning());
    EXPECT_EQ(tickets(), 4);
    ASSERT_NE(wheel->getNotEnought(), nullptr);
    EXPECT_EQ(notes(), (std::vector<std::string>{"not enough"}));
}

TEST_F(RouleteTest, ASpinTakesFiveTicketsOnceAndHoldsTheWindowUntilItStops) {
    // Ten tickets would pay for two spins, so the 5 left over show that the second call was
    // ignored and not merely unaffordable.
    money().setMoney(ScoreCounter::kTickets, 10, false);
    // The seed fixes just the next draw, so nothing between here and spin() may draw a random
    // number.
    seedFor(3, 8);
    auto wheel = open();
    wheel->spin();
    wheel->spin();  // ignored while spinning
    EXPECT_EQ(tickets(), 5);
    EXPECT_EQ(wheel->getChosenAward(), 3);
    // Closing is refused during the spin, so no onexit note appears here or in the list at the
    // end.
    wheel->disappearance();
    EXPECT_TRUE(notes().empty());
    // The spin of index 3 lasts loopTime 2.00 plus angleTime 0.75 and stops at 135 degrees.
    step(0.25f, 10);
    EXPECT_TRUE(wheel->isSpinning());
    // The ten frames above reach 2.5 s, short of the 2.75 s the spin lasts; these two bring it to
    // 3.0 s.
    step(0.25f, 2);
    EXPECT_FALSE(wheel->isSpinning());
    EXPECT_FLOAT_EQ(wheel->getChildByName("wheel")->getRotation(), 135);
    ASSERT_NE(wheel->getCongratulation(), nullptr);
    EXPECT_NE(wheel->getCongratulation()->getChildByName("prize_fuel_3"), nullptr);
    EXPECT_EQ(notes(), (std::vector<std::string>{"onstop"}));
}

TEST_F(RouleteTest, TheAwardIsPaidOnceAndLeavesTheWheel) {
    money().setMoney(ScoreCounter::kTickets, 5, false);
    seedFor(0, 8);
    auto wheel = open();
    wheel->getAward();  // nothing won yet
    EXPECT_EQ(gold(), 0);
    wheel->spin();
    EXPECT_EQ(tickets(), 0);
    step(0.5f, 8);
    ASSERT_NE(wheel->getCongratulation(), nullptr);
    press(wheel->getCongratulation(), "menu/get");
    // The button has already paid the 100 gold, so this second request must add nothing.
    wheel->getAward();
    EXPECT_EQ(gold(), 100);
    // The amount is read from the stored data after a relaunch, which shows that the payout was
    // saved and not just held in memory.
    relaunch();
    EXPECT_EQ(UserData::shared().get_int(ScoreCounter::saveKey(ScoreCounter::kGold)), 100);
    EXPECT_EQ(notes(), (std::vector<std::string>{"onstop", "onrecv", "onexit", "congratulation onexit"}));
    // The won award leaves an empty slot. Were it removed from the list, index 0 would hold the
    // next award and the others would change their numbers.
    EXPECT_FALSE(wheel->getAwards()[0]);
}

TEST_F(RouleteTest, DrawsFollowTheWeightsOfAwardsStillOnTheWheel) {
    // Each index is repeated as often as its weight says, so a uniform pick from the list follows
    // the weights and a weight of 0 cannot be drawn.
    EXPECT_EQ(RouleteLayer::weightedList({1, 0, 3}), (std::vector<int>{0, 2, 2, 2}));
    writeWheel({{"gold", 1}, {"gold", 2}, {"gold", 3}}, {1, 0, 3});
    auto wheel = open();
    int counts[3] = {};
    for (int i = 0; i < 4000; ++i) ++counts[wheel->generateAward()];
    EXPECT_EQ(counts[1], 0);
    // Of 4000 draws about 1000 should fall on index 0 and 3000 on index 2; the tolerance leaves
    // room for random scatter.
    EXPECT_NEAR(double(counts[2]) / counts[0], 3.0, 0.4);
}

TEST_F(RouleteTest, AWheelThatCannotPayTakesNoTickets) {
    // With both weights at 0 there is nothing to draw, which generateAward() reports as -1. Nine
    // tickets would cover the price, so the missing award alone stops the spin.
    writeWheel({{"gold", 1}, {"gold", 2}}, {0, 0});
    money().setMoney(ScoreCounter::kTickets, 9, false);
    auto wheel = open();
    wheel->spin();
    EXPECT_FALSE(wheel->isSpinning());
    EXPECT_EQ(tickets(), 9);
    EXPECT_EQ(wheel->generateAward(), -1);
}

TEST_F(RouleteTest, TicksAreSparseAtTheEndsAndDenseInTheMiddle) {
    std::vector<float> waits = RouleteLayer::tickWaits(3);
    ASSERT_EQ(waits.size(), 10u);
    // i runs from -5 to 4, and the cube of its distance from 0 stretches the wait. At i = -5 that
    // is (1 * 1.4 + 0.5) * 0.3 = 0.57, and at i = 0 it is 0.5 * 0.3 = 0.15.
    EXPECT_NEAR(waits[0], 0.57f, 1e-5);
    EXPECT_NEAR(waits[5], 0.15f, 1e-5);  // i = 0
    EXPECT_NEAR(waits[9], ((4 / 5.f) * (4 / 5.f) * (4 / 5.f) * 1.4f + 0.5f) * 0.3f, 1e-5);
    // Too short for two ticks: none, and no division by zero.
    EXPECT_TRUE(RouleteLayer::tickWaits(0.9f).empty());
    EXPECT_TRUE(RouleteLayer::tickWaits(0).empty());
}

TEST_F(RouleteTest, TheActivatorOpensTheWheelAtFiveTicketsExceptInTestMode) {
    for (bool testMode : {false, true}) {
        Config::shared().set("allowAllDevicesToTest", testMode ? "yes" : "no");
        setTestModeActive(testMode);
        money().setMoney(ScoreCounter::kTickets, 4, false);
        auto activator = RouleteActivatorNode::create();
        main->addChild(activator.get());
        EXPECT_FALSE(activator->isOpenPending());
        // Going from 4 to 5 while the node is on screen is enough to mark the opening, before any
        // frame has run.
        money().setMoney(ScoreCounter::kTickets, 5, false);
        EXPECT_EQ(activator->isOpenPending(), !testMode) << testMode;
        activator->removeFromParent();
        // Put back with five tickets already in hand, the node must open the wheel on the next
        // frame without another change in their number.
        main->addChild(activator.get());
        std::size_t before = scene->getChildren().size();
        step();
        // The opened wheel is noticed as an additional child of the scene; in test mode the count
        // must not grow.
        EXPECT_EQ(scene->getChildren().size() > before, !testMode) << testMode;
        EXPECT_FALSE(activator->isOpenPending());
        activator->removeFromParent();
        // Gone from the ticket observers once off screen.
        money().setMoney(ScoreCounter::kTickets, 6, false);
        EXPECT_FALSE(activator->isOpenPending());
    }
}

}  // namespace
