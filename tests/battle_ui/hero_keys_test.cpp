// Hero portraits on a drawn battle, and the keys of the display.
#include <gtest/gtest.h>

#include "battle_ui/hero_icon.h"
#include "markup/debug_ids.h"
#include "tests/battle_ui/hud_battle_fixture.h"
#include "units/machine_unit.h"

namespace {

// Adds a price of 20 gold for bringing a hero back to the drawn battle. The battle itself still
// begins with start() in each test.
class HeroIconTest : public HudBattleTest {
protected:
    // The base goes first, because it prepares the folder that write() fills. The file is in place
    // before any test calls start().
    void SetUp() override {
        HudBattleTest::SetUp();
        write("ini/herolevels.xml", R"(<herolevels><params resurrectioncost="20"/></herolevels>)");
    }
    // at(0) throws if the interface has no portrait, so a missing icon fails the test instead of
    // reading past the end.
    HeroIcon& icon() { return *interface().getHeroIcons().at(0); }
    static bool dead(Hero* hero) { return hero->current_state_id() == MachineUnit::kStateDeath; }
};

TEST_F(HeroIconTest, ThePortraitFollowsTheHealthAndDimsWhileTheHeroIsDead) {
    start();
    afterFlight();
    Hero* h = hero();
    ASSERT_TRUE(h);
    EXPECT_FLOAT_EQ(icon().getHealthPercent(), 100);
    // The hero's full health is 100, so 25 points are also 25 percent.
    h->setCurrentHealth(25);
    EXPECT_FLOAT_EQ(icon().getHealthPercent(), 25);
    h->setCurrentHealth(0);
    // Death is a state of the unit's machine, entered while frames run, not inside
    // setCurrentHealth().
    frames(2);
    ASSERT_TRUE(dead(h));
    EXPECT_TRUE(icon().isDead());
    EXPECT_EQ(icon().getOpacity(), HeroIcon::kDeadOpacity);
    EXPECT_TRUE(icon().isVisible());
    // While dead the sweep fills again as the countdown of its return (5 s).
    frames(int(2.5f / kDt));
    // Half of the 5 s have passed. The margin of 3 covers the frames already run since the death.
    EXPECT_NEAR(icon().getHealthPercent(), 50, 3);
    // Brings the total to about 5.5 s, past the end of the death state.
    frames(int(3.0f / kDt));
    EXPECT_FALSE(dead(h));
    EXPECT_FALSE(icon().isDead());
    EXPECT_EQ(icon().getOpacity(), 255);
    EXPECT_TRUE(interface().getHeroSkillButtons(h)[0]->isRunning()) << "its skill recharges again";
}

TEST_F(HeroIconTest, ALayoutMayHideThePortraitWhileTheHeroIsDead) {
    write("ini/gamescene/heroicon.xml", R"(<icon><paramcollection hideOnDeath="yes"/></icon>)");
    start();
    afterFlight();
    Hero* h = hero();
    ASSERT_TRUE(h);
    EXPECT_TRUE(icon().isVisible());
    h->setCurrentHealth(0);
    frames(2);
    EXPECT_FALSE(icon().isVisible());
    // 5.1 s is just longer than the 5 s the hero stays dead.
    frames(int(5.1f / kDt));
    EXPECT_TRUE(icon().isVisible());
}

TEST_F(HeroIconTest, ADeadHerosReturnIsBoughtForTheResurrectionCostInGold) {
    start();
    afterFlight();
    Hero* h = hero();
    ASSERT_TRUE(h);
    h->setCurrentHealth(0);
    frames(2);
    ASSERT_TRUE(dead(h));
    ScoreCounter::shared().setMoney(ScoreCounter::kGold, 19, false);
    // One gold short, the call must change nothing: the hero stays dead and the 19 are not
    // touched.
    interface().menuHero(&icon());
    EXPECT_TRUE(dead(h)) << "19 gold is short of 20";
    EXPECT_EQ(ScoreCounter::shared().getMoney(ScoreCounter::kGold), 19);

    ScoreCounter::shared().setMoney(ScoreCounter::kGold, 25, false);
    // 25 less the price of 20 leaves 5, and the hero leaves the death state within the call,
    // without waiting out the 5 s.
    interface().menuHero(&icon());
    EXPECT_FALSE(dead(h));
    EXPECT_EQ(ScoreCounter::shared().getMoney(ScoreCounter::kGold), 5);
    frames(2);
    EXPECT_FLOAT_EQ(h->getCurrentHealth(), 100);
    EXPECT_FALSE(icon().isDead());
    const auto& defenders = board().getParty(GameBoard::kPartyDefenders);
    // The list holds smart pointers, so the raw one is wrapped for the comparison; the count lives
    // in the object, which makes a second owner harmless.
    EXPECT_NE(std::find(defenders.begin(), defenders.end(), IntrusivePtr<Unit>(h)), defenders.end());
}

TEST_F(HudBattleTest, TheBackKeyAsksForThePause) {
    start();
    afterFlight();
    director().eventDispatcher().injectKey(eng::KeyCode::Back);
    EXPECT_FALSE(scene->isCanOpenPause());
}

TEST_F(HudBattleTest, OnATestDeviceInTestModeTheFunctionKeysPressTheDevelopersButtons) {
    // Device and test mode are both set before start(), so the interface finds them when it is
    // built.
    setDeviceID("tester");
    addTestDevice("tester");
    setTestModeActive(true);
    start();
    afterFlight();
    ASSERT_EQ(interface().getDevButtons().size(), 8u);
    // F1 comes last because it returns the clock to normal speed for the rest of the test.
    struct Case {
        eng::KeyCode key;
        float timeScale;
    } speeds[] = {{eng::KeyCode::F2, 5},
                  {eng::KeyCode::F3, 9},
                  {eng::KeyCode::F4, 0},
                  {eng::KeyCode::F5, 99},
                  {eng::KeyCode::F1, 1}};
    for (const Case& c : speeds) {
        director().eventDispatcher().injectKey(c.key);
        EXPECT_FLOAT_EQ(director().getTimeScale(), c.timeScale);
    }
    const int gems = ScoreCounter::shared().getMoney(ScoreCounter::kGold);
    const int gears = gold();
    // Both keys are pressed before either purse is read, so the test fixes the two sums but not
    // which key pays which.
    director().eventDispatcher().injectKey(eng::KeyCode::F7);
    director().eventDispatcher().injectKey(eng::KeyCode::F8);
    EXPECT_EQ(gold(), gears + 1000);
    EXPECT_EQ(ScoreCounter::shared().getMoney(ScoreCounter::kGold), gems + 100);
    // Pressed last, since it finishes the battle.
    director().eventDispatcher().injectKey(eng::KeyCode::F6);
    EXPECT_TRUE(board().isGameFinished());
}

TEST_F(HudBattleTest, ElsewhereTheFunctionKeysDoNothing) {
    start();
    afterFlight();
    EXPECT_TRUE(interface().getDevButtons().empty());
    // F5 and F6 would show most clearly: a scale of 99 and a finished game.
    director().eventDispatcher().injectKey(eng::KeyCode::F5);
    EXPECT_FLOAT_EQ(director().getTimeScale(), 1);
    director().eventDispatcher().injectKey(eng::KeyCode::F6);
    EXPECT_FALSE(board().isGameFinished());
}

}  // namespace
