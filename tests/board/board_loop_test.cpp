// The board's frame: kills, deaths, revival and arrival; the target refresh and its
// slowing under load; the end of the game, its stars and what it writes and reports.
#include <gtest/gtest.h>

#include <memory>
#include <utility>

#include "engine/clock.h"
#include "markup/user_data.h"
#include "tests/board/board_fixture.h"

namespace {

// Records what the board pays and scores, and lets a frame cost clock time.
class RecordingBoard : public GameBoard {
public:
    // The parameter hides the field of the same name, so the field needs this->. The base method
    // is not called: gold holds exactly the sums the board tried to pay, starting from 0.
    void addLevelScore(int gold) override { this->gold += gold; }
    // A flat 100 for whatever unit is asked about. A score of 100 therefore means one unit scored,
    // and a tower scored by mistake would show as 200.
    int getScoreForUnit(const IntrusivePtr<Unit>& unit) override { return 100; }
    // Kept as a list rather than a last value, so that a second write of the same score would
    // still be noticed.
    void writeGameScore(int score) override { written.push_back(score); }
    // Runs the real dispatch first and then moves the manual clock, so the time passes inside the
    // board's update, where the board can measure it. Without a clock nothing is added.
    void dispatchDeathUnits() override {
        GameBoard::dispatchDeathUnits();
        if (clock) clock->advance(frameCost);
    }

    int gold = 0;
    std::vector<int> written;
    // Borrowed: the clock is owned by the engine once it is passed to eng::setClock, and the
    // pointer is good only until that clock is replaced.
    eng::ManualClock* clock = nullptr;
    // Seconds of clock time added per update; it is independent of the dt given to update().
    double frameCost = 0;
};

// One earth route from (100, 100) to (600, 100): a creep at 100 per second walks it in 5 s.
// The parameters are the same in every mode.
std::string level(const std::string& params, const std::string& waves) {
    // The waves text is pasted in after the routes. An empty string gives a level without waves,
    // in which a test places its units by hand.
    return "<level><normal " + params + "/><hard " + params + "/><survival " + params + R"(/>
        <routes><r name="0"><main><p x="100" y="100"/><p x="600" y="100"/></main></r></routes>)" +
           waves + "</level>";
}

// With a single creep, its death can end the game as soon as the wave is done.
const char* kOneCreep = R"(<waves><wave defaultname="walker" defaulthealthrate="1"><c/></wave></waves>)";
// Used where the game must go on after the first creep is gone: the second wave is still to come,
// so the board can't declare the end.
const char* kTwoWaves =
    R"(<waves defaultdelayonewave="1"><wave defaultname="walker" defaulthealthrate="1"><c/></wave><wave defaultname="walker" defaulthealthrate="1"><c/></wave></waves>)";

// One creep in every mode's waves section.
std::string allModes() {
    std::string wave = R"(<wave defaultname="walker" defaulthealthrate="1"><c/></wave>)";
    return "<waves>" + wave + "</waves><waves_hard>" + wave + "</waves_hard><waves_survival>" + wave +
           "</waves_survival>";
}

// Runs levels on a RecordingBoard. play() writes the level and builds the board and layer, the
// helpers bring creeps and towers to the wanted state in frames of 0.1 s, and the tests compare
// the recorded payments, reports and finish calls.
class BoardLoopTest : public BoardTest {
protected:
    void SetUp() override {
        BoardTest::SetUp();
        // The numbers matter to the tests: one arrival costs 2 lives, one hit of the guard's 100
        // damage exceeds the 10 health, and a death of 0.3 s takes several frames, so the dying
        // stage can be observed.
        write("ini/units/walker.xml",
              R"(<unit type="unit" unittype="creep" velocity="100" health="10" lifecost="2">
            <mover><params><allowangles value="0,90,180,270"/><thresold value="45"/></params></mover>
            <machine_unit start_state="sleep">
                <transitions>
                    <sleep move="move"/><sleep die="death"/>
                    <move stop="stop"/><move die="death"/>
                    <stop move="move"/><stop die="death"/>
                    <death stop="sleep"/>
                </transitions>
                <params><state_death duration="0.3"/></params>
            </machine_unit></unit>)");
        // Its state machine has transitions for dying and coming back to sleep, but none for
        // shooting. The hits in these tests come from explicit applyDamage calls, so their moment
        // is exact.
        write("ini/units/guard.xml",
              R"(<unit type="unit" unittype="tower" health="5" damage="100" radius="300">
            <machine_unit start_state="sleep">
                <transitions><sleep die="death"/><death stop="sleep"/></transitions>
                <params><state_death duration="0.3"/></params>
            </machine_unit></unit>)");
        // Removing a file that isn't there is no error for std::filesystem::remove. The map size
        // is set in the config instead of coming with an image.
        std::filesystem::remove(root / "images/maps/map1.png");
        Config::shared().set("levelMapSize", "1000x800");
    }
    void TearDown() override {
        // Takes a test's manual clock out of the engine before the base teardown, so the next test
        // does not run on it.
        eng::setClock(nullptr);
        BoardTest::TearDown();
    }

