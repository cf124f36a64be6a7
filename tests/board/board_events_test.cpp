// The board's events: units made around a unit, sent back along a route, sector damage,
// effects, destroying named units, re-rating towers and moving a hero.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <initializer_list>
#include <utility>

#include "board/board_events.h"
#include "board/board_registration.h"
#include "board/score_counter.h"
#include "markup/factory.h"
#include "tests/board/board_fixture.h"

namespace {

using Params = std::initializer_list<std::pair<const char*, const char*>>;

// Each test follows one path: load a level from a route string, place units on its board, build an
// event by type name with string parameters, run it on an owner unit and read the state left
// behind. The helpers that make units need the board, so a route must be loaded before any of them
// is called.
class BoardEventsTest : public BoardTest {
protected:
    void SetUp() override {
        BoardTest::SetUp();
        // The event types have to be known to the factory before event() asks for one by name.
        registerBoardEvents();
        write("ini/units/walker.xml", kWalkerUnit);
        // The radius of 300 and damage of 100 are what the area damage test expects to find again
        // after an event has used other values in their place.
        write("ini/units/guard.xml",
              R"(<unit type="unit" unittype="tower" health="5" damage="100" radius="300">
            <machine_unit start_state="sleep">
                <transitions><sleep die="death"/><death stop="sleep"/></transitions>
            </machine_unit></unit>)");
        std::filesystem::remove(root / "images/maps/map1.png");
        Config::shared().set("levelMapSize", "2000x2000");
        // The counter is shared by the whole process, so it is set to 0 here; the test of
        // destroyed units compares exact sums of gold.
        ScoreCounter::shared().setMoney(ScoreCounter::kBattleGold, 0, false);
    }
    // Level 1 with the given routes and one creep due after a long wait, so the battle runs
    // without waves ending it.
    void loadRoutes(const std::string& routes) {
        std::string wave = R"(<wave defaultname="walker" defaulthealthrate="1" delay="1000"><c/></wave>)";
        write("ini/maps/map1.xml", "<level healths=\"20\"><routes>" + routes + "</routes><waves>" + wave +
                                       "</waves><waves_hard>" + wave + "</waves_hard></level>");
        // Loading comes last because it reads the map file written just above. The same wave
        // stands in both wave lists of that file.
        load(1, kGameModeNormal, HeadlessLayer::WaveCall::kManual);
    }
    void loadStraightRoute() {
        loadRoutes(R"(<r name="0"><main><p x="0" y="0"/><p x="1000" y="0"/></main></r>)");
    }
    // Parameters go in as text, one by one in the order listed, as they would from markup. The
    // type must be a registered name, since the result is used at once.
    IntrusivePtr<EventBase> event(const char* type, Params params) {
        IntrusivePtr<EventBase> made = Factory::shared().build<EventBase>(type);
        for (const auto& [name, value] : params) made->setParam(name, value);
        return made;
    }
    // The unit is read from guard.xml whatever name is passed; the name only relabels it, for
    // events that pick units by name. Name and position are set before the board receives the
    // unit.
    IntrusivePtr<Unit> tower(eng::Vec2 position, const std::string& name = "guard") {
        IntrusivePtr<Unit> unit = Unit::create(board.get(), "ini/units", "guard.xml");
        unit->setName(name);
        unit->setPosition(position);
        board->addUnit(unit);
        return unit;
    }
    // The creep gets the straight route's two points as its lane, but the position is separate and
    // may lie off that lane.
    IntrusivePtr<Unit> walker(eng::Vec2 position) {
        return board->createCreep("walker", std::vector<eng::Vec2>{{0, 0}, {1000, 0}}, position);
    }
    // Calls the creating step directly instead of execute, because it hands back the new units for
    // inspection. The cast holds only for the type name used here.
    std::vector<IntrusivePtr<Unit>> createUnits(Unit* owner, Params params) {
        IntrusivePtr<EventBase> made = event("createunit", params);
        return static_cast<EventCreateUnit*>(made.get())->createUnits(owner);
    }
    int gold() { return ScoreCounter::shared().getMoney(ScoreCounter::kBattleGold); }
};

// The result lies between -180 and 180, so angles that pass the half turn come out negative.
float degrees(eng::Vec2 v) {
    return std::atan2(v.y, v.x) * 180 / float(M_PI);
}

TEST_F(BoardEventsTest, CreateUnitSpreadsTheNamesEvenlyOnTheCircleAroundTheOwner) {
    loadStraightRoute();
    IntrusivePtr<Unit> owner = tower({500, 20});
    std::vector<IntrusivePtr<Unit>> made =
        createUnits(owner.get(), {{"units", "walker,walker,walker"}, {"radius", "40"}});
    ASSERT_EQ(made.size(), 3u);
    std::vector<float> angles;
    for (const IntrusivePtr<Unit>& unit : made) {
        EXPECT_NEAR(unit->getPosition().distance(owner->getPosition()), 40, 0.01f);
        angles.push_back(degrees(unit->getPosition() - owner->getPosition()));
    }
    // Sorting makes the check independent of where the circle starts and in which order units are
    // placed. Three units starting at 0 would read 0, 120 and -120, sorted to -120, 0 and 120,
    // with both gaps 360 / 3 = 120.
    std::sort(angles.begin(), angles.end());
    EXPECT_NEAR(angles[1] - angles[0], 120, 0.1f);
    EXPECT_NEAR(angles[2] - angles[1], 120, 0.1f);

    // With no radius given, the units are made on the owner's own position.
    for (const IntrusivePtr<Unit>& unit : createUnits(owner.get(), {{"units", "walker,walker,walker"}}))
        EXPECT_NEAR(unit->getPosition().distance(owner->getPosition()), 0, 0.01f);
    // Without names nothing is made (and nothing divides by their number).
    size_t before = creeps();
    EXPECT_TRUE(createUnits(owner.get(), {{"radius", "40"}}).empty());
    // The full run is tried as well as the direct call; the count taken before shows that neither
    // adds a creep.
    event("createunit", {{"radius", "40"}})->execute(owner.get());
    EXPECT_EQ(creeps(), before);
}

TEST_F(BoardEventsTest, ACreepOwnerPassesItsCostRateRouteLaneAndSegmentOn) {
    loadRoutes(R"(<r name="0"><main><p x="0" y="0"/><p x="500" y="0"/><p x="1000" y="0"/></main>
        <left><p x="0" y="10"/><p x="500" y="10"/><p x="1000" y="10"/></left></r>)");
    IntrusivePtr<Unit> owner = board->createCreep("walker", kRouteSubTypeLeft, 0);
    ASSERT_TRUE(owner);
    owner->setCost(7);
    owner->setRate(2);
    // Segments count from 1: with three points, segment 1 runs from x 0 to 500 and segment 2 from
    // 500 to 1000. The owner is put on the last one so that a new unit starting at the beginning
    // would be noticed.
    owner->getMover().setRouteCurrentSegment(2, true);
    std::vector<IntrusivePtr<Unit>> made = createUnits(owner.get(), {{"units", "walker"}});
    ASSERT_EQ(made.size(), 1u);
    EXPECT_EQ(made[0]->getCost(), 7u);
    EXPECT_EQ(made[0]->getRate(), 2);
    EXPECT_EQ(made[0]->getRouteIndex(), owner->getRouteIndex());
    EXPECT_EQ(made[0]->getRouteSubType(), kRouteSubTypeLeft);
    EXPECT_EQ(made[0]->getMover().getRouteCurrentSegment(), 2u);
    // The lanes differ only in y, 0 for main and 10 for left, so equal points also prove the lane.
    EXPECT_EQ(made[0]->getMover().getRoute(), owner->getMover().getRoute());
}

TEST_F(BoardEventsTest, ATowerOwnersCreepStartsOnTheNearestSegmentOfARouteOfItsLayer) {
    loadRoutes(R"(<r name="0"><main><p x="0" y="0"/><p x="1000" y="0"/><p x="1000" y="1000"/></main></r>)");
    // The tower is 40 from the second leg, at x 1000, but about 502 from the nearest point of the
    // first, the corner at (1000, 0). The creep therefore starts on segment 2.
    IntrusivePtr<Unit> owner = tower({1040, 500});
    std::vector<IntrusivePtr<Unit>> made =
        createUnits(owner.get(), {{"units", "walker"}, {"unitlayer", "earth"}});
    ASSERT_EQ(made.size(), 1u);
    EXPECT_EQ(made[0]->getMover().getRouteCurrentSegment(), 2u);
}

TEST_F(BoardEventsTest, ACreepWithNoRouteOfItsLayerIsSkipped) {
    loadRoutes(R"(<r name="0" type="sky"><main><p x="0" y="0"/><p x="1000" y="0"/></main></r>)");
    IntrusivePtr<Unit> owner = tower({500, 20});
    EXPECT_TRUE(createUnits(owner.get(), {{"units", "walker"}, {"unitlayer", "earth"}}).empty());
    // The same owner and unit name succeed once the layer asked for matches the route, so the
    // empty result above comes from the layer alone.
    EXPECT_EQ(createUnits(owner.get(), {{"units", "walker"}, {"unitlayer", "sky"}}).size(), 1u);
}

TEST_F(BoardEventsTest, ReverseRouteFromTheFarEndOrWhereTheUnitWasMade) {
    loadStraightRoute();
    IntrusivePtr<Unit> owner = tower({100, 30});
    // The tower stands near the route's start, yet with the full route asked for the unit begins
    // at the far end, (1000, 0), and walks to (0, 0).
    event("createunit_reverseroute", {{"units", "walker"}, {"runfullroute", "true"}})->execute(owner.get());
    ASSERT_EQ(creeps(), 1u);
    IntrusivePtr<Unit> back = board->getParty(GameBoard::kPartyCreeps).back();
    EXPECT_EQ(back->getPosition(), eng::Vec2(1000, 0));
    ASSERT_FALSE(back->getMover().getRoute().empty());
    EXPECT_EQ(back->getMover().getRoute().back(), eng::Vec2(0, 0));

    // No route within 200: the unit stays where it was made, on the lane it was given.
    IntrusivePtr<Unit> far = tower({100, 600});
    event("createunit_reverseroute", {{"units", "walker"}})->execute(far.get());
    ASSERT_EQ(creeps(), 2u);
    IntrusivePtr<Unit> stayed = board->getParty(GameBoard::kPartyCreeps).back();
    EXPECT_EQ(stayed->getPosition(), eng::Vec2(100, 600));
    EXPECT_FALSE(stayed->getMover().getRoute().empty());
}

TEST_F(BoardEventsTest, AreaDamageHitsAsTheGivenTypeAndRestoresTheUnit) {
    loadStraightRoute();
    IntrusivePtr<Unit> owner = tower({500, 0});
    // A sector is set on the owner so that the loop can check it is still 45 after each event.
    owner->setDamageBySectorAngle(45);
    IntrusivePtr<Unit> near = walker({520, 0});
    IntrusivePtr<Unit> far = walker({900, 0});
    struct Case {
        const char* damage;
        float health;
    };
    // A damage of 3 leaves 10 - 3 = 7. With -1 the owner's own damage of 100 applies, and 10 - 100
    // = -90 shows that health is not held at 0.
    for (Case c : {Case{"3", 7}, Case{"-1", -90}}) {
        near->setCurrentHealth(10);
        far->setCurrentHealth(10);
        event("areadamage", {{"radius", "100"}, {"damage", c.damage}, {"asunittype", "hero"}})
            ->execute(owner.get());
        EXPECT_FLOAT_EQ(near->getCurrentHealth(), c.health) << c.damage;
        EXPECT_EQ(far->getCurrentHealth(), 10) << c.damage;
        // The event ran with its own radius, damage and unit type; from here on the owner must
        // show its former values, or its later shots would use the event's.
        EXPECT_EQ(owner->getRadius(), 300);
        EXPECT_EQ(owner->getDamageBySectorAngle(), 45);
        EXPECT_EQ(owner->getType(), kUnitTypeTower);
        EXPECT_EQ(owner->getEffect().damage, 100);
    }
}

TEST_F(BoardEventsTest, DestroyTargetKillsTheFirstCountNamedUnitsInPartyOrder) {
    loadStraightRoute();
    IntrusivePtr<Unit> owner = tower({500, 0});
    std::vector<IntrusivePtr<Unit>> walkers;
    for (int i = 0; i < 5; ++i) {
        // The walkers stand at x 480 to 520 in steps of 10, all within 20 of the owner. The third
        // is exactly on it, so a choice by distance would take that one first, not the first two
        // made.
        walkers.push_back(walker({480.f + 10 * i, 0}));
        walkers.back()->setCost(4);
    }
    tower({510, 0}, "other");
    event("destroytarget", {{"allowunits", "walker,nobody"}, {"radius", "100"}})->execute(owner.get());
    for (const IntrusivePtr<Unit>& unit : walkers) EXPECT_GT(unit->getCurrentHealth(), 0);

    event("destroytarget", {{"allowunits", "walker"}, {"radius", "100"}, {"count", "2"}, {"gears", "15"}})
        ->execute(owner.get());
    // The gears are paid at once for each destroyed unit: 2 x 15 = 30.
    EXPECT_EQ(gold(), 30);
    for (int i = 0; i < 5; ++i) EXPECT_EQ(walkers[size_t(i)]->getCurrentHealth() <= 0, i < 2) << i;
    frames(1);
    // The units' own cost follows in the board's next frame: 30 + 2 x 4 = 38. They still do not
    // count as kills.
    EXPECT_EQ(gold(), 38);
    EXPECT_EQ(board->getFinishParams().kills, 0);
}

TEST_F(BoardEventsTest, RateTowersChangesTheReadyFireDelayOfTheOtherTowersInRange) {
    loadStraightRoute();
    struct Case {
        const char* inverted;
        float delay;
    };
    // The plain rate multiplies the delay, 0.8 x 0.5 = 0.4, and the inverted one divides it, 0.8 /
    // 0.5 = 1.6.
    for (Case c : {Case{"false", 0.4f}, Case{"true", 1.6f}}) {
        IntrusivePtr<Unit> owner = tower({500, 500});
        IntrusivePtr<Unit> inRange = tower({550, 500});
        IntrusivePtr<Unit> outOfRange = tower({900, 500});
        // The creep is only 20 away, well inside the radius of 100, so its unchanged delay shows
        // that the event picks towers only.
        IntrusivePtr<Unit> creep = walker({520, 500});
        for (Unit* unit : {owner.get(), inRange.get(), outOfRange.get(), creep.get()})
            unit->setReadyFireDelay(0.8f);
        event("ratetowers",
              {{"property", "rate"}, {"rate", "0.5"}, {"radius", "100"}, {"inverted", c.inverted}})
            ->execute(owner.get());
        EXPECT_FLOAT_EQ(inRange->getReadyFireDelay(), c.delay) << c.inverted;
        EXPECT_FLOAT_EQ(owner->getReadyFireDelay(), 0.8f);
        EXPECT_FLOAT_EQ(outOfRange->getReadyFireDelay(), 0.8f);
        EXPECT_FLOAT_EQ(creep->getReadyFireDelay(), 0.8f);
        // The board keeps these units after the pass ends, so they are moved far off and the next
        // event finds only its own units in range.
        for (Unit* unit : {owner.get(), inRange.get(), outOfRange.get(), creep.get()})
            unit->setPosition(5000, 5000);
    }
    // Divided by a rate of 0 the delay would be endless: the tower keeps its own.
    IntrusivePtr<Unit> owner = tower({500, 900});
    IntrusivePtr<Unit> other = tower({550, 900});
    other->setReadyFireDelay(0.8f);
    event("ratetowers", {{"property", "rate"}, {"rate", "0"}, {"radius", "100"}, {"inverted", "true"}})
        ->execute(owner.get());
    EXPECT_FLOAT_EQ(other->getReadyFireDelay(), 0.8f);
}

// Records each requested move as text instead of carrying it out, with the coordinates cut to
// whole numbers, as in "ranger 30,40".
class HeroBoard : public GameBoard {
public:
    void moveHero(Unit* hero, const eng::Vec2& point) override {
        moves.push_back(hero->getName() + " " + std::to_string(int(point.x)) + "," +
                        std::to_string(int(point.y)));
    }
    std::vector<std::string> moves;
};

TEST_F(BoardEventsTest, EffectsReachTheLayerAndHeroMovesReachTheUnitsOwnBoard) {
    loadStraightRoute();
    IntrusivePtr<Unit> owner = tower({500, 0});
    event("createeffect", {{"description", "flash"}})->execute(owner.get());
    EXPECT_EQ(layer->notes().back(), "createEffect flash");

    // This board is separate from the fixture's. The runner is tied to it, so a recorded move
    // proves that the event goes through the unit's own board.
    IntrusivePtr<HeroBoard> heroes = eng::make<HeroBoard>();
    for (const char* name : {"scout", "ranger"}) {
        IntrusivePtr<Unit> hero = makePlainUnit();
        hero->setName(name);
        heroes->addHero(hero);
    }
    IntrusivePtr<Unit> runner = makePlainUnit();
    runner->setGameBoard(heroes.get());
    // The hero named is the second one added, so the name decides and not the order.
    event("heromove", {{"hero", "ranger"}, {"to", "30x40"}})->execute(runner.get());
    event("heromove", {{"target", "nobody"}, {"to", "1x1"}})->execute(runner.get());
    event("heromove", {{"hero", "ranger"}})->execute(nullptr);
    // One entry for three events: a target nobody bears and a null unit must both pass without a
    // move.
    EXPECT_EQ(heroes->moves, std::vector<std::string>{"ranger 30,40"});
}

}  // namespace
