/*
 * Runs the wave generator inside a headless board and checks when creeps appear, what values they
 * carry and what is reported about their waves. A test writes its waves as XML, loads a level,
 * which parses them, and then advances the board by frames of 0.1 s. Exact frame counts matter,
 * because a wave is announced on one frame, started on the next and sends its first creep on a
 * third. Most tests let the layer call the waves; those about icons load in manual mode and call
 * the waves themselves.
 */
#include <gtest/gtest.h>

#include "markup/debug_ids.h"
#include "tests/board/board_fixture.h"

namespace {

// Frames until the first creep: announce, start, then the creep's own countdown.
constexpr int kFramesToStartAWave = 2;

// A delay of zero still costs one frame per creep: the three appear on frames 3, 4 and 5, not
// together.
TEST_F(BoardTest, CreepsWithDelayZeroComeOutOnConsecutiveFrames) {
    writeWaves(R"(<waves><wave defaultname="creep" defaulthealthrate="1"><c/><c/><c/></wave></waves>)");
    load(1);
    frames(kFramesToStartAWave);
    EXPECT_EQ(creeps(), 0u);
    for (size_t expected = 1; expected <= 3; ++expected) {
        frames(1);
        EXPECT_EQ(creeps(), expected);
    }
}

TEST_F(BoardTest, TheTimerDoesNotCarryItsOvershoot) {
    // Delays of 0.25 s at 0.1 s frames: each creep waits three frames, never two.
    writeWaves(
        R"(<waves><wave defaultname="creep" defaultdelay="0.25" defaulthealthrate="1"><c/><c/></wave></waves>)");
    load(1);
    frames(kFramesToStartAWave);
    std::vector<size_t> counts;
    for (int i = 0; i < 6; ++i) {
        frames(1);
        counts.push_back(creeps());
    }
    // Three frames make 0.3 s, which is 0.05 s past the delay. If that were carried over, the
    // second creep would need only 0.2 s more and come one frame earlier, at index 4 instead of 5.
    EXPECT_EQ(counts, (std::vector<size_t>{0, 0, 1, 1, 1, 2}));
}

TEST_F(BoardTest, AnnouncementsPauseTheWavesUntilAnIconCallsThem) {
    writeWaves(R"(<waves defaultdelayonewave="4">
        <wave defaultname="creep" delayonewave="9" defaulthealthrate="1"><c/></wave>
        <wave defaultname="creep" defaulthealthrate="1"><c/></wave></waves>)");
    // In manual mode nothing calls the icon, so the ten frames that follow show the pause itself
    // and not a slow start.
    load(1, kGameModeNormal, HeadlessLayer::WaveCall::kManual);
    frames(10);
    // The first wave's icon shows at once, whatever its "delayonewave".
    EXPECT_EQ(layer->notes().back(), "createIconForWave 0 0.00");
    EXPECT_FALSE(board->getWaveGenerator().isRunning());
    EXPECT_EQ(creeps(), 0u);
    EXPECT_FALSE(board->isGameStarted());
    ASSERT_TRUE(layer->callWave());
    // Two frames are enough here, because the announcement was already made before the call: one
    // starts the wave, one brings out the creep.
    frames(2);
    EXPECT_EQ(creeps(), 1u);
    EXPECT_TRUE(board->isGameStarted());
    frames(3);  // the wave finishes, the next is announced with the section's default delay
    EXPECT_EQ(layer->notes().back(), "createIconForWave 1 4.00");
    EXPECT_FALSE(layer->callWave() && layer->callWave());  // one icon, called once
}

TEST_F(BoardTest, AWaveOnNoRouteStartsWithoutWaiting) {
    // Its creeps walk route 5, which the level does not have: no icon, no pause.
    writeWaves(
        R"(<waves><wave defaultname="creep" defaultrouteindex="5" defaulthealthrate="1"><c/></wave></waves>)");
    load(1, kGameModeNormal, HeadlessLayer::WaveCall::kManual);
    // Two frames to start and one for the creep, although nobody calls a wave in manual mode.
    frames(3);
    EXPECT_EQ(layer->getWaveIconCount(), 0u);
    EXPECT_EQ(creeps(), 1u);  // 5 mod 1 candidate: the only route
}

// After each wave the rate is multiplied by 1 + rateinc: 1.2, then 1.2 x 1.1 = 1.32, then 1.32 x
// 1.1 = 1.452. A wave's own health rate multiplies its creeps alone, so the 2 of the second wave
// gives 2.64 there and does not reach the third.
TEST_F(BoardTest, TheRateCompoundsAfterEachWave) {
    writeWaves(R"(<waves rate="1.2" rateinc="0.1">
        <wave defaultname="creep" defaulthealthrate="1"><c/></wave>
        <wave defaultname="creep" defaulthealthrate="2"><c/></wave>
        <wave defaultname="creep" defaulthealthrate="1"><c/></wave></waves>)");
    load(1);
    frames(40);
    const auto& list = board->getParty(GameBoard::kPartyCreeps);
    ASSERT_EQ(list.size(), 3u);
    EXPECT_NEAR(list[0]->getRate(), 1.2f, 1e-5);
    EXPECT_NEAR(list[1]->getRate(), 1.32f * 2, 1e-5);
    EXPECT_NEAR(list[2]->getRate(), 1.452f, 1e-5);
    EXPECT_NEAR(list[2]->getCurrentHealth(), 14.52f, 1e-4);  // health 10 scaled by the rate
    EXPECT_EQ(board->getFinishParams().wavesFinished, 3);
    EXPECT_TRUE(board->isAllWavesDone());
}

// A creep takes its wave's default for an attribute that is missing, and also for a route subtype
// that is not recognised. The second creep sets every attribute itself, so a default leaking into
// it would show.
TEST_F(BoardTest, CreepValuesFallBackToTheWaveDefaults) {
    writeWaves(R"(<waves>
        <wave defaultname="creep" defaulthealthrate="1.5" defaultscore="7.9" defaultdelay="2"
              defaultroutesubtype="left" defaultrouteindex="3">
            <c/>
            <c name="flyer" healthrate="2" score="4" delay="0.5" routesubtype="right" routeindex="1"/>
            <c routesubtype="bogus" score="0"/>
            <c score="-5"/>
        </wave>
        <wave count="3" defaultname="creep" defaultdelay="1"><c name="ignored"/></wave>
        <wave count="-2" defaultname="creep"><c name="flyer"/></wave>
        <wave dev="yes" defaultname="creep"><c/></wave></waves>)");
    load(1);
    const auto& waves = board->getWaveGenerator().getWaves();
    ASSERT_EQ(waves.size(), 3u);  // the dev wave is left out and takes no index
    const WaveInfo& first = waves.front();
    EXPECT_EQ(first.names, (std::vector<std::string>{"creep", "flyer", "creep", "creep"}));
    EXPECT_EQ(first.healthRates, (std::vector<float>{1.5f, 2, 1.5f, 1.5f}));
    // The default 7.9 is truncated to 7. A score of "0" reads as not given and falls back to 7, so
    // it takes a negative score to get a creep that pays nothing.
    EXPECT_EQ(first.scores, (std::vector<unsigned>{7, 4, 7, 0}));  // a negative score pays nothing
    EXPECT_EQ(first.delays, (std::vector<float>{2, 0.5f, 2, 2}));
    EXPECT_EQ(first.routeSubTypes, (std::vector<RouteSubType>{1, 2, 1, 1}));
    EXPECT_EQ(first.routeIndices, (std::vector<unsigned>{3, 1, 3, 3}));
    const WaveInfo& counted = *std::next(waves.begin());
    // A positive count wins over the children: three default creeps come out and the child named
    // "ignored" is not used.
    EXPECT_EQ(counted.names, (std::vector<std::string>{"creep", "creep", "creep"}));
    EXPECT_EQ(counted.delays, (std::vector<float>{1, 1, 1}));
    // A negative count reads as 0: the children define the wave.
    EXPECT_EQ(waves.back().names, (std::vector<std::string>{"flyer"}));
    EXPECT_EQ(waves.back().index, 2);
}

TEST_F(BoardTest, DevWavesLoadInTestMode) {
    // The mode has to be set before load(), because the dev waves are kept or dropped as the level
    // is read.
    setTestModeActive(true);
    writeWaves(R"(<waves><wave dev="yes" defaultname="creep"><c/></wave><wave count="1"/></waves>)");
    load(1);
    EXPECT_EQ(board->getWaveGenerator().getWaves().size(), 2u);
    // The mode outlives this test, so it is switched back. The check above is an EXPECT, which
    // lets this line run even when it fails.
    setTestModeActive(false);
}

// When the first wave finishes it leaves the list, and a copy of the last wave is appended. The
// copy is stretched by the ratio of the next two waves' sizes: 20 / 10 = 2 turns 20 creeps into
// 40. In the last case the divisor would be 0, so the attribute's 2 is used and 5 creeps become
// 10.
TEST_F(BoardTest, InfiniteModeAppendsAStretchedCopyOfTheLastWave) {
    struct Case {
        const char* waves;
        size_t copied;  // creeps of the appended copy; 0 when none is made
    } cases[] = {
        // After the first wave, 10 then 20 creeps are queued: ratio 2, every creep of the copy
        // is duplicated.
        {R"(<wave count="1" defaultname="creep"/><wave count="10" defaultname="creep"/>
            <wave count="20" defaultname="creep"/>)",
         40},
        // 20 then 30: the ratio is 1.5 (a float division), so about half are duplicated.
        {R"(<wave count="1" defaultname="creep"/><wave count="20" defaultname="creep"/>
            <wave count="30" defaultname="creep"/>)",
         45},
        // A queued first wave without creeps stretches by "infinitymodewavestrech" (here 2).
        {R"(<wave count="1" defaultname="creep"/><wave count="0"/><wave count="5" defaultname="creep"/>)",
         10},
    };
    for (const Case& c : cases) {
        writeWaves(std::string(R"(<waves_survival infinitymodewavestrech="2">)") + c.waves +
                   "</waves_survival>");
        load(1, kGameModeSurvival);
        WaveGenerator& generator = board->getWaveGenerator();
        // Stops on the frame that finishes the first wave, since later waves would change the list
        // again. The cap of 1000 frames keeps a stuck wave from hanging the test.
        for (int i = 0; i < 1000 && board->getFinishParams().wavesFinished == 0; ++i) frames(1);
        ASSERT_EQ(generator.getWaves().size(), 3u) << c.waves;  // two left, one appended
        size_t size = generator.getWaves().back().size();
        // The tolerance admits 37 to 53 creeps. That still rules out 30, which an integer ratio of
        // 1 would give, and 60, which duplicating every creep would give.
        if (c.copied == 45)
            EXPECT_NEAR(double(size), 45, 8) << c.waves;
        else
            EXPECT_EQ(size, c.copied) << c.waves;
        // The copy keeps the index 2 of the wave it was made from and is not numbered 3.
        EXPECT_EQ(generator.getWaves().back().index, 2) << c.waves;
    }
}