    // Does the steps of the fixture's load() with a RecordingBoard, always on level 1. A second
    // call in one test replaces board and layer, so a reference from the earlier call must not be
    // used after it, while finished keeps growing.
    RecordingBoard& play(const std::string& xml, GameMode mode = kGameModeNormal) {
        write("ini/maps/map1.xml", xml);
        xmlLoader::clearFileCache();
        recording = eng::make<RecordingBoard>();
        board = recording;
        layer = std::make_unique<HeadlessLayer>(board.get(), HeadlessLayer::WaveCall::kNow);
        board->setLayer(layer.get());
        board->loadLevel(1, mode);
        // Collects the calls instead of the last value, so a finish that is announced twice shows
        // as two entries. The tests expect true for a victory and false for a defeat.
        board->finishObservers().add(1, [this](bool stars) { finished.push_back(stars); });
        return *recording;
    }
    // Frames of 0.1 s until a creep is on the board; that creep.
    IntrusivePtr<Unit> firstCreep() {
        // Gives up after 50 frames, 5 s, and then returns null, which callers must check. It stops
        // on the first frame that has a creep, when the wave may not yet be marked as done.
        for (int i = 0; i < 50 && creeps() == 0; ++i) frames(1);
        return creeps() ? board->getParty(GameBoard::kPartyCreeps).front() : nullptr;
    }
    // The first creep, killed and taken through one frame.
    IntrusivePtr<Unit> killFirstCreep() {
        IntrusivePtr<Unit> creep = firstCreep();
        if (!creep) return nullptr;
        // No attacker is involved: the health is simply set to 0, and the following frame has to
        // find the dead creep. One frame is shorter than the 0.3 s death, so the creep comes back
        // still dying.
        creep->setCurrentHealth(0);
        frames(1);
        return creep;
    }
    // The default place is on the route, and its radius of 300 reaches a creep at (300, 100),
    // which is 100 away.
    IntrusivePtr<Unit> guard(eng::Vec2 position = {200, 100}) {
        auto tower = Unit::create(board.get(), "ini/units", "guard.xml");
        tower->setPosition(position);
        board->addUnit(tower);
        return tower;
    }
    // Compares addresses, so it also works for a unit that has already left its party.
    bool dying(const Unit* unit) {
        for (const auto& held : board->getDyingUnits())
            if (held.get() == unit) return true;
        return false;
    }
    // The whole line must match. Achievements are recorded as name, space and amount, so
    // "kill_enemies 2" would not count as "kill_enemies 1".
    int count(const std::vector<std::string>& lines, const std::string& line) {
        return int(std::count(lines.begin(), lines.end(), line));
    }

    // The same object as board, under its own type. This second reference keeps it alive after the
    // base teardown resets board.
    IntrusivePtr<RecordingBoard> recording;
    std::vector<bool> finished;
};

}  // namespace

// A unit that counts its updates and may put a new unit on the board from its own update.
class SpawningUnit : public Unit {
public:
    // Builds the subclass by hand, since the fixture's units come from Unit::create. init must run
    // before the unit is used: it ties the unit to the board and loads the guard's file.
    static IntrusivePtr<SpawningUnit> make(GameBoard* board) {
        IntrusivePtr<SpawningUnit> unit = IntrusivePtr<SpawningUnit>::adopt(new SpawningUnit());
        unit->init(board, "ini/units", "guard.xml");
        return unit;
    }
    void update(float dt) override {
        ++updates;
        Unit::update(dt);
        // This runs while the board is walking its units, which is the case under test.
        // std::exchange empties spawn as it hands the unit over, so later updates don't add it
        // again.
        if (spawn) static_cast<GameBoard*>(gameBoard_)->addUnit(std::exchange(spawn, nullptr));
    }
    int updates = 0;
    IntrusivePtr<Unit> spawn;
};

