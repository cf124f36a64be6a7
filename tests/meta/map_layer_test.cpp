#include "meta/map_layer.h"

#include "engine/label.h"
#include "engine/sprite.h"
#include "tests/meta/map_fixture.h"

namespace {

using ::testing::ElementsAre;

std::vector<std::string> flagNames(MapLayer* map) {
    std::vector<std::string> names;
    for (int i = 0; i < map->getLocationsMenu()->getItemsCount(); ++i)
        names.push_back(map->getLocationsMenu()->getItem(i)->getName());
    return names;
}

eng::Node* flag(MapLayer* map, int i) {
    return map->getLocationsMenu()->getItemByName("flag" + std::to_string(i));
}

TEST_F(MapTest, WithNothingPassedTheMapShowsTheNewestFlagAloneWithoutAPath) {
    MapLayer* map = openMap();
    ASSERT_NE(map, nullptr);
    EXPECT_THAT(flagNames(map), ElementsAre("flag0", "flag3"));  // the survival location shows from the start
    eng::Node* first = flag(map, 0);
    EXPECT_NE(first->getChildByName("layout_flag2"), nullptr);
    EXPECT_NE(first->getChildByName("delay_0.50"), nullptr);
    EXPECT_EQ(first->getPosition(), eng::Vec2(100, 100));
    EXPECT_TRUE(map->getPathDots().empty());
    EXPECT_EQ(user().get_int("map_level_0_pathshowed"), 1);
    EXPECT_EQ(user().get_int("locations_count"), 3);
    EXPECT_EQ(scene->getName(), "MapScene");
    ASSERT_NE(scene->getChildByName("scorelayer"), nullptr);
    EXPECT_EQ(scene->getChildByName("scorelayer")->getLocalZOrder(), MapLayer::kScoreLayerZ);
}

TEST_F(MapTest, AfterTheFirstVictoryTheNewPathDrawsItselfOnceThenShowsAtOnce) {
    user().level_setCountPassed(1);
    MapLayer* map = openMap();
    ASSERT_NE(map, nullptr);
    EXPECT_THAT(flagNames(map), ElementsAre("flag0", "flag1", "flag3"));
    EXPECT_NE(flag(map, 0)->getChildByName("layout_flag"), nullptr);
    EXPECT_NE(flag(map, 1)->getChildByName("delay_4.00"), nullptr);
    size_t n = map->getPathDots().size();
    ASSERT_GT(n, 3u);

    // Dot k of n appears after 2 + 2k/n seconds and grows for 0.2 s.
    auto shown = [&] {
        size_t count = 0;
        for (auto& dot : map->getPathDots()) count += dot->getScaleX() >= 0.999f;
        return count;
    };
    step(1.0f / 60, 60 * 2 - 1);
    EXPECT_EQ(shown(), 0u);
    step(1.0f / 60, 60);
    EXPECT_GT(shown(), 0u);
    EXPECT_LT(shown(), n);
    step(1.0f / 60, 60 + 15);
    EXPECT_EQ(shown(), n);
    EXPECT_EQ(user().get_int("map_level_1_pathshowed"), 1);

    // The next entry shows the path at once and the flag waits the short delay.
    scene.reset();
    map = openMap();
    ASSERT_NE(map, nullptr);
    EXPECT_NE(flag(map, 1)->getChildByName("delay_0.50"), nullptr);
    EXPECT_EQ(shown(), map->getPathDots().size());
}

TEST(MapPath, DotsAreEighteenApartFromTheStartOfTheCurve) {
    struct Case {
        BezierCurve curve;
        std::vector<float> xs;
    };
    const Case cases[] = {
        {{{0, 0}, {30, 0}, {60, 0}, {100, 0}}, {18, 36, 54, 72, 90}},
        {{{0, 0}, {30, 0}, {60, 0}, {90, 0}}, {18, 36, 54, 72}},
    };
    for (const Case& c : cases) {
        std::vector<eng::Vec2> dots = buildPoints(c.curve);
        ASSERT_EQ(dots.size(), c.xs.size());
        for (size_t i = 0; i < dots.size(); ++i) {
            EXPECT_NEAR(dots[i].x, c.xs[i], 1e-3) << i;
            EXPECT_NEAR(dots[i].y, 0, 1e-3) << i;
        }
    }
}

TEST(MapPath, ABentCurveKeepsItsDotsOnTheCurveAndEvenlySpaced) {
    BezierCurve curve{{0, 0}, {0, 200}, {200, 200}, {200, 0}};
    std::vector<eng::Vec2> dots = buildPoints(curve);
    ASSERT_GT(dots.size(), 10u);
    for (size_t i = 1; i < dots.size(); ++i) EXPECT_NEAR(dots[i].distance(dots[i - 1]), 18, 1e-2);
    EXPECT_EQ(compute_bezier(curve, 0.5f), eng::Vec2(100, 150));
}

TEST_F(MapTest, AStarLockedLocationOffersItsUnlockOnlyWithTheStars) {
    configure("<useStarsForUnlock>yes</useStarsForUnlock>");
    user().level_setCountPassed(1);
    counter().setMoney(ScoreCounter::kStars, 3, false);
    MapLayer* map = openMap();
    ASSERT_NE(map, nullptr);
    eng::Node* locked = flag(map, 1);
    EXPECT_NE(locked->getChildByName("layout_flag_locked"), nullptr);
    EXPECT_EQ(locked->getPosition(), eng::Vec2(230, 90));

    dynamic_cast<mlMenuItem*>(locked)->on_click();
    step();
    eng::Layer* window = topWindow();
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(window->getName(), "choose");
    auto* ext = dynamic_cast<NodeExt*>(window);
    EXPECT_EQ(dynamic_cast<eng::Label*>(ext->getChildByPath("progress_text"))->getString(), "3/5");
    EXPECT_FLOAT_EQ(ext->getChildByPath("progress_frame")->getContentSize().width, 120);
    EXPECT_FALSE(ext->getChildByPath("menu/unlock")->isVisible());
    EXPECT_TRUE(ext->getChildByPath("menu/unlock_gray")->isVisible());

    // Tapped without the stars, the unlock takes nothing.
    map->cb_unlock(nullptr);
    EXPECT_EQ(counter().getMoney(ScoreCounter::kStars), 3);
    EXPECT_FALSE(user().get<bool>("level_unlocked1"));
}

TEST_F(MapTest, UnlockingSpendsTheStarsOnceAndClosesTheWindow) {
    configure("<useStarsForUnlock>yes</useStarsForUnlock>");
    user().level_setCountPassed(1);
    counter().setMoney(ScoreCounter::kStars, 7, false);
    MapLayer* map = openMap();
    ASSERT_NE(map, nullptr);
    map->cb_gamelock(nullptr, 1);
    step();
    auto* window = dynamic_cast<NodeExt*>(topWindow());
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(dynamic_cast<eng::Label*>(window->getChildByPath("progress_text"))->getString(), "7/5");
    EXPECT_FLOAT_EQ(window->getChildByPath("progress_frame")->getContentSize().width, 200);
    EXPECT_TRUE(window->getChildByPath("menu/unlock")->isVisible());

    map->cb_unlock(nullptr);
    EXPECT_EQ(counter().getMoney(ScoreCounter::kStars), 2);
    EXPECT_TRUE(user().get<bool>("level_unlocked1"));
    EXPECT_THAT(MapNoteEvent::notes, ::testing::Contains("unlock onexit"));
    EXPECT_NE(flag(map, 1)->getChildByName("layout_flag2"), nullptr);

    // A second tap while the window runs its exit changes nothing.
    counter().setMoney(ScoreCounter::kStars, 7, false);
    map->cb_unlock(nullptr);
    EXPECT_EQ(counter().getMoney(ScoreCounter::kStars), 7);
}

TEST_F(MapTest, ShortOfFuelTheShopOpensAndTheFlagsAnswerAgain) {
    MapLayer* map = openMap();
    ASSERT_NE(map, nullptr);
    counter().setMoney(ScoreCounter::kFuel, 1, false);
    map->cb_showChoose(nullptr, 0);
    step();
    map->cb_game(nullptr, kGameModeNormal);
    EXPECT_TRUE(started.empty());
    EXPECT_THAT(asked, ElementsAre("shop(1,2)"));
    EXPECT_TRUE(wasDispatched("map_haventfuel"));
    EXPECT_TRUE(map->getLocationsMenu()->isTouchEnabled());
    EXPECT_EQ(counter().getMoney(ScoreCounter::kFuel), 1);
}

TEST_F(MapTest, WithTheFuelTheBattleStartsAndTheFuelIsLeftForItsStart) {
    MapLayer* map = openMap();
    ASSERT_NE(map, nullptr);
    counter().setMoney(ScoreCounter::kFuel, 2, false);
    map->cb_showChoose(nullptr, 0);
    step();
    ASSERT_NE(scene->getChildByName("choose"), nullptr);
    map->cb_game(nullptr, kGameModeNormal);
    ASSERT_EQ(started.size(), 1u);
    EXPECT_EQ(started[0], std::make_pair(0, kGameModeNormal));
    EXPECT_TRUE(asked.empty());
    EXPECT_TRUE(wasDispatched("map_rungame"));
    EXPECT_EQ(counter().getMoney(ScoreCounter::kFuel), 2);
    step();
    EXPECT_EQ(scene->getChildByName("choose"), nullptr);
    EXPECT_TRUE(map->getOpenLabAfterGame());
}

TEST_F(MapTest, AGoldPriceIsComparedWithTheGold) {
    struct Case {
        int gold;
        bool starts;
    };
    for (Case c : {Case{60, true}, Case{40, false}}) {
        SCOPED_TRACE(c.gold);
        started.clear();
        asked.clear();
        user().level_setCountPassed(2);
        scene.reset();
        MapLayer* map = openMap();
        ASSERT_NE(map, nullptr);
        counter().setMoney(ScoreCounter::kFuel, 0, false);
        counter().setMoney(ScoreCounter::kGold, c.gold, false);
        map->cb_showChoose(nullptr, 2);
        map->cb_game(nullptr, kGameModeNormal);
        EXPECT_EQ(started.size(), c.starts ? 1u : 0u);
        if (!c.starts) {
            EXPECT_THAT(asked, ElementsAre("shop(1,1)"));
        }
    }
}

TEST_F(MapTest, LocationsNotYetOpenShowTheirLockedWindows) {
    struct Case {
        int passed;
        int location;
        GameMode mode;
        std::string level, after;
    };
    const Case cases[] = {
        {9, 3, kGameModeNormal, "level_4", "after_10"},      // survival: afterlevel 10
        {2, 0, kGameModeMultiplayer, "level_1", "after_3"},  // the duel: three levels
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.level);
        user().level_setCountPassed(c.passed);
        scene.reset();
        MapLayer* map = openMap();
        ASSERT_NE(map, nullptr);
        if (c.mode == kGameModeMultiplayer)
            map->cb_game(nullptr, c.mode);
        else
            map->cb_showChoose(nullptr, c.location);
        step();
        auto* window = dynamic_cast<NodeExt*>(topWindow());
        ASSERT_NE(window, nullptr);
        EXPECT_NE(window->getChildByPath(c.level), nullptr);
        EXPECT_NE(window->getChildByPath(c.after), nullptr);
        EXPECT_TRUE(started.empty());
    }
}