// Once the first wave is over a single wave is queued, and no copy is made from it, so even this
// mode comes to an end.
TEST_F(BoardTest, InfiniteModeWithTwoWavesEndsAfterBoth) {
    writeWaves(R"(<waves_survival><wave count="1" defaultname="creep"/><wave count="1" defaultname="creep"/>
        </waves_survival>)");
    load(1, kGameModeSurvival);
    frames(30);
    EXPECT_TRUE(board->isAllWavesDone());
    EXPECT_EQ(board->getWaveGenerator().getWaveIndex(), 2u);
}

TEST_F(BoardTest, WaveStartsRunTheirEventsAndAreReported) {
    struct Case {
        GameMode mode;
        const char* suffix;
    } cases[] = {{kGameModeNormal, "normal"}, {kGameModeHard, "hard"}, {kGameModeSurvival, "survival"}};
    for (const Case& c : cases) {
        // The notes are static and the reports belong to the fixture, so both carry over from one
        // mode to the next unless cleared.
        ListNoteEvent::notes.clear();
        reports.events.clear();
        std::string s = c.suffix;
        writeWaves(
            "<waves><wave count='1' defaultname='creep'/><wave count='1' defaultname='creep'/></waves>"
            "<waves_hard><wave count='1' defaultname='creep'/><wave count='1' "
            "defaultname='creep'/></waves_hard>"
            "<waves_survival><wave count='1' defaultname='creep'/><wave count='1' defaultname='creep'/>"
            "</waves_survival><events>"
            "<e name='startwave2'><note id='2'/></e><e name='startwave2" +
            s + "'><note id='2" + s + "'/></e><e name='startwave1hard'><note id='wrong'/></e></events>");
        load(1, c.mode);
        frames(12);
        // Wave n runs "startwave" + n, then the same with the mode's suffix.
        std::vector<std::string> expected = {"2", "2" + s};
        // The id is "wrong" because this event must stay silent in the other two modes. In hard
        // mode it belongs to wave 1 and so comes before both notes of wave 2.
        if (c.mode == kGameModeHard) expected.insert(expected.begin(), "wrong");  // "startwave1hard"
        EXPECT_EQ(notes(), expected) << s;
        // Survival is reported as "normal"; only hard mode has a name of its own in these events.
        std::string mode = c.mode == kGameModeHard ? "hard" : "normal";
        EXPECT_EQ(std::count(reports.events.begin(), reports.events.end(),
                             "WaveStart 1 level=1 mode=" + mode + " wave=2"),
                  1)
            << s;
    }
}