// The child must not be updated in the frame that made it, but must be in the party when that
// frame is over. The unit behind the spawner shows that the walk continued undisturbed: it has
// exactly one update after the first frame.
TEST_F(BoardLoopTest, AUnitMadeDuringTheWalkJoinsItsPartyAtTheEndAndWaitsForTheNextFrame) {
    RecordingBoard& b = play(level(R"(healths="20")", ""));
    auto spawner = SpawningUnit::make(board.get());
    auto other = SpawningUnit::make(board.get());
    auto child = SpawningUnit::make(board.get());
    spawner->spawn = child;
    b.addUnit(spawner);
    b.addUnit(other);
    b.update(0.1f);
    const auto& party = b.getParty(GameBoard::kPartyDefenders);
    ASSERT_EQ(party.size(), 3u);
    EXPECT_EQ(party[2], child);
    EXPECT_EQ(child->updates, 0);
    EXPECT_EQ(other->updates, 1);
    b.update(0.1f);
    EXPECT_EQ(child->updates, 1);
}

// Thresholds are tested in order and a health equal to one meets it. With 30, 10, 20 and health 25
// the first fails, the second sets 2 and the third sets 3; with health 15 the third fails as well
// and 2 remains. Health of 0 or less gives 0 before thresholds matter.
TEST(BoardStars, TheLastSatisfiedThresholdWinsAndADefeatEarnsNone) {
    struct Case {
        int t1, t2, t3, health, stars;
    } cases[] = {
        {10, 20, 30, 20, 2}, {10, 20, 30, 30, 3}, {10, 20, 30, 9, 0},
        {10, 20, 30, 10, 1}, {30, 10, 20, 25, 3},  // not ascending: the third test overwrites the second
        {30, 10, 20, 15, 2},                       //
        {0, 0, 0, 1, 3},                           // the smallest victory
        {0, 0, 0, 0, 0},                           // a defeat, though every threshold is met
        {0, 0, 0, -4, 0},                          //
    };
    for (const Case& c : cases) {
        int thresholds[3] = {c.t1, c.t2, c.t3};
        EXPECT_EQ(GameBoard::computeStars(c.health, thresholds), c.stars)
            << c.t1 << "," << c.t2 << "," << c.t3 << " health " << c.health;
    }
}

TEST_F(BoardLoopTest, TheGameEndsOnTheFrameTheLastCreepDiesAndScoresItOnce) {
    RecordingBoard& b = play(level(R"(healths="20" star1="10" star2="15" star3="20")", kOneCreep));
    IntrusivePtr<Unit> creep = firstCreep();
    ASSERT_TRUE(creep);
    // The creep appears before the wave counts as done, and killing it too early would not end the
    // game. The wait of at most 2 s is shorter than the 5 s walk, so the creep is still on the
    // route.
    for (int i = 0; i < 20 && !b.isAllWavesDone(); ++i) frames(1);
    ASSERT_TRUE(b.isAllWavesDone());
    creep->setCost(7);
    EXPECT_FALSE(b.isGameFinished());
    creep->setCurrentHealth(0);
    frames(1);
    EXPECT_TRUE(b.isGameFinished());
    EXPECT_TRUE(dying(creep.get()));
    // Normally a creep scores when its death ends. The finish adds those still dying, so this
    // one's 100 is already in the result.
    EXPECT_EQ(b.getFinishParams().score, 100);  // still dying, counted now
    EXPECT_EQ(b.getFinishParams().stars, 3);
    EXPECT_EQ(b.getFinishParams().health, 20);
    EXPECT_EQ(finished, std::vector<bool>{true});
    // One second is well past the 0.3 s death. The end of that death must not add the score again,
    // write it a second time or repeat the finish.
    frames(10);  // its death ends
    EXPECT_FALSE(dying(creep.get()));
    EXPECT_EQ(creep->getParent(), nullptr);
    EXPECT_EQ(b.getFinishParams().score, 100);
    EXPECT_EQ(b.written, std::vector<int>{100});
    EXPECT_EQ(b.gold, 7);
    EXPECT_EQ(finished.size(), 1u);
    EXPECT_EQ(count(layer->notes(), "onFinishGame"), 1);
}