TEST_F(MapTest, WithoutALaunchWindowAFlagTapStartsNormalModeAtOnce) {
    configure("<launchversion>3</launchversion>");
    counter().setMoney(ScoreCounter::kFuel, 5, false);
    MapLayer* map = openMap();
    ASSERT_NE(map, nullptr);
    dynamic_cast<mlMenuItem*>(flag(map, 0))->on_click();
    ASSERT_EQ(started.size(), 1u);
    EXPECT_EQ(started[0], std::make_pair(0, kGameModeNormal));
}

TEST_F(MapTest, TheScaledMapIsClampedToTheScreen) {
    mapFile(R"(<l pos="100x100"/>)", "", R"(<node type="node" name="map" size="4000x1280"/>)");
    MapLayer* map = openMap();
    ASSERT_NE(map, nullptr);
    EXPECT_FLOAT_EQ(map->getMapNode()->getScaleX(), 0.5f);
    struct Case {
        eng::Vec2 wanted, clamped;
    };
    for (Case c : {Case{{-2000, 50}, {-864, 0}}, Case{{300, -20}, {0, 0}}, Case{{-400, 0}, {-400, 0}}})
        EXPECT_EQ(map->clampedPosition(c.wanted), c.clamped);

    // A drag moves the map by the finger's way; let go, it glides on and slows down.
    map->scrollBegan({600, 300});
    map->scrollMoved({560, 300}, {-40, 0});
    EXPECT_EQ(map->getMapNode()->getPosition(), eng::Vec2(-40, 0));
    map->scrollEnded();
    step(1.0f / 60);
    EXPECT_NEAR(map->getMapNode()->getPosition().x, -40 - 40 * 0.95f, 1e-3);
    step(1.0f / 60, 400);
    EXPECT_LT(map->getScrollVelocity().lengthSquared(), 0.001f);
    EXPECT_GE(map->getMapNode()->getPosition().x, -864);
}

