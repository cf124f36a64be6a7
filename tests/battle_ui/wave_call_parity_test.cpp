// The drawn wave icons and the headless layer's timer answer from the same countdown: fed
// the same announcements, they start the waves on the same frames with the same bonus.
#include <gtest/gtest.h>

#include "board/headless_layer.h"
#include "tests/battle_ui/hud_battle_fixture.h"

namespace {

// Per frame from the first wave's start: the wave index, and the early-call gold paid.
struct Trace {
    std::vector<unsigned> waves;
    unsigned bonus = 0;
};

// The frames on which the wave index changed.
std::vector<int> changes(const std::vector<unsigned>& waves) {
    std::vector<int> at;
    for (size_t i = 1; i < waves.size(); ++i)
        if (waves[i] != waves[i - 1]) at.push_back(int(i));
    return at;
}

constexpr int kFrames = 2400;       // 40 s
constexpr int kTapAfterShown = 45;  // the second wave is called 0.75 s after its icon shows

class WaveCallParityTest : public HudBattleTest {
protected:
    void SetUp() override {
        HudBattleTest::SetUp();
        UserData::shared().write_string("hero_current", "");
        Config::shared().set("useHero", "no");
        writeLevel(R"(<waves><wave count="1" defaultname="creep" defaulthealthrate="1"/>
            <wave count="1" defaultname="creep" defaulthealthrate="1" delayonewave="6"/>
            <wave count="1" defaultname="creep" defaulthealthrate="1" delayonewave="5"/></waves>)");
    }

    Trace drawn() {
        start();
        Trace trace;
        int shownAt = -1;
        bool started = false;
        for (int frame = 0; frame < kFrames * 2 && int(trace.waves.size()) < kFrames; ++frame) {
            const auto& icons = interface().getWaveIcons();
            WaveIcon* icon = icons.empty() ? nullptr : icons.front().get();
            unsigned index = board().getWaveGenerator().getWaveIndex();
            // The first wave's icon has no countdown: tapped at once, as the timer does.
            if (icon && index == 0 && icon->isVisible()) {
                icon->on_click();
            } else if (icon && index == 1 && icon->isVisible()) {
                if (shownAt < 0) shownAt = int(trace.waves.size());
                if (int(trace.waves.size()) - shownAt == kTapAfterShown) {
                    const int before = gold();
                    icon->on_click();
                    trace.bonus += unsigned(gold() - before);
                }
            }
            frames(1);
            started = started || board().getWaveGenerator().getWaveIndex() > 0;
            if (started) trace.waves.push_back(board().getWaveGenerator().getWaveIndex());
        }
        return trace;
    }

    Trace headless() {
        xmlLoader::clearFileCache();
        IntrusivePtr<GameBoard> b = GameBoard::create();
        HeadlessLayer timer(b.get(), HeadlessLayer::WaveCall::kTimer);
        b->setLayer(&timer);
        b->loadLevel(0, kGameModeNormal);
        Trace trace;
        int shownAt = -1;
        bool started = false;
        for (int frame = 0; frame < kFrames * 2 && int(trace.waves.size()) < kFrames; ++frame) {
            const WaveIconClock* waiting = timer.getWaitingWave();
            if (waiting && b->getWaveGenerator().getWaveIndex() == 1 && waiting->isShown()) {
                if (shownAt < 0) shownAt = int(trace.waves.size());
                if (int(trace.waves.size()) - shownAt == kTapAfterShown) timer.callWave();
            }
            timer.update(kDt);
            started = started || b->getWaveGenerator().getWaveIndex() > 0;
            if (started) trace.waves.push_back(b->getWaveGenerator().getWaveIndex());
        }
        trace.bonus = timer.getEarlyCallGold();
        b->setLayer(nullptr);
        return trace;
    }
};

TEST_F(WaveCallParityTest, TheIconsAndTheTimerCallOnTheSameFramesWithTheSameBonus) {
    Trace shown = drawn();
    scene.reset();
    director().runWithScene(eng::Scene::create());
    step(kDt);
    Trace timed = headless();
    ASSERT_EQ(shown.waves.size(), size_t(kFrames));
    ASSERT_EQ(timed.waves.size(), size_t(kFrames));
    EXPECT_EQ(shown.waves.back(), 3u) << "the third wave called itself";
    EXPECT_EQ(changes(shown.waves), changes(timed.waves));
    // 0.75 s into a 6 s sweep: 100 x (1 - 0.75 / 6), less a frame's rounding.
    EXPECT_NEAR(float(shown.bonus), 87, 1);
    EXPECT_EQ(shown.bonus, timed.bonus);
}

}  // namespace