// An empty field is not the end while a wave is outstanding: the wave check says yes, the game
// check says no.
TEST_F(BoardLoopTest, NoEndBetweenWavesAndTheWaveSignalRepeatsWithoutCreeps) {
    RecordingBoard& b = play(level(R"(healths="20")", kTwoWaves));
    IntrusivePtr<Unit> creep = killFirstCreep();
    ASSERT_TRUE(creep);
    ASSERT_FALSE(b.isAllWavesDone());
    EXPECT_FALSE(b.isGameFinished());
    EXPECT_TRUE(b.checkWaveFinished());
    // Asked twice on purpose: the answer describes the current state and is not used up by the
    // first call.
    EXPECT_TRUE(b.checkWaveFinished());
    EXPECT_FALSE(b.checkGameFinished());
    IntrusivePtr<Unit> second;
    for (int i = 0; i < 100 && !second; ++i) {
        frames(1);
        // Picks the second creep by address, so the first one can't be mistaken for it whether or
        // not it is still listed.
        for (const auto& unit : b.getParty(GameBoard::kPartyCreeps))
            if (unit != creep) second = unit;
    }
    ASSERT_TRUE(second);
    EXPECT_FALSE(b.checkWaveFinished());
    second->setCurrentHealth(0);
    frames(1);
    EXPECT_TRUE(b.isGameFinished());
    EXPECT_EQ(finished, std::vector<bool>{true});
}

// With 2 lives and a cost of 2, the first arrival brings the lives to 0. The second wave's creep
// started later and is still on its way, which shows that the end did not wait for the waves.
TEST_F(BoardLoopTest, ACreepThatArrivesCostsItsLivesAndALossEndsTheGameAtOnce) {
    RecordingBoard& b = play(level(R"(healths="2" star1="0" star2="0" star3="0")", kTwoWaves));
    IntrusivePtr<Unit> creep = firstCreep();
    ASSERT_TRUE(creep);
    creep->setCost(7);
    // The walk takes 50 frames; the limit of 80 leaves room for the wave to start.
    for (int i = 0; i < 80 && !b.isGameFinished(); ++i) frames(1);
    ASSERT_TRUE(b.isGameFinished());
    EXPECT_EQ(creeps(), 1u);  // health ended it: the second creep still walks
    EXPECT_EQ(b.getHealth(), 0);
    EXPECT_NE(b.getParty(GameBoard::kPartyCreeps).front(), creep);
    EXPECT_FALSE(dying(creep.get()));
    EXPECT_EQ(creep->getParent(), nullptr);
    // The creep had a cost of 7, but arriving is not a kill: it is removed without a dying stage
    // and pays nothing.
    EXPECT_EQ(b.gold, 0);
    EXPECT_EQ(b.getFinishParams().stars, 0);  // thresholds of 0 would give 3
    EXPECT_EQ(count(reports.achievements, "skip_enemies 1"), 1);
    EXPECT_EQ(count(reports.achievements, "level_failed 1"), 1);
    EXPECT_EQ(count(reports.achievements, "kill_enemies 1"), 0);
    EXPECT_EQ(finished, std::vector<bool>{false});
    EXPECT_EQ(UserData::shared().level_getScoresByIndex(1), 0);
}

// Creeps of 2 lives each arrive together with 3 lives left: the lives stop at 0
// and the game ends there.
TEST_F(BoardLoopTest, CreepsArrivingTogetherTakeTheLivesToZeroAndNoFurther) {
    RecordingBoard& b =
        play(level(R"(healths="3")",
                   R"(<waves><wave defaultname="walker" defaulthealthrate="1"><c/><c/><c/></wave></waves>)"));
    for (int i = 0; i < 80 && !b.isGameFinished(); ++i) frames(1);
    ASSERT_TRUE(b.isGameFinished());
    // The first arrival leaves 3 - 2 = 1 life, and the next would make it -1. The board's health
    // and the finish result both have to stop at 0, and the finish is announced once.
    EXPECT_EQ(b.getHealth(), 0);
    EXPECT_EQ(b.getFinishParams().health, 0);
    EXPECT_EQ(finished, std::vector<bool>{false});
}