TEST_F(MapTest, AMapWithoutItsPictureIsNotBuilt) {
    write("ini/map/maplayer.xml", "<maplayer><locations><l pos='1x1'/></locations></maplayer>");
    prepareServices();
    EXPECT_EQ(MapLayer::scene(), nullptr);
    EXPECT_EQ(logged("has no child \"map\""), 1);
}

TEST_F(MapTest, TheNewestFlagReplaysItsAppearanceAPassedOneOnce) {
    user().level_setCountPassed(1);
    user().level_setScoresByIndex(0, 2);
    openMap();
    EXPECT_THAT(MapNoteEvent::notes, ElementsAre("star2_show", "star0_show", "star0_show"));
    MapNoteEvent::notes.clear();
    scene.reset();
    openMap();
    EXPECT_THAT(MapNoteEvent::notes, ElementsAre("star2", "star0_show", "star0"));
}

TEST_F(MapTest, FlagImagesCountNormalAndHardStars) {
    user().level_setCountPassed(2);
    user().level_setScoresByIndex(0, 2);
    user().write("levelstarsh_0", 1);
    user().level_setScoresByIndex(1, 3);
    user().write("levelstarsh_1", 1);
    MapLayer* map = openMap();
    ASSERT_NE(map, nullptr);
    EXPECT_NE(flag(map, 0)->getChildByName("image_flag_3"), nullptr);
    EXPECT_NE(flag(map, 1)->getChildByName("image_flag_hard"), nullptr);
}

TEST(MapDigits, LeaderboardScoresAreGroupedByThousands) {
    EXPECT_EQ(MapLayer::groupedDigits(1234567), "1 234 567");
    EXPECT_EQ(MapLayer::groupedDigits(1000), "1 000");
    EXPECT_EQ(MapLayer::groupedDigits(999), "999");
    EXPECT_EQ(MapLayer::groupedDigits(0), "0");
}

}  // namespace
