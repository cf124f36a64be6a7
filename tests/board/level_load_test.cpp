/*
 * Loads small level files into a real board and checks what comes out: start values, routes, tower
 * places, waiting units, events and skill balance. Most tests write or reuse a map file, call the
 * fixture's load, then read the board, its layer, the log or the recorded reports. Level 0 is the
 * shared sample map, and other levels are written by the test that needs them. Configuration and
 * factory entries have to be in place before the load, because the load is what consults them.
 */
#include <gtest/gtest.h>

#include "board/skill_params.h"
#include "tests/board/board_fixture.h"

namespace {

// Replaces hero creation with a counter, so a test sees whether loading asked for heroes without
// needing hero files or base points.
class CountingHeroesBoard : public GameBoard {
public:
    void createHeroes() override { ++heroes; }
    int heroes = 0;
};

// One map is loaded in each mode to show which section supplies the numbers and what a missing
// section or file falls back to.
TEST_F(BoardTest, SectionsAndStartValuesFollowTheMode) {
    struct Case {
        GameMode mode;
        int startScore, health;
        size_t waves;
    } cases[] = {
        {kGameModeNormal, 300, 20, 3},    // the dev wave is skipped outside test mode
        {kGameModeHard, 500, 10, 0},      // "waves_hard" is missing
        {kGameModeSurvival, 0, 0, 0},     // no "survival": the root's own attributes
        {kGameModeMultiplayer, 0, 0, 0},  // "online_0.xml" does not exist
    };
    for (const Case& c : cases) {
        GameBoard& b = load(0, c.mode);
        EXPECT_EQ(b.getStartScore(), c.startScore) << c.mode;
        EXPECT_EQ(b.getStartHealth(), c.health) << c.mode;
        // The finish parameters must receive the same starting health as the board, since they
        // hold their own copy of the value.
        EXPECT_EQ(b.getFinishParams().startHealth, c.health) << c.mode;
        EXPECT_EQ(b.getWaveGenerator().getWaves().size(), c.waves) << c.mode;
        // "units_hard" is missing, so every mode falls back to "units"; one unit waits.
        EXPECT_EQ(b.getPresetUnits().size(), c.mode == kGameModeMultiplayer ? 0u : 1u) << c.mode;
    }
    // Of the four loads only the multiplayer one points at an absent file, so the error is
    // expected exactly once.
    EXPECT_EQ(logged("cannot parce file ini/maps/online_0.xml"), 1);
}

// A duel takes its file from online_3.xml but reads the plain section names inside it: normal
// gives the health of 4, and waves is found without a complaint.
TEST_F(BoardTest, TheDuelReadsItsOwnFileWithTheNormalSections) {
    write("ini/maps/online_3.xml",
          R"(<l><normal healths="4"/><waves><wave count="1" defaultname="creep"/></waves></l>)");
    GameBoard& b = load(3, kGameModeMultiplayer);
    EXPECT_EQ(b.getStartHealth(), 4);
    // The file says nothing of endless waves; the duel mode itself turns them on.
    EXPECT_TRUE(b.getWaveGenerator().isInfinityMode());
    // Missing routes and places are logged and the load still completes, so a file with no more
    // than a start section and waves remains usable.
    EXPECT_EQ(logged("routesXml Node not found in ini/maps/online_3.xml"), 1);
    EXPECT_EQ(logged("placesXml Node not found in ini/maps/online_3.xml"), 1);
    EXPECT_EQ(logged("wavesXml Node not found"), 0);
}

TEST_F(BoardTest, RouteNumbersBecomePositionsAndDuplicatesAreLogged) {
    GameBoard& b = load();
    const auto& routes = b.getCreepsRoutes();
    ASSERT_EQ(routes.size(), 3u);
    // Numbers 2, 7, 9 become positions 0, 1, 2, whatever their order in the file.
    EXPECT_EQ(routes[0].main.front(), eng::Vec2(0, 300));
    EXPECT_EQ(routes[1].main.front(), eng::Vec2(0, 100));
    EXPECT_EQ(routes[2].main.front(), eng::Vec2(0, 500));
    // The first route numbered 2 wins.
    EXPECT_EQ(routes[0].type, 1);
    EXPECT_EQ(logged("duplicate routes by index. index[2]"), 1);
    // A side lane the file does not give stays empty and is not filled from the main one, as the
    // two-point left lane of the next route shows by contrast.
    EXPECT_TRUE(routes[0].left.empty());
    EXPECT_TRUE(routes[0].right.empty());
    EXPECT_EQ(routes[1].left.size(), 2u);
    EXPECT_EQ(routes[2].type, 2);
    EXPECT_TRUE(routes[2].onlyForHero);
}

TEST_F(BoardTest, TowerPlacesDecorationsAndMapSizeReachTheLayer) {
    load();
    // The third place lies inside the click ellipse of the second and is not created.
    ASSERT_EQ(layer->getTowerPlaces().size(), 2u);
    EXPECT_EQ(layer->getTowerPlaces()[1]->getName(), "towerplace1");
    EXPECT_EQ(layer->getTowerPlaces()[1]->getLocalZOrder(), -200);
    // The lookup accepts a point near a place and returns that place's position in the list. A
    // point that hits none gives -1, so callers must check before using the result as an index.
    EXPECT_EQ(layer->getTowerPlaceIndex({405, 240}), 1);
    EXPECT_EQ(layer->getTowerPlaceIndex({300, 200}), -1);
    auto trees = layer->getDecorations("tree");
    ASSERT_EQ(trees.size(), 2u);
    EXPECT_EQ(trees[0]->getLocalZOrder(), -60);
    EXPECT_EQ(trees[1]->getLocalZOrder(), 5);
    EXPECT_EQ(board->getGameLayer()->getMapSize(), eng::Size(64, 48));
    EXPECT_EQ(layer->getWaveCooldown(), 12);
    EXPECT_EQ(layer->getExcludedTowers(), (std::vector<std::string>{"tower_fire", "hero"}));
    // The layer starts the game at the end of its loading.
    EXPECT_EQ(layer->notes().front(), "startGame");
    // The start is reported once per load, alongside the layer's own first note.
    EXPECT_EQ(reports.startPlays, 1);
}

TEST_F(BoardTest, WithoutABackgroundTheMapSizeComesFromTheConfiguration) {
    // The size is set before the load, because an empty map without an image leaves the
    // configuration as the source of the map size.
    Config::shared().set("levelMapSize", "1500x900");
    write("ini/maps/map2.xml", "<l/>");
    load(2);
    EXPECT_EQ(layer->getMapSize(), eng::Size(1500, 900));
}

TEST_F(BoardTest, HeroesComeUnlessTheLevelExcludesThem) {
    Config::shared().set("useHero", "yes");
    Config::shared().set("minLevelHero", "1");
    // The two maps differ only in the word "hero" in the exclusion list, so the different results
    // for levels 1 and 2 can come from nothing else.
    write("ini/maps/map1.xml", R"(<l><normal exclude="tower_ice"/></l>)");
    write("ini/maps/map2.xml", R"(<l><normal exclude="tower_ice,hero"/></l>)");
    struct Case {
        int level;
        int heroes;
    } cases[] = {{0, 0} /* below minLevelHero */, {1, 1}, {2, 0} /* "hero" excluded */};
    for (const Case& c : cases) {
        // Each case gets a fresh board and layer, which keeps the counter from adding up across
        // cases. The board is declared first, so it outlives the layer that was given its raw
        // pointer.
        auto b = eng::make<CountingHeroesBoard>();
        HeadlessLayer headless(b.get());
        b->setLayer(&headless);
        b->loadLevel(c.level, kGameModeNormal);
        EXPECT_EQ(b->heroes, c.heroes) << c.level;
    }
}

TEST_F(BoardTest, PresetUnitsArePlacedAfterTheirDelay) {
    GameBoard& b = load();
    // Delay 0 and the creep on route 2 are on the board when loading returns; the unit
    // without a known route keeps the position its definition gives.
    const auto& defenders = b.getParty(GameBoard::kPartyDefenders);
    ASSERT_EQ(defenders.size(), 1u);
    EXPECT_EQ(defenders[0]->getPosition(), eng::Vec2(200, 200));
    EXPECT_EQ(defenders[0]->getGameBoard(), &b);
    const auto& creeps = b.getParty(GameBoard::kPartyCreeps);
    ASSERT_EQ(creeps.size(), 2u);
    // The creep with a known route index takes that route's main lane and is already moving, while
    // the one without a route stays asleep.
    EXPECT_EQ(creeps[0]->getMover().getRoute(), b.getCreepsRoutes()[0].main);
    EXPECT_EQ(creeps[0]->current_state_id(), MachineUnit::kStateMove);
    EXPECT_TRUE(creeps[1]->getMover().getRoute().empty());
    EXPECT_EQ(creeps[1]->current_state_id(), MachineUnit::kStateSleep);

    // Four steps of 0.5 add up to 2 seconds and leave the last unit waiting; the fifth brings the
    // total to 2.5 and places it.
    for (int i = 0; i < 4; ++i) b.createPreloadedUnits(0.5f);
    EXPECT_EQ(b.getPresetUnits().size(), 1u);
    b.createPreloadedUnits(0.5f);
    EXPECT_TRUE(b.getPresetUnits().empty());
    // The name defenders refers to the board's own list, so the late arrival shows up without
    // fetching the party again.
    EXPECT_EQ(defenders.size(), 2u);
}

// A unit that writes down the properties it is offered.
class PropertyRecordingUnit : public Unit {
public:
    static IntrusivePtr<PropertyRecordingUnit> create() {
        return createUnit<PropertyRecordingUnit>(nullptr, "", "");
    }
    // The name is recorded before the base class handles it, so properties the base rejects are
    // noted as well. The using declaration below keeps the base's other overloads visible, which
    // this override would hide.
    bool setProperty(const std::string& name, const std::string& value) override {
        received.push_back(name);
        return Unit::setProperty(name, value);
    }
    using Unit::setProperty;
    // The list is static because the board builds the unit itself and the test never holds the
    // object. It outlives each unit, so a test has to clear it first.
    static inline std::vector<std::string> received;
};

TEST_F(BoardTest, PresetUnitsKeepTheBoardsAttributesAndMustBeUnits) {
    // The type name must be booked before the load, as the factory finds the class by the type
    // string in the definition.
    Factory::shared().book<PropertyRecordingUnit>("recordingunit");
    PropertyRecordingUnit::received.clear();
    write("ini/units/recording.xml", R"(<unit type="recordingunit" health="3"/>)");
    write("ini/maps/map1.xml",
          R"(<l><units><u name="recording" routeindex="0" delay="1" radius="9"/></units></l>)");
    // Order counts here: health comes from the unit's own file and is applied first, radius from
    // the map entry after it, which lets a map entry override the definition.
    load(1);
    // "delay", "routeindex" and "name" are the board's; the unit sees only its own.
    EXPECT_EQ(PropertyRecordingUnit::received, (std::vector<std::string>{"health", "radius"}));
    load();
    EXPECT_EQ(logged("preset unit sprite is not a unit"), 1);
}

TEST_F(BoardTest, LevelEventsWithOneNameRunAsOneListInDocumentOrder) {
    GameBoard& b = load();
    ASSERT_EQ(b.getEvents().count("startwave1"), 1u);
    EXPECT_EQ(b.getEvents().at("startwave1").size(), 2u);  // the unknown event is dropped
    // Running the name executes both surviving entries in file order, giving "a" and then "c". An
    // unknown list name is simply ignored and adds no note.
    b.runEvent("startwave1");
    b.runEvent("nosuchlist");
    EXPECT_EQ(notes(), (std::vector<std::string>{"a", "c"}));
}

TEST_F(BoardTest, ClearReportsTheLeaderboardAndResetsTheBoard) {
    GameBoard& b = load();
    // A score other than zero is set so that the reset back to 0 can be observed.
    b.getFinishParams().score = 7;
    b.clear();
    EXPECT_EQ(reports.leaderboard, (std::vector<std::string>{"0:140"}));
    // After a clear no level is current, which is marked by -1 because 0 is a real level.
    EXPECT_EQ(b.getCurrentLevelIndex(), -1);
    EXPECT_TRUE(b.getCreepsRoutes().empty());
    EXPECT_EQ(b.getFinishParams().score, 0);
    EXPECT_EQ(b.getStarThresholds()[2], 1);
}

TEST_F(BoardTest, LevelStartIsReported) {
    load(0, kGameModeHard);
    ASSERT_FALSE(reports.events.empty());
    EXPECT_EQ(reports.events.front(), "Level_Start 14 level=0 mode=hard");
}

TEST_F(BoardTest, SkillBalanceContinuesASkillNamedTwice) {
    write("ini/skills.xml", R"(<skills><params distance_to_road="40">
        <desant><l count="2" cooldown="10" lifetime="5"/></desant>
        <airbomb><l/></airbomb>
        <desant><l count="3" cooldown="8"/></desant></params></skills>)");
    SkillBalance balance = loadSkillBalance();
    EXPECT_EQ(balance.distanceToRoad, 40);
    // The second desant block appends to the first: counts 2 and 3, cooldowns 10 and 8. A level
    // entry without a count, as in airbomb, is read as 1.
    EXPECT_EQ(balance.skills["desant"].count, (std::vector<unsigned>{2, 3}));
    EXPECT_EQ(balance.skills["desant"].cooldown, (std::vector<float>{10, 8}));
    EXPECT_EQ(balance.skills["airbomb"].count, (std::vector<unsigned>{1}));
    // A new board takes the balance from the file by itself, before a level is loaded.
    auto b = GameBoard::create();
    EXPECT_EQ(b->getDistanceToRoad(), 40);
    EXPECT_EQ(b->getSkillParams().size(), 2u);
    std::filesystem::remove(root / "ini/skills.xml");
    // Parsed files are cached, so deleting the file is not enough: without clearing the cache the
    // old balance would still be returned.
    xmlLoader::clearFileCache();
    EXPECT_TRUE(loadSkillBalance().skills.empty());
}

}  // namespace