// With the waiting switched on, health 0 alone does not stop the battle. The end needs both the
// waves done and the last creep gone, and it is still reported as a defeat without stars.
TEST_F(BoardLoopTest, WaitingAfterALossEndsOnlyWhenTheWavesAreDoneAndIsADefeat) {
    RecordingBoard& b = play(level(R"(healths="20")", kTwoWaves));
    b.setWaitAfterLose(true);
    IntrusivePtr<Unit> creep = firstCreep();
    ASSERT_TRUE(creep);
    b.setHealth(0);
    creep->setCurrentHealth(0);
    frames(1);
    EXPECT_FALSE(b.isGameFinished());
    // The waves being done is only half of the condition, so the next check still expects a
    // running game with one creep walking.
    for (int i = 0; i < 100 && !b.isAllWavesDone(); ++i) frames(1);
    ASSERT_TRUE(b.isAllWavesDone());
    EXPECT_FALSE(b.isGameFinished());  // the second creep walks
    b.getParty(GameBoard::kPartyCreeps).front()->setCurrentHealth(0);
    frames(1);
    EXPECT_TRUE(b.isGameFinished());
    EXPECT_EQ(b.getFinishParams().stars, 0);
    EXPECT_EQ(finished, std::vector<bool>{false});
    // Many frames passed with health at 0, yet the failure is reported a single time.
    EXPECT_EQ(count(reports.achievements, "level_failed 1"), 1);
}

// Follows one kill through its stages: the hit counts the kill, the next frame pays the gold and
// starts the death, and the end of the death scores. Two waves are needed, because a game that
// ended with this creep would count its score early.
TEST_F(BoardLoopTest, OnlyCreepsPayAndScoreAndAKillCountsAtTheHit) {
    RecordingBoard& b = play(level(R"(healths="20")", kTwoWaves));
    IntrusivePtr<Unit> creep = firstCreep();
    ASSERT_TRUE(creep);
    creep->setCost(7);
    IntrusivePtr<Unit> tower = guard();
    tower->setCost(50);
    creep->applyDamage(tower.get());
    EXPECT_EQ(b.getFinishParams().kills, 1);  // at the hit
    EXPECT_EQ(b.gold, 0);                     // paid by the frame's death dispatch
    frames(1);
    EXPECT_EQ(b.gold, 7);
    EXPECT_TRUE(dying(creep.get()));
    EXPECT_EQ(b.getFinishParams().score, 0);  // scored when its death ends
    // Five frames are 0.5 s, enough for the 0.3 s death with a margin for float rounding.
    frames(5);
    EXPECT_FALSE(dying(creep.get()));
    EXPECT_EQ(b.getFinishParams().score, 100);
    EXPECT_EQ(count(reports.achievements, "collect_gold 7"), 1);
    EXPECT_EQ(count(reports.achievements, "kill_enemies 1"), 1);

    // The player's own unit goes through the same stages without paying or scoring.
    tower->setCurrentHealth(0);
    frames(1);
    EXPECT_TRUE(dying(tower.get()));
    frames(5);
    EXPECT_FALSE(dying(tower.get()));
    EXPECT_EQ(tower->getParent(), nullptr);
    EXPECT_EQ(b.gold, 7);
    EXPECT_EQ(b.getFinishParams().score, 100);
    EXPECT_EQ(b.getFinishParams().kills, 1);
    // The two entries are the creep's gold and its kill; the tower's death adds no report although
    // its cost was set to 50.
    EXPECT_EQ(reports.achievements.size(), 2u);
}

TEST_F(BoardLoopTest, ACreepHealedWhileDyingWalksOnAndPaysOnce) {
    RecordingBoard& b = play(level(R"(healths="20")", kTwoWaves));
    IntrusivePtr<Unit> creep = firstCreep();
    ASSERT_TRUE(creep);
    creep->setCost(7);
    // Far from the route: the nearest point, (600, 100), is about 670 away and the radius is 300.
    // The creep can't become its target, and the damage comes from the explicit calls alone.
    IntrusivePtr<Unit> tower = guard({900, 700});
    creep->applyDamage(tower.get());
    frames(1);
    ASSERT_TRUE(dying(creep.get()));
    EXPECT_EQ(creep->current_state_id(), MachineUnit::kStateDeath);
    // The healing must come before the 0.3 s death is over; one frame of 0.1 s has passed. The
    // next frame then returns the creep to its party and to the moving state.
    creep->setCurrentHealth(5);
    frames(1);
    EXPECT_FALSE(dying(creep.get()));
    ASSERT_EQ(creeps(), 1u);
    EXPECT_EQ(board->getParty(GameBoard::kPartyCreeps).front(), creep);
    EXPECT_EQ(creep->current_state_id(), MachineUnit::kStateMove);
    float x = creep->getPositionX();
    frames(2);
    EXPECT_GT(creep->getPositionX(), x);  // walks on

    creep->applyDamage(tower.get());
    // One frame starts the second death and the rest cover its 0.3 s. Gold and kill were already
    // booked at the first death and must stay at 7 and 1, while the score arrives now, since the
    // first death never ended.
    frames(6);
    EXPECT_FALSE(dying(creep.get()));
    EXPECT_EQ(b.gold, 7);
    EXPECT_EQ(b.getFinishParams().kills, 1);
    EXPECT_EQ(b.getFinishParams().score, 100);
    EXPECT_EQ(count(reports.achievements, "kill_enemies 1"), 1);
}