TEST_F(BoardTest, WaveObserversHearStartAnnouncementsAndStarts) {
    writeWaves(R"(<waves><wave count="1" defaultname="creep"/></waves>)");
    std::vector<std::string> heard;
    // Builds the board by hand instead of through load(), because the observer has to be
    // registered before loadLevel() to hear what is sent during loading.
    board = GameBoard::create();
    layer = std::make_unique<HeadlessLayer>(board.get(), HeadlessLayer::WaveCall::kNow);
    board->setLayer(layer.get());
    board->getWaveGenerator().observers().add(
        1, [&](int i, int n) { heard.push_back(std::to_string(i) + "/" + std::to_string(n)); });
    board->loadLevel(1, kGameModeNormal);
    frames(2);
    // The first number counts the waves started so far, the second the waves in total. It is still
    // 0 when the wave is announced and becomes 1 when it starts.
    EXPECT_EQ(heard, (std::vector<std::string>{"0/1", "0/1", "1/1"}));
}

// With no wave to finish, the waves are not reported as done, so an empty section does not pass
// for a completed one.
TEST_F(BoardTest, AnEmptyWavesSectionNeverFinishesTheWaves) {
    writeWaves("<waves/>");
    load(1);
    frames(5);
    EXPECT_FALSE(board->isAllWavesDone());
}

}  // namespace
