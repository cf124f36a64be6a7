/*
 * Checks the currency bar against the shared score counters: how seconds become countdown text,
 * what the labels show before and after a change, and which layouts give no bar. A helper prepares
 * the services, creates the bar and runs it in a scene. The tests then change a counter, step a
 * frame and read the labels, because a change only marks the bar until the next step redraws it.
 */
#include "battle_ui/score_layer.h"

#include "tests/meta/map_fixture.h"

namespace {

TEST(ScoreLayerTime, TheFuelCountdownReadsInMinutesAndSeconds) {
    struct Case {
        int seconds;
        const char* text;
    };
    // A part that is zero is left out, but the space after the minutes stays: 75 is 60 + 15 and
    // reads "1m 15s", 60 reads "1m " with a trailing space, and 0 gives an empty text.
    for (Case c : {Case{75, "1m 15s"}, Case{60, "1m "}, Case{0, ""}, Case{59, "59s"}, Case{120, "2m "}})
        EXPECT_EQ(ScoreLayer::timeText(c.seconds), c.text) << c.seconds;
}

class ScoreLayerTest : public MapTest {
protected:
    IntrusivePtr<ScoreLayer> runBar() {
        prepareServices();
        IntrusivePtr<ScoreLayer> bar = ScoreLayer::create();
        // A refused layout comes back as null before any scene is built, so callers assert on the
        // pointer first.
        if (!bar) return bar;
        auto holder = eng::Scene::create();
        holder->addChild(bar.get());
        director().runWithScene(holder);
        step();
        return bar;
    }
};

TEST_F(ScoreLayerTest, TheBarShowsTheAmountsAndRedrawsOnTheFrameAfterAChange) {
    prepareServices();
    counter().setMoney(ScoreCounter::kGold, 120, false);
    counter().setMoney(ScoreCounter::kStars, 4, false);
    counter().setMoney(ScoreCounter::kFuel, ScoreByTime::shared().getMaxFuel(), false);
    IntrusivePtr<ScoreLayer> bar = runBar();
    ASSERT_NE(bar, nullptr);
    EXPECT_EQ(bar->getName(), "scorelayer");
    EXPECT_EQ(bar->getGoldLabel()->getString(), "120");
    EXPECT_EQ(bar->getStarLabel()->getString(), "4");
    EXPECT_FALSE(bar->getChildByPath("menu/shop")->isVisible());
    // A full tank has no countdown to show.
    EXPECT_FALSE(bar->getFuelTimeLabel()->isVisible());
    EXPECT_FALSE(bar->getFuelTimeAdvanced()->isVisible());

    counter().addMoney(ScoreCounter::kGold, 5, false);
    // One fuel below the maximum is enough to bring the countdown label out, and the 75 seconds
    // set next give its text.
    counter().subMoney(ScoreCounter::kFuel, 1, false, "");
    counter().setMoney(ScoreCounter::kFuelCountdown, 75, false);
    EXPECT_TRUE(bar->isChanged());
    EXPECT_EQ(bar->getGoldLabel()->getString(), "120");
    step();
    EXPECT_FALSE(bar->isChanged());
    EXPECT_EQ(bar->getGoldLabel()->getString(), "125");
    EXPECT_TRUE(bar->getFuelTimeLabel()->isVisible());
    EXPECT_EQ(bar->getFuelTimeLabel()->getString(), "1m 15s");

    // Gone, the bar hears nothing more.
    size_t before = counter().observer(ScoreCounter::kGold).size();
    director().runWithScene(eng::Scene::create());
    step();
    // The test's own pointer keeps the bar alive after the scene change, so it has to go before
    // the observers are counted.
    bar.reset();
    EXPECT_EQ(counter().observer(ScoreCounter::kGold).size(), before - 1);
    // A subscription left behind would be called here for a bar that no longer exists.
    counter().addMoney(ScoreCounter::kGold, 5, false);
}

TEST_F(ScoreLayerTest, WithoutFuelTheFuelLabelsAreHidden) {
    configure("<useFuel>no</useFuel>");
    IntrusivePtr<ScoreLayer> bar = runBar();
    ASSERT_NE(bar, nullptr);
    EXPECT_FALSE(bar->getFuelLabel()->isVisible());
    EXPECT_FALSE(bar->getFuelTimeLabel()->isVisible());
    EXPECT_FALSE(bar->getFuelTimeAdvanced()->isVisible());
}

TEST_F(ScoreLayerTest, ALayoutWithoutAStarLabelBuildsNoBarAndNoMap) {
    std::string layout = kScoreLayer;
    // The 9 is the length of "valuestar"; if the fixture's layout lost that name, find would give
    // npos and replace would throw.
    layout.replace(layout.find("valuestar"), 9, "elsewhere");
    write("ini/scorelayer_fuel.xml", layout);
    prepareServices();
    EXPECT_EQ(ScoreLayer::create(), nullptr);
    EXPECT_EQ(MapLayer::scene(), nullptr);
    EXPECT_EQ(logged("lacks its gold, fuel, fuel-time or star label"), 1);
}

TEST_F(ScoreLayerTest, AnAnimatedBarCountsUpFromWhatItShowed) {
    std::string layout = kScoreLayer;
    layout.replace(layout.find("type=\"layerext\""), 15, "type=\"layerext\" useaction=\"yes\"");
    write("ini/scorelayer_fuel.xml", layout);
    prepareServices();
    counter().setMoney(ScoreCounter::kGold, 100, false);
    IntrusivePtr<ScoreLayer> bar = runBar();
    ASSERT_NE(bar, nullptr);
    EXPECT_EQ(bar->getGoldLabel()->getString(), "100");
    counter().setMoney(ScoreCounter::kGold, 200, false);
    // Half a second leaves the label strictly between 100 and 200; the last half second brings it
    // to the full amount.
    step(0.25f);
    step(0.25f);
    int shown = std::stoi(bar->getGoldLabel()->getString());
    EXPECT_GT(shown, 100);
    EXPECT_LT(shown, 200);
    step(0.5f);
    EXPECT_EQ(bar->getGoldLabel()->getString(), "200");
}

}  // namespace