TEST_F(BoardLoopTest, TargetsAreRefreshedEveryTenthOfASecondWithTheRestCarriedOver) {
    RecordingBoard& b = play(level(R"(healths="20")", ""));
    auto creep = Unit::create(board.get(), "ini/units", "walker.xml");
    creep->setPosition({300, 100});
    board->addUnit(creep);
    IntrusivePtr<Unit> tower = guard();
    // Frames of 0.03 s: refreshes after 0.12 s (0.02 left), then after 0.09 s more.
    std::vector<int> refreshedOn;
    for (int frame = 1; frame <= 8; ++frame) {
        float before = b.getTargetRefreshTimer();
        b.update(0.03f);
        // The timer grows by 0.03 in a frame without a refresh, so a smaller value than before
        // marks a frame with one.
        if (b.getTargetRefreshTimer() < before) refreshedOn.push_back(frame);
        if (frame == 3) {
            EXPECT_TRUE(tower->targets().empty());
        }
        if (frame == 4) {
            ASSERT_EQ(tower->targets().size(), 1u);
            EXPECT_EQ(tower->targets().front(), creep);
            EXPECT_NEAR(b.getTargetRefreshTimer(), 0.02f, 1e-5);
        }
    }
    EXPECT_EQ(refreshedOn, (std::vector<int>{4, 7}));
    // A long frame refreshes once and carries the rest, however long it was.
    b.update(0.35f);
    // Frame 7 leaves 0.11 - 0.1 = 0.01 and frame 8 makes it 0.04. The long frame brings 0.39, from
    // which a single interval is taken, leaving 0.29.
    EXPECT_NEAR(b.getTargetRefreshTimer(), 0.04f + 0.35f - 0.1f, 1e-5);
}

// The rows run in order on one board, and each starts from the interval the last one left. An
// update above 1/30 s asks for twice its cost, and the larger of that and the present interval
// wins, up to 1: a cost of 0.06 gives 0.12, 0.3 gives 0.6, and 0.7 would give 1.4 but is held at
// 1.
TEST_F(BoardLoopTest, SlowFramesOnlyEverLengthenTheRefreshIntervalUpToOneSecond) {
    auto owned = std::make_unique<eng::ManualClock>();
    // The plain pointer is taken before ownership moves to the engine; the test needs it to let
    // RecordingBoard advance the time.
    eng::ManualClock* clock = owned.get();
    eng::setClock(std::move(owned));
    RecordingBoard& b = play(level(R"(healths="20")", ""));
    b.clock = clock;
    struct Case {
        double cost;     // clock time one board update takes
        float interval;  // the refresh interval after it
    } cases[] = {
        {0, 0.1f},       // headless frames cost no time
        {0.02, 0.1f},    //
        {0.0335, 0.1f},  // 33 whole milliseconds: not above 1/30 s
        {0.034, 0.1f},   // slow, but twice it is below the interval
        {0.06, 0.12f},   //
        {0.01, 0.12f},   // a fast frame does not shorten it
        {0.3, 0.6f},     //
        {0.7, 1.0f},     // capped
        {0.02, 1.0f},    //
    };
    for (const Case& c : cases) {
        b.frameCost = c.cost;
        // The dt stays the same for all rows, so a change of the interval can come only from the
        // measured clock time.
        b.update(0.016f);
        EXPECT_NEAR(b.getTargetRefreshInterval(), c.interval, 1e-5) << c.cost;
    }
}

