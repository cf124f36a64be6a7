/*
 * Opens the map under different progress, purses and settings and reads the outcome from names:
 * which flags the locations menu holds, which layout, delay or image child a flag carries, which
 * window lies on top. Progress and configuration are written first, because openMap() builds the
 * flags from them; money is often set afterwards, just before the call that compares it with a
 * price. Battles and shop requests are not run but collected in the started and asked lists, so a
 * case can tell a launch from a refusal. The two path functions and the digit grouping are checked
 * directly, without a map.
 */
#include "meta/map_layer.h"

#include "engine/label.h"
#include "engine/sprite.h"
#include "markup/debug_ids.h"
#include "tests/meta/map_fixture.h"

namespace {

using ::testing::ElementsAre;

// Names come back in menu order, so ElementsAre on the result checks the order of the flags as
// well as their presence.
std::vector<std::string> flagNames(MapLayer* map) {
    std::vector<std::string> names;
    for (int i = 0; i < map->getLocationsMenu()->getItemsCount(); ++i)
        names.push_back(map->getLocationsMenu()->getItem(i)->getName());
    return names;
}

// Looks a flag up by its location number, not by its place in the menu. The two differ when
// locations are hidden: with nothing passed, flag3 is the second item.
eng::Node* flag(MapLayer* map, int i) {
    return map->getLocationsMenu()->getItemByName("flag" + std::to_string(i));
}

TEST_F(MapTest, WithNothingPassedTheMapShowsTheNewestFlagAloneWithoutAPath) {
    MapLayer* map = openMap();
    ASSERT_NE(map, nullptr);
    EXPECT_THAT(flagNames(map), ElementsAre("flag0", "flag3"));  // the survival location shows from the start
    eng::Node* first = flag(map, 0);
    // The child's name tells which layout the flag was built with: layout_flag2 for the newest
    // one, layout_flag for a passed one and layout_flag_locked for one that still has to be
    // bought.
    EXPECT_NE(first->getChildByName("layout_flag2"), nullptr);
    EXPECT_NE(first->getChildByName("delay_0.50"), nullptr);
    EXPECT_EQ(first->getPosition(), eng::Vec2(100, 100));
    EXPECT_TRUE(map->getPathDots().empty());
    // The path counts as shown even though the first flag has no dots to draw. That fits the short
    // delay of 0.50 above, where a path being drawn for the first time makes its flag wait 4.00.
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
    // The checks below need a moment when some dots are grown and others are not, which one or two
    // dots could not give.
    ASSERT_GT(n, 3u);

    // Dot k of n appears after 2 + 2k/n seconds and grows for 0.2 s.
    auto shown = [&] {
        size_t count = 0;
        // A dot counts once it has practically its full size, so one still growing is left out.
        // The margin below 1 absorbs float rounding in the scaling.
        for (auto& dot : map->getPathDots()) count += dot->getScaleX() >= 0.999f;
        return count;
    };
    // The frames add up: 119 make 1.98 s, just before the first dot; 179 make 2.98 s, with dots up
    // to about k = 0.39n grown; 254 make 4.23 s, past the last dot, which is complete before 4.2
    // s.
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
    // shown() captured map by reference, so this assignment turns it to the new map's dots. A
    // second variable here would leave it reading the map of the scene just released.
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
    // The start itself gets no dot, and neither does the end. A length of 100 has room for five,
    // up to 90; a length of 90 stops at 72, because the fifth dot would fall exactly on the end
    // point.
    const Case cases[] = {
        {{{0, 0}, {30, 0}, {60, 0}, {100, 0}}, {18, 36, 54, 72, 90}},
        {{{0, 0}, {30, 0}, {60, 0}, {90, 0}}, {18, 36, 54, 72}},
    };
    for (const Case& c : cases) {
        std::vector<eng::Vec2> dots = buildPoints(c.curve);
        // This has to stop the test on a mismatch, since the loop below indexes xs by the number
        // of dots.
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
    // Without a lower bound an empty or single-dot result would pass the loop below unchecked.
    ASSERT_GT(dots.size(), 10u);
    // The spacing is measured straight from dot to dot, not along the curve; on a bend as tight as
    // this one the two differ by more than the tolerance.
    for (size_t i = 1; i < dots.size(); ++i) EXPECT_NEAR(dots[i].distance(dots[i - 1]), 18, 1e-2);
    // At the middle the four points weigh 1, 3, 3 and 1 eighths: x = (3 * 200 + 200) / 8 = 100 and
    // y = (3 * 200 + 3 * 200) / 8 = 150.
    EXPECT_EQ(compute_bezier(curve, 0.5f), eng::Vec2(100, 150));
}

TEST_F(MapTest, AStarLockedLocationOffersItsUnlockOnlyWithTheStars) {
    configure("<useStarsForUnlock>yes</useStarsForUnlock>");
    // One passed level makes location 1 the newest, which is the one that then stands locked
    // behind its price in stars.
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
    // The bar is 200 wide when full, so 3 of 5 stars give 120. The next test has 7 of 5 and still
    // expects 200, so the width is capped while the text is not.
    EXPECT_FLOAT_EQ(ext->getChildByPath("progress_frame")->getContentSize().width, 120);
    // Both buttons exist in the window, and the number of stars decides which of them is visible.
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
    // Opens the unlock window for location 1 directly, without the tap on the flag that the
    // previous test goes through.
    map->cb_gamelock(nullptr, 1);
    step();
    auto* window = dynamic_cast<NodeExt*>(topWindow());
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(dynamic_cast<eng::Label*>(window->getChildByPath("progress_text"))->getString(), "7/5");
    EXPECT_FLOAT_EQ(window->getChildByPath("progress_frame")->getContentSize().width, 200);
    EXPECT_TRUE(window->getChildByPath("menu/unlock")->isVisible());

    map->cb_unlock(nullptr);
    // The price of 5 is taken from 7.
    EXPECT_EQ(counter().getMoney(ScoreCounter::kStars), 2);
    EXPECT_TRUE(user().get<bool>("level_unlocked1"));
    EXPECT_THAT(MapNoteEvent::notes, ::testing::Contains("unlock onexit"));
    // The flag changes from the locked layout to that of a newest location while the same map
    // stays open.
    EXPECT_NE(flag(map, 1)->getChildByName("layout_flag2"), nullptr);

    // A second tap while the window runs its exit changes nothing.
    counter().setMoney(ScoreCounter::kStars, 7, false);
    map->cb_unlock(nullptr);
    // The purse was filled to 7 again so that a second purchase would be affordable. The unchanged
    // amount therefore shows that the repeated tap was ignored, not that the stars were short.
    EXPECT_EQ(counter().getMoney(ScoreCounter::kStars), 7);
}

TEST_F(MapTest, ShortOfFuelTheShopOpensAndTheFlagsAnswerAgain) {
    MapLayer* map = openMap();
    ASSERT_NE(map, nullptr);
    // One unit is too little for location 0, while two are enough in the test where the battle
    // starts.
    counter().setMoney(ScoreCounter::kFuel, 1, false);
    map->cb_showChoose(nullptr, 0);
    step();
    map->cb_game(nullptr, kGameModeNormal);
    EXPECT_TRUE(started.empty());
    // The second number follows what is short: 2 here for fuel, 1 in the test of the gold price.
    EXPECT_THAT(asked, ElementsAre("shop(1,2)"));
    EXPECT_TRUE(wasDispatched("map_haventfuel"));
    // A launch that ends in the shop must give the flags their touches back, or the player could
    // not choose a location afterwards.
    EXPECT_TRUE(map->getLocationsMenu()->isTouchEnabled());
    EXPECT_EQ(counter().getMoney(ScoreCounter::kFuel), 1);
}

TEST_F(MapTest, InDialogModeShortFuelAsksFirstAndTheFlagsWaitForTheMapsReturn) {
    configure("<useDialogs>yes</useDialogs>");
    // The map file is replaced before openMap() so that the map is built with usedialog set, next
    // to the useDialogs setting above.
    write("ini/map/maplayer.xml",
          R"(<maplayer usedialog="yes"><children><node type="node" name="map" size="2272x640"/>
        </children><locations><l pos="100x100"/></locations></maplayer>)");
    MapLayer* map = openMap();
    ASSERT_NE(map, nullptr);
    counter().setMoney(ScoreCounter::kFuel, 1, false);
    map->cb_showChoose(nullptr, 0);
    map->cb_game(nullptr, kGameModeNormal);
    EXPECT_THAT(asked, ElementsAre("nofuel_dialog(ini/dialogs/nofuel.xml)"));
    // The dialog takes the place of both the shop and this event, and the flags stay disabled,
    // unlike in the case without dialogs.
    EXPECT_FALSE(wasDispatched("map_haventfuel"));
    EXPECT_FALSE(map->getLocationsMenu()->isTouchEnabled());
    EXPECT_TRUE(started.empty());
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
    // The map compares the fuel with the price but takes nothing. Taking it here as well would
    // charge the player twice once the battle takes its share.
    EXPECT_EQ(counter().getMoney(ScoreCounter::kFuel), 2);
    step();
    EXPECT_EQ(scene->getChildByName("choose"), nullptr);
    // Starting a battle from the map sets this mark. The tests of the return rely on it: a defeat
    // opens the laboratory after a battle launched through cb_game.
    EXPECT_TRUE(map->getOpenLabAfterGame());
}

TEST_F(MapTest, AGoldPriceIsComparedWithTheGold) {
    struct Case {
        int gold;
        bool starts;
    };
    for (Case c : {Case{60, true}, Case{40, false}}) {
        SCOPED_TRACE(c.gold);
        // Both lists grow through the whole test, so each pass empties them before it counts.
        started.clear();
        asked.clear();
        user().level_setCountPassed(2);
        scene.reset();
        MapLayer* map = openMap();
        ASSERT_NE(map, nullptr);
        // With no fuel at all, the start at 60 gold can come only from the gold. The price lies
        // above 40 and not above 60.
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
    // Each case is one level short of its condition: 9 of 10 and 2 of 3. The level in the window
    // counts from one, so location 3 is level_4.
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
        // The duel is refused by cb_game itself, while a location that is not open yet is refused
        // one step earlier, when its window is asked for.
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
    // The tap alone has to start the battle: started is read without a frame in between and with
    // no call to cb_game here.
    dynamic_cast<mlMenuItem*>(flag(map, 0))->on_click();
    ASSERT_EQ(started.size(), 1u);
    EXPECT_EQ(started[0], std::make_pair(0, kGameModeNormal));
}

TEST_F(MapTest, TheScaledMapIsClampedToTheScreen) {
    mapFile(R"(<l pos="100x100"/>)", "", R"(<node type="node" name="map" size="4000x1280"/>)");
    MapLayer* map = openMap();
    ASSERT_NE(map, nullptr);
    // At half size the picture is 2000 by 640. The left limit of -864 below is a view 1136 wide
    // less those 2000, and the height leaves no room to move, so y comes back as 0.
    EXPECT_FLOAT_EQ(map->getMapNode()->getScaleX(), 0.5f);
    struct Case {
        eng::Vec2 wanted, clamped;
    };
    // The cases go past the left limit, past the right limit and stay between them; the last must
    // come back unchanged.
    for (Case c : {Case{{-2000, 50}, {-864, 0}}, Case{{300, -20}, {0, 0}}, Case{{-400, 0}, {-400, 0}}})
        EXPECT_EQ(map->clampedPosition(c.wanted), c.clamped);

    // A drag moves the map by the finger's way; let go, it glides on and slows down.
    map->scrollBegan({600, 300});
    map->scrollMoved({560, 300}, {-40, 0});
    EXPECT_EQ(map->getMapNode()->getPosition(), eng::Vec2(-40, 0));
    map->scrollEnded();
    step(1.0f / 60);
    // The first frame after the release already slows the speed of -40 by 0.95, so the map moves
    // by -38, from -40 to -78.
    EXPECT_NEAR(map->getMapNode()->getPosition().x, -40 - 40 * 0.95f, 1e-3);
    // At 0.95 a frame the glide adds up to at most 40 * 0.95 / 0.05 = 760, which ends near -800,
    // so the speed dies away before the left limit is reached.
    step(1.0f / 60, 400);
    EXPECT_LT(map->getScrollVelocity().lengthSquared(), 0.001f);
    EXPECT_GE(map->getMapNode()->getPosition().x, -864);
}

TEST_F(MapTest, AMapWithoutItsPictureIsNotBuilt) {
    write("ini/map/maplayer.xml", "<maplayer><locations><l pos='1x1'/></locations></maplayer>");
    prepareServices();
    // A map that cannot be built is reported as a null scene and a log entry, so whoever asks for
    // the scene has to check it before pushing it.
    EXPECT_EQ(MapLayer::scene(), nullptr);
    EXPECT_EQ(logged("has no child \"map\""), 1);
}

TEST_F(MapTest, TheNewestFlagReplaysItsAppearanceAPassedOneOnce) {
    user().level_setCountPassed(1);
    user().level_setScoresByIndex(0, 2);
    openMap();
    // The notes follow the menu order: flag0 with its 2 stars, the newest flag1 and the survival
    // flag3. On a first entry all three play the _show list.
    EXPECT_THAT(MapNoteEvent::notes, ElementsAre("star2_show", "star0_show", "star0_show"));
    MapNoteEvent::notes.clear();
    scene.reset();
    openMap();
    // On the second entry flag0 and flag3 appear at once, and the newest flag1 alone plays its
    // _show list again.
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
    // Normal and hard stars are added for the picture: 2 + 1 gives image_flag_3. With 3 + 1 the
    // other flag gets the hard image instead of a numbered one.
    EXPECT_NE(flag(map, 0)->getChildByName("image_flag_3"), nullptr);
    EXPECT_NE(flag(map, 1)->getChildByName("image_flag_hard"), nullptr);
}

TEST(MapDigits, LeaderboardScoresAreGroupedByThousands) {
    EXPECT_EQ(MapLayer::groupedDigits(1234567), "1 234 567");
    EXPECT_EQ(MapLayer::groupedDigits(1000), "1 000");
    EXPECT_EQ(MapLayer::groupedDigits(999), "999");
    // Zero must still give a digit, and 999 above must not start with a separator.
    EXPECT_EQ(MapLayer::groupedDigits(0), "0");
}

}  // namespace

namespace {

TEST_F(MapTest, AnExtraLocationShowsWhileItsLevelsHaveTheStarsAndAMissingOneIsLeftOut) {
    write("ini/map/extra/bonus.xml",
          R"(<bonus type="menuitem" imageN="images/map/flag.png" pos="##position##">
        <paramcollection levels_need_to_complete_start="0" levels_need_to_complete_end="1" stars_need_on_level="2"/>
        <events>
            <list name="show"><note id="show"/></list>
            <list name="instant_show"><note id="instant_show"/></list>
        </events>
    </bonus>)");
    // Both extra locations get the same position. Finding no item at 600x300 in the hidden case
    // therefore shows that neither of them was built.
    auto extraNamed = [](const std::string& name) {
        return R"(<l name=")" + name +
               R"(" pos="600x300" posFrom="220x100" controlA="300x200" controlB="500x300"/>)";
    };
    mapFile(R"(<l pos="100x100" controlA="140x100" controlB="180x100"/><l pos="220x100"/>)", "", "",
            extraNamed("bonus") + extraNamed("lost"));
    struct Case {
        int stars0, stars1;
        const char* note;  // nothing when hidden
    };
    // Levels 0 and 1 need 2 stars each. The first case fails on level 1, the second shows the
    // location for the first time, and the third finds it already shown and uses the instant list.
    for (Case c : {Case{2, 1, nullptr}, Case{2, 2, "show"}, Case{3, 2, "instant_show"}}) {
        SCOPED_TRACE(std::to_string(c.stars0) + " and " + std::to_string(c.stars1));
        user().write("levelstars_0", c.stars0);
        user().write("levelstars_1", 0);
        // Level 1 gets its stars in hard mode alone, so the condition must count those too.
        user().write("levelstarsh_1", c.stars1);
        MapNoteEvent::notes.clear();
        scene.reset();
        MapLayer* map = openMap();
        ASSERT_NE(map, nullptr);
        eng::Node* bonus = nullptr;
        for (int i = 0; i < map->getLocationsMenu()->getItemsCount(); ++i)
            if (map->getLocationsMenu()->getItem(i)->getPosition() == eng::Vec2(600, 300))
                bonus = map->getLocationsMenu()->getItem(i);
        if (!c.note) {
            EXPECT_EQ(bonus, nullptr);
            // No level is marked as passed here, so the extra location's path is the only possible
            // source of dots: none while it is hidden, some once it shows.
            EXPECT_TRUE(map->getPathDots().empty());
            continue;
        }
        ASSERT_NE(bonus, nullptr);
        EXPECT_THAT(MapNoteEvent::notes, ::testing::Contains(c.note));
        EXPECT_FALSE(map->getPathDots().empty());
    }
    // The map was opened three times, yet the missing file is logged once.
    EXPECT_EQ(logged("\"ini/map/extra/lost.xml\" is missing"), 1);
}

TEST_F(MapTest, TheFogStartsBehindTheFarthestReachedFlag) {
    write("ini/map/fog_of_war.xml", R"(<fog type="node"><children>
        <node type="node" name="from_##from_x##_to_##to_x##"/></children></fog>)");
    user().level_setCountPassed(1);
    MapLayer* map = openMap();
    ASSERT_NE(map, nullptr);
    ASSERT_TRUE(map->isFogEnabled());
    eng::Node* fog = map->getMapNode()->getChildByName("fogOfWar");
    ASSERT_NE(fog, nullptr);
    // One passed level makes flag 1 at x = 220 the farthest reached. The layout puts both borders
    // into the node's name, with two decimals, so a single lookup checks them.
    EXPECT_NE(fog->getChildByName("from_220.00_to_2272.00"), nullptr);
    // Rebuilt, the fog is replaced, not added again.
    map->activateLocations();
    int fogs = 0;
    for (auto& child : map->getMapNode()->getChildren()) fogs += child->getName() == "fogOfWar";
    EXPECT_EQ(fogs, 1);
}

TEST_F(MapTest, OnATestDeviceInTestModeTheDeveloperMenuOpensEverythingAndPays) {
    // The device's id, its place among the test devices and the test mode are all set before the
    // map opens, since the menu is looked for right after that.
    setDeviceID("tester");
    addTestDevice("tester");
    setTestModeActive(true);
    MapLayer* map = openMap();
    ASSERT_NE(map, nullptr);
    eng::Node* menu = map->getChildByName("devmenu");
    ASSERT_NE(menu, nullptr);
    EXPECT_EQ(menu->getLocalZOrder(), MapLayer::kDevMenuZ);
    EXPECT_EQ(menu->getChildrenCount(), 10u);
    auto press = [&](const char* name) {
        dynamic_cast<eng::MenuItem*>(menu->getChildByName(name))->activate();
    };
    int gold = counter().getMoney(ScoreCounter::kGold);
    press("Gold");
    EXPECT_EQ(counter().getMoney(ScoreCounter::kGold), gold + 10000);
    press("Open All");
    EXPECT_EQ(user().level_getCountPassed(), 3);
    EXPECT_EQ(user().level_getScoresByIndex(2), 1);
    // Before this press the menu held flag0 and flag3. The new flag shows that the open map
    // rebuilds its locations without being entered again.
    EXPECT_NE(map->getLocationsMenu()->getItemByName("flag2"), nullptr);
    EXPECT_EQ(menu->getChildByName("Tickets")->getPosition(), eng::Vec2(150, 245));
}

TEST_F(MapTest, TheBackKeyLeavesTheMapButFirstClosesAWindowOverIt) {
    // The map needs a scene underneath, or leaving it would have nowhere to go. That is why this
    // test pushes the map by hand instead of calling openMap().
    auto below = eng::Scene::create();
    director().runWithScene(below);
    step();
    prepareServices();
    scene = MapLayer::scene();
    ASSERT_NE(scene, nullptr);
    director().pushScene(scene);
    step();
    auto* map = dynamic_cast<MapLayer*>(scene->getMainLayer());
    map->cb_showChoose(nullptr, 0);
    step();
    ASSERT_NE(topWindow(), nullptr);
    director().eventDispatcher().injectKey(eng::KeyCode::Back);
    // The window gets two seconds to finish closing before the second key press; the first must
    // not reach the map behind it.
    step(0.5f, 4);
    EXPECT_EQ(director().getRunningScene(), scene.get());
    EXPECT_EQ(topWindow(), nullptr);
    director().eventDispatcher().injectKey(eng::KeyCode::Back);
    step();
    EXPECT_EQ(director().getRunningScene(), below.get());
}

}  // namespace
