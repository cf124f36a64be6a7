#include "board/wave_call.h"

#include <gtest/gtest.h>

#include "board/score_counter.h"
#include "tests/board/board_fixture.h"

namespace {

TEST(WaveCall, TheEarlyCallBonusShrinksOverTheCountdown) {
    struct Case {
        float elapsed, total;
        unsigned bonus;
    } cases[] = {
        {0, 10, 100},   {2.5f, 10, 75}, {10, 10, 0}, {15, 10, 0},  // late calls clamp to none
        {-1, 10, 100},  {9.99f, 10, 0},                            // the fraction is truncated
        {0, 0.001f, 0}, {0, 0, 0},                                 // no countdown, no bonus
    };
    for (const Case& c : cases) EXPECT_EQ(earlyCallBonus(100, c.elapsed, c.total), c.bonus) << c.elapsed;
}

TEST(WaveCall, AnIconShowsAfterItsThresholdAndCallsWhenItsSweepIsFull) {
    WaveIconClock clock(1.0f, 0.5f);  // shows after min(1, 0.5) s, then fills over 1 s
    int shownAt = -1, calledAt = -1;
    for (int frame = 0; frame < 40 && calledAt < 0; ++frame) {
        if (clock.update(0.1f)) calledAt = frame;
        if (clock.isShown() && shownAt < 0) shownAt = frame;
    }
    EXPECT_EQ(shownAt, 6);    // the first frame with more than 0.5 s elapsed
    EXPECT_EQ(calledAt, 16);  // ten frames of sweep later
    clock.setActive();
    EXPECT_FLOAT_EQ(clock.getElapsed(), 0.5f);

    WaveIconClock waiting(0, 20);  // no countdown: it shows and waits for the player
    for (int frame = 0; frame < 100; ++frame) EXPECT_FALSE(waiting.update(0.1f));
    EXPECT_TRUE(waiting.isShown());
}

TEST_F(BoardTest, TheHeadlessLayerCallsWavesAsTheDisplayWould) {
    write("ini/gameparams.xml",
          R"(<p><params><param name="max_score_for_start_wave" value="50"/></params></p>)");
    writeWaves(R"(<normal wave_cooldown="2"/><waves>
        <wave count="1" defaultname="creep" defaulthealthrate="1"/><wave count="1" defaultname="creep" defaulthealthrate="1" delayonewave="4"/></waves>)");
    struct Case {
        HeadlessLayer::WaveCall mode;
        int framesToSecondWave;  // -1: it never comes by itself
        unsigned gold;
    } cases[] = {
        // The first icon is called at once; the second shows after 2 s, fills over 4 s.
        {HeadlessLayer::WaveCall::kTimer, 67, 0},
        {HeadlessLayer::WaveCall::kNow, 6, 50},  // called at 0 s of 4: the whole bonus
        {HeadlessLayer::WaveCall::kManual, -1, 0},
    };
    for (const Case& c : cases) {
        load(1, kGameModeNormal, c.mode);
        EXPECT_EQ(layer->getEarlyCallBonusMaximum(), 50u);
        if (c.mode == HeadlessLayer::WaveCall::kManual) layer->callWave();
        int frame = 0;
        while (frame < 200 && board->getWaveGenerator().getWaveIndex() < 2) {
            layer->update(0.1f);
            ++frame;
        }
        EXPECT_EQ(frame, c.framesToSecondWave < 0 ? 200 : c.framesToSecondWave) << int(c.mode);
        EXPECT_EQ(layer->getEarlyCallGold(), c.gold) << int(c.mode);
    }
    // On command, long after the countdown: no bonus left.
    ASSERT_EQ(layer->getWaveIconCount(), 1u);
    EXPECT_TRUE(layer->callWave());
    EXPECT_EQ(layer->getEarlyCallGold(), 0u);
}

TEST_F(BoardTest, AnIconWaitingOnAnEmptyMapKeepsItsBonus) {
    write("ini/gameparams.xml",
          R"(<p><params><param name="max_score_for_start_wave" value="50"/></params></p>)");
    writeWaves(R"(<normal wave_cooldown="2"/><waves>
        <wave/><wave count="1" defaultname="creep" defaulthealthrate="1" delayonewave="4"/></waves>)");
    load(1, kGameModeNormal, HeadlessLayer::WaveCall::kManual);
    frames(30);  // the empty first wave uses no route, so it runs at once; the next icon waits
    ASSERT_EQ(layer->getWaveIconCount(), 1u);
    ASSERT_TRUE(layer->callWave());
    // The call is paid by the visible sweep: the icon showed after its 2 s threshold and has
    // filled 0.7 s since, however often the empty map showed it again: 50 x (1 - 0.7 / 4).
    EXPECT_EQ(layer->getEarlyCallGold(), 41u);
    EXPECT_EQ(ScoreCounter::shared().getMoney(ScoreCounter::kBattleGold), 41) << "paid as battle gold";
}

TEST_F(BoardTest, ATimerBattleCallsEveryWaveAfterAnEmptyMapAndEnds) {
    // A short lane: each creep leaves the map long before the next icon is full, so the board
    // reports a finished wave on every frame while the icons count down.
    writeWaves(R"(<normal wave_cooldown="1" healths="20"/><waves>
        <wave count="1" defaultname="creep" defaulthealthrate="1"/>
        <wave count="1" defaultname="creep" defaulthealthrate="1" delayonewave="3"/>
        <wave count="1" defaultname="creep" defaulthealthrate="1" delayonewave="3"/></waves>)",
               R"(<r name="0"><main><p x="0" y="0"/><p x="100" y="0"/></main></r>)");
    load(1, kGameModeNormal, HeadlessLayer::WaveCall::kTimer);
    int frame = 0;
    for (; frame < 2000 && !board->isGameFinished(); ++frame) layer->update(0.1f);
    EXPECT_TRUE(board->isSomeWaveFinished());
    EXPECT_EQ(board->getWaveGenerator().getWaveIndex(), 3u);
    EXPECT_TRUE(board->isGameFinished()) << "after " << frame << " frames";
}

}  // namespace
