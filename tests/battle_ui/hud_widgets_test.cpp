// The display's widgets on their own: the counters, the wave icon and the cooldown button.
#include <gtest/gtest.h>

#include "battle_ui/menu_item_cooldown.h"
#include "battle_ui/score_node.h"
#include "battle_ui/wave_icon.h"
#include "board/wave_call.h"
#include "markup/image_manager.h"
#include "tests/battle_ui/hud_fixture.h"
#include "units/unit_types.h"

namespace {

// Each test writes amounts into the shared ScoreCounter, steps frames and reads the text back from
// the node's labels. The node is not told of a change directly, except for waves, which come
// through updateWaves.
class ScoreNodeTest : public HudTest {
protected:
    // The mode is set after the layout is read and before the node joins the scene. The wave
    // counter depends on it: an endless mode swaps the text for an icon.
    IntrusivePtr<ScoreNode> makeNode(const std::string& layout, GameMode mode = kGameModeNormal) {
        // Each layout in a file of its own: the loader keeps what it read.
        const std::string file = "ini/gamescene/scorenode" + std::to_string(++files) + ".xml";
        write(file, layout);
        IntrusivePtr<ScoreNode> node = ScoreNode::create(nullptr, file);
        node->setGameMode(mode);
        scene->addChild(node.get());
        return node;
    }
    // std::stoi throws on text that does not start with a number, so this suits only labels that
    // hold an amount. The wave label of an endless mode is empty and has to be compared as a
    // string.
    static int shown(eng::Label* label) { return std::stoi(label->getString()); }
    // GoogleTest builds a new fixture object for each test, so the numbering starts again at
    // scorenode1.xml every time.
    int files = 0;
};

// The amount is set to 100 before the node exists, so the label starts there without counting.
// Only later changes are animated.
TEST_F(ScoreNodeTest, GoldCountsToTheNewAmountInAFifthOfASecondAndNeverShowsLessThanZero) {
    counter().setMoney(ScoreCounter::kBattleGold, 100, false);
    auto node = makeNode("<node/>");
    EXPECT_EQ(node->getGoldLabel()->getString(), "100");
    counter().setMoney(ScoreCounter::kBattleGold, 150, false);
    // 0.1 s is two frames, half of the 0.2 s count, so the label must be strictly between the old
    // and the new amount.
    run(0.1f);
    EXPECT_GT(shown(node->getGoldLabel()), 100);
    EXPECT_LT(shown(node->getGoldLabel()), 150);
    run(0.1f);
    EXPECT_EQ(node->getGoldLabel()->getString(), "150");
    counter().setMoney(ScoreCounter::kBattleGold, -30, false);
    // Eight frames are 0.4 s, twice the length of the count. They are stepped singly because a
    // negative number could otherwise appear in a middle frame and be gone by the end.
    for (int i = 0; i < 8; ++i) {
        director().step(kDt);
        EXPECT_GE(shown(node->getGoldLabel()), 0);
    }
    EXPECT_EQ(node->getGoldLabel()->getString(), "0");
}

TEST_F(ScoreNodeTest, TheWaveCounterFollowsTheLayoutsFormatOrShowsInfinityInEndlessModes) {
    auto own = makeNode(R"(<node><paramcollection waves_format="W%d of %d"/></node>)");
    own->updateWaves(1, 5);
    EXPECT_EQ(own->getWavesLabel()->getString(), "W1 of 5");

    auto plain = makeNode("<node/>");
    plain->updateWaves(2, 7);
    EXPECT_EQ(plain->getWavesLabel()->getString(), "2/7");

    // In an endless mode the numbers passed to updateWaves don't reach the label: it is left empty
    // and the infinity icon takes its place.
    auto endless = makeNode("<node/>", kGameModeSurvival);
    endless->updateWaves(3, 3);
    EXPECT_TRUE(endless->isInfinityFormat());
    EXPECT_EQ(endless->getWavesLabel()->getString(), "");
    ASSERT_NE(endless->getWavesIcon(), nullptr);
    EXPECT_EQ(endless->getWavesIcon()->getName(), "waves_icon_inf");
    EXPECT_FLOAT_EQ(endless->getWavesIcon()->getAnchorPoint().x, 0.25f);
}

// The opponent's labels are found through paths in the layout's parameters. "gold" and "score"
// occur twice as names, at the top or under "other", so the path decides which label is written.
TEST_F(ScoreNodeTest, TheSurvivalScoreCountsOverASecondAndTheOpponentsSideFollowsItsOwnCounters) {
    auto node = makeNode(
        R"(<node><paramcollection pathto_gold_opponent="other/gold" pathto_health_opponent="other/health"
        pathto_survivalscore="score" pathto_survivalscore_opponent="other/score"/><children>
        <node type="label" name="score" font="" text="0"/>
        <node type="node" name="other"><children><node type="label" name="gold" font="" text="0"/>
            <node type="label" name="health" font="" text="0"/><node type="label" name="score" font="" text="0"/></children></node>
        </children></node>)");
    counter().setMoney(ScoreCounter::kBattleScore, 200, false);
    // Ten frames of the one second count. The 0.55 s that follow bring the total to 21 frames,
    // 1.05 s, one frame past the end, so rounding in the summed frame times cannot leave the count
    // short.
    run(0.5f);
    EXPECT_GT(shown(node->getSurvivalLabel()), 0);
    EXPECT_LT(shown(node->getSurvivalLabel()), 200);
    run(0.55f);
    EXPECT_EQ(node->getSurvivalLabel()->getString(), "200");

    auto* other = node->getChildByName("other");
    ASSERT_NE(other, nullptr);
    counter().setMoney(ScoreCounter::kOpponentLives, 7, false);
    counter().setMoney(ScoreCounter::kOpponentScore, 90, false);
    counter().setMoney(ScoreCounter::kOpponentGold, 40, false);
    // Lives and score are read before any frame is stepped, so they must be written as the counter
    // changes. The opponent's gold is counted like the own gold and gets 0.25 s, a little over its
    // fifth of a second.
    EXPECT_EQ(dynamic_cast<eng::Label*>(other->getChildByName("health"))->getString(), "7");
    EXPECT_EQ(dynamic_cast<eng::Label*>(other->getChildByName("score"))->getString(), "90") << "at once";
    run(0.25f);
    EXPECT_EQ(dynamic_cast<eng::Label*>(other->getChildByName("gold"))->getString(), "40");
    EXPECT_EQ(node->getGoldLabel()->getParent(), node.get()) << "the own side keeps its labels";
}

// The format comes from a layout, so it must not go to a printf-like call: %s or %n would make
// that read arguments which are not there. With 4 and 9, "%d of %d (%d)" gives "4 of 9 (%d)", a
// doubled percent sign becomes one, and a lone one stays.
TEST(ScoreNodeFormat, OnlyTheFirstTwoNumberMarksAreFilledAndNothingElseIsInterpreted) {
    struct Case {
        const char* format;
        const char* text;
    } cases[] = {{"%d/%d", "4/9"},
                 {"%d of %d (%d)", "4 of 9 (%d)"},
                 {"%s %n %x", "%s %n %x"},
                 {"100%% %d", "100% 4"},
                 {"%", "%"},
                 {"", ""}};
    for (const Case& c : cases) EXPECT_EQ(ScoreNode::formatWaves(c.format, 4, 9), c.text) << c.format;
}

TEST_F(ScoreNodeTest, LostLivesPulseTheLabelUnlessTheLayoutHasItsOwnEvent) {
    // Set before the node is made, so that 19 afterwards counts as a loss from 20 and not as a
    // first value.
    counter().setMoney(ScoreCounter::kBattleLives, 20, false);
    auto pulsing = makeNode("<node/>");
    counter().setMoney(ScoreCounter::kBattleLives, 19, false);
    EXPECT_EQ(pulsing->getHealthLabel()->getString(), "19");
    EXPECT_NE(pulsing->getHealthLabel()->getActionByTag(ScoreNode::kPulseTag), nullptr);
    // 22 frames, enough for the pulse to end. The scale must then be back at 0.5; a pulse that
    // left the label enlarged would show here.
    run(1.1f);
    EXPECT_EQ(pulsing->getHealthLabel()->getActionByTag(ScoreNode::kPulseTag), nullptr);
    EXPECT_FLOAT_EQ(pulsing->getHealthLabel()->getScaleX(), 0.5f);

    auto scripted =
        makeNode(R"(<node><events><list name="onPlayerDamaged"><note note="hurt"/></list></events></node>)");
    // Both nodes hear this change. The scripted one must run its own event and leave its label
    // without a pulse.
    counter().setMoney(ScoreCounter::kBattleLives, 18, false);
    EXPECT_EQ(NoteEvent::record(), std::vector<std::string>{"hurt"});
    EXPECT_EQ(scripted->getHealthLabel()->getActionByTag(ScoreNode::kPulseTag), nullptr);
}

class WaveIconTest : public HudTest {
protected:
    // The callback appends to both lists, so calls[i] and totals[i] belong to the same call. The
    // icon is also kept in `icons`, which holds it even after it has left the scene.
    IntrusivePtr<WaveIcon> makeIcon(float total, float cooldown, eng::Vec2 point = {300, 300}) {
        auto icon = WaveIcon::create(
            nullptr, point, total, cooldown,
            [this](WaveIcon*, float elapsed, float all) {
                calls.push_back(elapsed);
                totals.push_back(all);
            },
            kUnitLayerEarth);
        scene->addChild(icon.get(), 100);
        icons.push_back(icon);
        return icon;
    }
    // Frames of 0.05 s; the interface steps its icons after the board, here the test does.
    void run(float seconds) {
        // This hides HudTest::run, which steps only the director and would leave the icons
        // standing. Half a frame is added before the cut to int, so a quotient such as 1.9999
        // still gives two frames.
        for (int i = 0; i < int(seconds / kDt + 0.5f); ++i) frame();
    }
    void frame() {
        // Icons taken off the scene stay in the list, and the parent check keeps them from being
        // stepped and calling a wave.
        for (auto& icon : icons)
            if (icon->getParent()) icon->update(kDt);
        director().step(kDt);
    }
    std::vector<IntrusivePtr<WaveIcon>> icons;
    std::vector<float> calls, totals;
};

// On 1024 x 768 the expected points give margins of 150 at the sides and 120 above and below: x
// runs from 150 to 874, y from 120 to 648. Each axis is limited by itself, so (2000, -50) lands in
// the corner (874, 120), while (500, 300) is inside and stays.
TEST(WaveIconPlacement, TheIconStaysInsideTheMarginsAndPointsToARouteStartOffScreen) {
    const eng::Size screen(1024, 768);
    struct Case {
        eng::Vec2 route, icon;
    } cases[] = {{{-200, 300}, {150, 300}},
                 {{500, 900}, {500, 648}},
                 {{500, 300}, {500, 300}},
                 {{2000, -50}, {874, 120}}};
    for (const Case& c : cases) {
        eng::Vec2 at = WaveIcon::clampToScreen(c.route, screen);
        EXPECT_FLOAT_EQ(at.x, c.icon.x) << c.route.x << "," << c.route.y;
        EXPECT_FLOAT_EQ(at.y, c.icon.y) << c.route.x << "," << c.route.y;
    }
    // The first point is the icon, the second the route's start; the arrow points from one to the
    // other.
    EXPECT_FLOAT_EQ(WaveIcon::arrowRotation({150, 300}, {-200, 300}), 180);  // left
    EXPECT_FLOAT_EQ(WaveIcon::arrowRotation({500, 648}, {500, 900}), -90);   // up, clockwise angles
}

TEST_F(WaveIconTest, AnIconWithoutDelayShowsFullAtOnceAndWaitsForTheTap) {
    auto icon = makeIcon(0, 20);
    run(0.1f);
    EXPECT_TRUE(icon->isVisible());
    EXPECT_FLOAT_EQ(icon->getSweep()->getPercentage(), 100);
    // A full sweep alone must not call the wave when there was no delay; a minute of frames passes
    // without a call.
    run(60);
    EXPECT_TRUE(calls.empty());
    icon->getButton()->on_click();
    ASSERT_EQ(calls.size(), 1u);
    // With a total of 0 there is no time that could be saved, and the bonus must come out as 0 and
    // not fail on the division.
    EXPECT_FLOAT_EQ(totals[0], 0);
    EXPECT_EQ(earlyCallBonus(100, calls[0], totals[0]), 0u);
}

TEST_F(WaveIconTest, TheIconHidesForItsThresholdThenSweepsAndCallsItselfWhenFull) {
    // Shown after min(10, 4) s, full 10 s later.
    auto icon = makeIcon(10, 4);
    // 80 frames reach the threshold of 4 s and the icon is still hidden; the next two frames carry
    // it over. The later sweep check allows 1.5 percent for this offset.
    run(4);
    EXPECT_FALSE(icon->isVisible());
    run(0.1f);
    EXPECT_TRUE(icon->isVisible());
    run(5);
    EXPECT_NEAR(icon->getSweep()->getPercentage(), 50, 1.5f);
    EXPECT_TRUE(calls.empty());
    run(5.1f);
    ASSERT_EQ(calls.size(), 1u);
    EXPECT_EQ(earlyCallBonus(100, calls[0], totals[0]), 0u);
    run(1);
    EXPECT_EQ(calls.size(), 1u) << "an icon calls its wave once";
}

// The bonus is the part of the sweep still to run: 2.5 s of 10 s leave 75 of 100, and 9.9 s leave
// 1. The last tap comes just before the icon would call by itself at 10 s. The tolerance of 1
// covers a frame of 0.05 s, worth half a point.
TEST_F(WaveIconTest, TheBonusFallsAlongTheVisibleSweep) {
    // A tap as the icon appears pays everything, halfway half, at the end nothing.
    struct Case {
        float tapAfterShown;
        unsigned bonus;
    } cases[] = {{0, 100}, {2.5f, 75}, {5, 50}, {9.9f, 1}};
    for (const Case& c : cases) {
        // Emptied for each case, because index 0 below must be this case's call.
        calls.clear();
        totals.clear();
        auto icon = makeIcon(10, 20);  // shows after 10 s
        while (!icon->isVisible()) frame();
        run(c.tapAfterShown);
        icon->getButton()->on_click();
        ASSERT_EQ(calls.size(), 1u);
        EXPECT_NEAR(float(earlyCallBonus(100, calls[0], totals[0])), float(c.bonus), 1.0f) << c.tapAfterShown;
        icon->removeFromParent();
    }
}

TEST_F(WaveIconTest, ShownAgainItKeepsItsSweepAndStaysVisible) {
    // Shown after 2 s, so at 4 s the sweep stands near 20 percent. Activating it on every frame
    // for another second must neither hide it nor start the sweep again.
    auto icon = makeIcon(10, 2);
    run(4);
    float sweep = icon->getSweep()->getPercentage();
    for (int i = 0; i < 20; ++i) {
        icon->setActive(true);
        frame();
        EXPECT_TRUE(icon->isVisible());
    }
    EXPECT_GT(icon->getSweep()->getPercentage(), sweep);
}

TEST_F(WaveIconTest, WithoutItsButtonImageTheIconNeverShows) {
    // Removed before the icon is made, since SetUp wrote it. With no delay the icon would
    // otherwise show at once; creation still answers an icon, only without a button, and its
    // updates must cope with that.
    std::filesystem::remove(root / "images/gamescene/wave_direction1.png");
    auto icon = makeIcon(0, 0);
    run(1);
    EXPECT_FALSE(icon->isVisible());
    EXPECT_EQ(icon->getButton(), nullptr);
    EXPECT_TRUE(calls.empty());
}

TEST_F(HudTest, ACooldownButtonIsDisabledWhileItRechargesThenEnabled) {
    int pressed = 0;
    auto button = MenuItemCooldown::create(
        "images/gamescene/skill_d.png", "images/gamescene/skill_n.png", 2, [&](eng::Ref*) { ++pressed; },
        "images/gamescene/skill_c.png");
    ASSERT_TRUE(button);
    auto menu = eng::Menu::create();
    menu->addChild(button.get());
    scene->addChild(menu.get());
    EXPECT_EQ(button->getNormalImage()->getOpacity(), MenuItemCooldown::kNormalOpacity);
    EXPECT_EQ(button->getSweep()->getOpacity(), MenuItemCooldown::kSweepOpacity);
    // button->run() starts the recharge, while the plain run(seconds) is the fixture's and steps
    // frames.
    button->run();
    run(0.05f);
    EXPECT_TRUE(button->isRunning());
    EXPECT_FALSE(button->isEnabled());
    // 21 frames in all, 1.05 s of 2 s or 52.5 percent, which the tolerance of 3 allows.
    run(1);
    EXPECT_NEAR(button->getPercentage(), 50, 3);
    EXPECT_FALSE(button->isEnabled());
    run(1.1f);
    EXPECT_TRUE(button->isEnabled());
    EXPECT_FLOAT_EQ(button->getPercentage(), 100);

    button->showCancel(true);
    EXPECT_TRUE(button->isCancelShown());
    // Starting a recharge takes the cancel picture away. The stop after it comes before any frame,
    // and 3 s are longer than the whole recharge, so the button would be enabled again if stop had
    // no effect.
    button->run();
    EXPECT_FALSE(button->isCancelShown());
    button->stop();
    run(3);
    EXPECT_FALSE(button->isEnabled()) << "a stopped button stays off";
    EXPECT_FALSE(button->isRunning());
}

}  // namespace

namespace {

TEST_F(HudTest, AFullButtonPlaysItsAnimationWhenTheImagesHaveItsFrames) {
    copyEngineFixtures({"tiny_sheet.plist", "tiny_sheet.png"});
    // Only "walk" gets frames. The other name has none, and such a button must become full without
    // adding a child.
    ImageManager::shared().load_plist("tiny_sheet.plist", "walk");
    auto menu = eng::Menu::create();
    scene->addChild(menu.get());
    struct Case {
        const char* animation;
        bool plays;
    } cases[] = {{"walk", true}, {"airstike_animation1", false}};
    for (const Case& c : cases) {
        auto button = MenuItemCooldown::create("images/gamescene/skill_d.png", "images/gamescene/skill_n.png",
                                               0.5f, {}, "images/gamescene/skill_c.png");
        button->setAnimationOnFull(c.animation);
        menu->addChild(button.get());
        button->run();
        run(0.55f);  // full at 0.5 s; two frames of 0.05 s follow
        EXPECT_EQ(button->getChildByName("full") != nullptr, c.plays) << c.animation;
        run(1);
        EXPECT_EQ(button->getChildByName("full"), nullptr) << "the animation removes itself";
    }
}

}  // namespace