TEST_F(BoardLoopTest, ATimedUnitLeavesWhenItsLifetimeEnds) {
    RecordingBoard& b = play(level(R"(healths="20")", ""));
    auto unit = Unit::create(board.get(), "ini/units", "guard.xml");
    // Two frames make 0.2 s, below the lifetime of 0.25; the third makes 0.3 and removes the unit.
    b.addActiveSkillUnit(unit, 0.25f);
    frames(2);
    EXPECT_EQ(b.getParty(GameBoard::kPartyDefenders).size(), 1u);
    frames(1);
    EXPECT_TRUE(b.getParty(GameBoard::kPartyDefenders).empty());
    EXPECT_EQ(b.getActiveSkillUnitCount(), 0u);
    EXPECT_EQ(unit->getParent(), nullptr);
    // Leaving by timeout is not an arrival, so no lives are taken.
    EXPECT_EQ(b.getHealth(), 20);
}

TEST_F(BoardLoopTest, ClearDropsTheLayerAndEveryUnitList) {
    RecordingBoard& b = play(level(R"(healths="20")", kTwoWaves));
    IntrusivePtr<Unit> creep = killFirstCreep();
    ASSERT_TRUE(creep);
    ASSERT_EQ(b.getDyingUnits().size(), 1u);
    b.addActiveSkillUnit(Unit::create(board.get(), "ini/units", "guard.xml"), 10);
    // While the units are locked, an added unit waits instead of joining its party. clear() has to
    // forget this waiting unit too, or unlockUnits() would put it on the cleared board.
    b.lockUnits();
    b.addUnit(Unit::create(board.get(), "ini/units", "guard.xml"));
    b.clear();
    b.unlockUnits();
    EXPECT_EQ(b.getGameLayer(), nullptr);
    EXPECT_TRUE(b.getDyingUnits().empty());
    EXPECT_TRUE(b.getPresetUnits().empty());
    EXPECT_EQ(b.getActiveSkillUnitCount(), 0u);
    EXPECT_TRUE(b.getParty(GameBoard::kPartyDefenders).empty());  // nothing was pending
    b.update(0.1f);                                               // nothing dangles
}

// Hard and survival share the hard achievements, but survival's events carry the mode "normal",
// and hard leaves the level's saved stars at 0. Two rounds with the same player data separate what
// is reported per victory from what is reported once.
TEST_F(BoardLoopTest, AVictoryIsWrittenByModeAndItsOncePerLevelRecordsCountOnce) {
    struct Case {
        GameMode mode;
        bool completes;
        const char* won;
        const char* three;
    } cases[] = {
        {kGameModeNormal, true, "level_successfull 1", "level_star3normal 1"},
        {kGameModeHard, false, "level_successfull_hard 1", "level_star3hard 1"},
        {kGameModeSurvival, true, "level_successfull_hard 1", "level_star3hard 1"},
    };
    for (const Case& c : cases) {
        // Cleared per mode and not per round: the data saved by round 0 is what keeps round 1 from
        // repeating the once-only records.
        UserData::shared().clear();
        for (int round = 0; round < 2; ++round) {
            reports.achievements.clear();
            reports.events.clear();
            RecordingBoard& b =
                play(level(R"(healths="20" star1="1" star2="2" star3="3")", allModes()), c.mode);
            IntrusivePtr<Unit> creep = firstCreep();
            ASSERT_TRUE(creep) << c.mode;
            for (int i = 0; i < 20 && !b.isAllWavesDone(); ++i) frames(1);
            creep->setCurrentHealth(0);
            b.update(0.1f);
            ASSERT_TRUE(b.isGameFinished()) << c.mode;
            EXPECT_EQ(UserData::shared().level_getScoresByIndex(1), c.completes ? 3 : 0) << c.mode;
            int once = round == 0 ? 1 : 0;
            EXPECT_EQ(count(reports.achievements, c.won), once) << c.mode << " round " << round;
            EXPECT_EQ(count(reports.achievements, c.three), once) << c.mode;
            EXPECT_EQ(count(reports.achievements, "level_3star 1"), once) << c.mode;
            std::string mode = c.mode == kGameModeHard ? "hard" : "normal";
            // The number after the event name is the sinks value as RecordingReports writes it.
            // Level_Complete is expected in both rounds, LevelFirstFinish in the first alone.
            EXPECT_EQ(count(reports.events, "Level_Complete 15 level=1 mode=" + mode), 1) << c.mode;
            EXPECT_EQ(count(reports.events, "LevelFirstFinish 1 level=1 mode=" + mode), once) << c.mode;
        }
    }
}
