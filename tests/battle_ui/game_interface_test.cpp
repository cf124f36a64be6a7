// The display on a drawn battle: touch modes, the skill and hero flows, the wave icons.
#include <gtest/gtest.h>

#include "battle_ui/box_menu.h"
#include "battle_ui/hero_icon.h"
#include "battle_ui/score_node.h"
#include "tests/battle_ui/hud_battle_fixture.h"

namespace {

using Mode = GameInterface::TouchMode;

// A request only notes the wish and the next frame carries it out. The rows run in one battle,
// each starting from the mode the previous one left, and as all modes in the table differ, each
// row is a real change.
TEST_F(HudBattleTest, EachRequestedTouchModeBecomesCurrentOnTheNextFrame) {
    start();
    afterFlight();
    struct Case {
        const char* what;
        std::function<void(GameInterface&)> request;
        int mode;
    } cases[] = {
        {"desant", [](GameInterface& i) { i.setTouchSkill(nullptr, GameInterface::kSkillDesant); },
         Mode::kTouchSkillDesant},
        {"bomb", [](GameInterface& i) { i.setTouchSkill(nullptr, GameInterface::kSkillBomb); },
         Mode::kTouchSkillBomb},
        {"hero", [](GameInterface& i) { i.setTouchHero(); }, Mode::kTouchHero},
        {"hero skill", [](GameInterface& i) { i.setTouchSkill(nullptr, GameInterface::kSkillHero); },
         Mode::kTouchSkillHero},
        {"loot", [](GameInterface& i) { i.setTouchSkill(nullptr, GameInterface::kSkillLoot); },
         Mode::kTouchSkillLoot},
        {"normal", [](GameInterface& i) { i.setTouchNormal(); }, Mode::kTouchNormal},
        {"disabled", [](GameInterface& i) { i.setTouchDisabled(); }, Mode::kTouchDisabled},
    };
    for (const Case& c : cases) {
        // Read just before the request, so the first check shows that the call itself changed
        // nothing.
        const int before = interface().getTouchMode();
        c.request(interface());
        EXPECT_EQ(interface().getTouchMode(), before) << c.what << ": not before the next frame";
        frames(1);
        EXPECT_EQ(interface().getTouchMode(), c.mode) << c.what;
    }
}

TEST_F(HudBattleTest, SkillButtonsWaitForTheCameraFlightThenRecharge) {
    start();
    // Ten frames are still within the camera flight. The buttons are then neither enabled nor
    // recharging, which shows that the recharge waits for the flight to end instead of running
    // during it.
    frames(10);
    MenuItemCooldown* desant = interface().getSkillButton(GameInterface::kSkillDesant);
    MenuItemCooldown* bomb = interface().getSkillButton(GameInterface::kSkillBomb);
    ASSERT_TRUE(desant && bomb);
    EXPECT_EQ(interface().getSkillButton(GameInterface::kSkillLoot), nullptr) << "no loot table, no picker";
    EXPECT_FALSE(desant->isEnabled());
    EXPECT_FALSE(desant->isRunning());
    EXPECT_FALSE(interface().getMenu()->isEnabled());
    afterFlight();
    EXPECT_TRUE(interface().getMenu()->isEnabled());
    EXPECT_TRUE(desant->isRunning());
    EXPECT_FALSE(desant->isEnabled()) << "recharging for the table's 3 s";
    EXPECT_FLOAT_EQ(bomb->getDuration(), 4);
    // Three seconds finish the first button, while the other needs four. The further 1.1 s below
    // bring the total to 4.1 s, just past that.
    frames(int(3.0f / kDt));
    EXPECT_TRUE(desant->isEnabled());
    EXPECT_FALSE(bomb->isEnabled());
    frames(int(1.1f / kDt));
    EXPECT_TRUE(bomb->isEnabled());
}

TEST_F(HudBattleTest, ASecondTapOnTheArmedButtonDisarmsIt) {
    start();
    afterFlight();
    MenuItemCooldown* desant = interface().getSkillButton(GameInterface::kSkillDesant);
    // The armed button and its cancel mark change within the call, but the touch mode follows one
    // frame later, hence the frame before each check of the mode.
    interface().menuSkill(desant, GameInterface::kSkillDesant);
    EXPECT_EQ(interface().getArmedButton(), desant);
    EXPECT_TRUE(desant->isCancelShown());
    frames(1);
    EXPECT_EQ(interface().getTouchMode(), Mode::kTouchSkillDesant);
    interface().menuSkill(desant, GameInterface::kSkillDesant);
    EXPECT_EQ(interface().getArmedButton(), nullptr);
    EXPECT_FALSE(desant->isCancelShown());
    frames(1);
    EXPECT_EQ(interface().getTouchMode(), Mode::kTouchNormal);
    // Both taps are reported to the tutorial, the one that disarms as well as the one that arms.
    EXPECT_EQ(dispatched("clickskillbutton"), 2);
}

TEST_F(HudBattleTest, TheAirStrikeFallsOnARoadOrAWaterwayAndIsRefusedFarFromBoth) {
    start();
    afterFlight();
    MenuItemCooldown* bomb = interface().getSkillButton(GameInterface::kSkillBomb);
    // The first point is far from both routes; the second lies near the road at y 100 and the
    // third near the waterway. The kind of route found nearby decides which plane is launched.
    struct Case {
        eng::Vec2 at;
        const char* strike;  // none: refused
    } cases[] = {{{500, 600}, nullptr}, {{500, 110}, "airplane_earth"}, {{500, 410}, "airplane_water"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.strike ? c.strike : "refused");
        // The skill is armed through the call and not through a tap on the button, so the recharge
        // left by the strike on the road does not hold up the one on the water.
        interface().menuSkill(bomb, GameInterface::kSkillBomb);
        frames(1);
        ASSERT_EQ(interface().getTouchMode(), Mode::kTouchSkillBomb);
        // Counted before the tap, because only the increase of one belongs to this strike.
        const int before = c.strike ? onMap(c.strike) : 0;
        tap(c.at);
        frames(1);
        if (!c.strike) {
            EXPECT_EQ(marks("icon_x.png"), 1) << "the forbidden mark";
            EXPECT_EQ(interface().getTouchMode(), Mode::kTouchSkillBomb) << "still choosing";
            EXPECT_EQ(interface().getArmedButton(), bomb);
            interface().menuSkill(bomb, GameInterface::kSkillBomb);  // disarm for the next case
            frames(1);
            continue;
        }
        EXPECT_EQ(onMap(c.strike), before + 1);
        EXPECT_EQ(interface().getTouchMode(), Mode::kTouchNormal);
        EXPECT_FALSE(bomb->isEnabled()) << "recharging";
        EXPECT_TRUE(bomb->isRunning());
    }
    // Two of the three cases dropped a bomb; the refused tap must not be reported as a use.
    EXPECT_EQ(dispatched("useairbomb"), 2);
}

TEST_F(HudBattleTest, AnIconWithoutDelayWaitsFullForTheTapThatStartsTheWave) {
    start();
    afterFlight();
    ASSERT_EQ(interface().getWaveIcons().size(), 1u);
    WaveIcon* icon = interface().getWaveIcons().front().get();
    EXPECT_TRUE(icon->isVisible());
    // A full sweep stands for an icon without a countdown.
    EXPECT_FLOAT_EQ(icon->getSweep()->getPercentage(), 100);
    // The road starts at the left edge: the icon stands inside the margins, arrow to the left.
    EXPECT_FLOAT_EQ(icon->getPosition().x, 150);
    EXPECT_FLOAT_EQ(icon->getPosition().y, 120);
    // From the icon at (150, 120) to the road's start at (0, 100) the way is (-150, -20), an angle
    // of about -172.4 degrees. Rotation counts clockwise, which turns the sign.
    EXPECT_NEAR(icon->getArrow()->getRotation(), 172.4f, 0.1f);  // toward (0, 100), clockwise angles
    // Twenty seconds pass without a tap; the wave index must still be 0 and the icon still there.
    frames(int(20 / kDt));
    EXPECT_EQ(board().getWaveGenerator().getWaveIndex(), 0u) << "never calls itself";
    ASSERT_EQ(interface().getWaveIcons().size(), 1u);
    const int goldBefore = gold();
    tap({150, 120});
    frames(1);
    EXPECT_TRUE(interface().getWaveIcons().empty());
    EXPECT_EQ(board().getWaveGenerator().getWaveIndex(), 1u);
    EXPECT_EQ(gold(), goldBefore) << "nothing for a wave that had no countdown";
    // One wave called out of the level's two.
    EXPECT_EQ(scene->getScoreNode()->getWavesLabel()->getString(), "1/2");
    EXPECT_TRUE(scene->getScoreNode()->isVisible());
}

// The whole skill and wave flow with injected touches, as a player would.
TEST_F(HudBattleTest, BombFarThenNearThenTheNextWaveEarly) {
    start();
    afterFlight();
    // 4.1 s cover the bomb's recharge of 4 s, so this time the button is really ready.
    frames(int(4.1f / kDt));
    MenuItemCooldown* bomb = interface().getSkillButton(GameInterface::kSkillBomb);
    ASSERT_TRUE(bomb->isEnabled());
    interface().menuSkill(bomb, GameInterface::kSkillBomb);
    frames(1);
    // The refusal keeps the skill armed, so the next tap, 5 away from the road at y 100, launches
    // the plane without arming again.
    tap({800, 650});
    frames(1);
    EXPECT_EQ(marks("icon_x.png"), 1);
    EXPECT_EQ(onMap("airplane_earth"), 0);
    tap({800, 95});
    frames(1);
    EXPECT_EQ(onMap("airplane_earth"), 1);
    EXPECT_FALSE(bomb->isEnabled());

    tap({150, 120});  // the first wave, waiting without a countdown
    frames(1);
    ASSERT_EQ(board().getWaveGenerator().getWaveIndex(), 1u);
    // The next wave's icon shows after the level's 2 s cooldown; a tap as it shows pays
    // nearly all of the 100.
    WaveIcon* icon = nullptr;
    // The icon is fetched anew each frame, since the list may be empty or hold another icon by
    // then. The limit of 2000 frames turns an icon that never shows into a failed check instead of
    // an endless loop.
    for (int guard = 0; guard < 2000 && !(icon && icon->isVisible()); ++guard) {
        frames(1);
        icon = interface().getWaveIcons().empty() ? nullptr : interface().getWaveIcons().front().get();
    }
    ASSERT_TRUE(icon && icon->isVisible());
    const int goldBefore = gold();
    tap(icon->getPosition());
    frames(1);
    EXPECT_EQ(board().getWaveGenerator().getWaveIndex(), 2u);
    // The reward shrinks from 100 as the countdown runs. The range leaves room for the few frames
    // between the icon showing and the tap being handled.
    EXPECT_GE(gold() - goldBefore, 97);
    EXPECT_LE(gold() - goldBefore, 100);
}

TEST_F(HudBattleTest, ATappedHeroStaysSelectedAndWalksWhereTheNextTapOnTheMapIs) {
    start();
    afterFlight();
    Hero* h = hero();
    ASSERT_TRUE(h);
    ASSERT_EQ(interface().getHeroIcons().size(), 1u);
    EXPECT_EQ(interface().getHeroIcons()[0]->getName(), "hero1");
    // The same tap both selects the hero and switches the mode on the next frame. Entering the
    // mode must not clear the selection, or the second tap would have nobody to send.
    tap(h->getPosition());
    frames(1);
    EXPECT_EQ(interface().getTouchMode(), Mode::kTouchHero);
    EXPECT_EQ(layer().getSelectedHero(), h) << "entering hero mode keeps the hero";
    EXPECT_TRUE(interface().getHeroIcons()[0]->isCancelShown());
    tap({1000, 100});
    frames(1);
    // An empty route is replaced by (0, 0), so a hero that did not set off fails the comparison
    // instead of reading the end of an empty list.
    EXPECT_EQ(h->getMover().getRoute().empty() ? eng::Vec2() : h->getMover().getRoute().back(),
              eng::Vec2(1000, 100));
}

TEST_F(HudBattleTest, InHeroModeATapOnAPlaceSelectsThePlaceInsteadOfWalking) {
    start();
    afterFlight();
    Hero* h = hero();
    ASSERT_TRUE(h);
    interface().menuHero(interface().getHeroIcons()[0].get());
    frames(1);
    ASSERT_EQ(interface().getTouchMode(), Mode::kTouchHero);
    const eng::Vec2 standing = h->getPosition();
    // This point is the tower place. In hero mode a tap could mean either a walk or a selection,
    // and the place has to win.
    tap({300, 300});
    frames(1);
    EXPECT_NE(layer().getSelectedTowerPlaces(), nullptr) << "the place is selected";
    EXPECT_EQ(interface().getTouchMode(), Mode::kTouchNormal);
    // Half a second or so of frames would show a hero that had started to walk after all; the
    // position was copied before the tap.
    frames(30);
    EXPECT_EQ(h->getPosition(), standing) << "the hero did not walk to the place";
}

TEST_F(HudBattleTest, AHeroDyingWhileItsSkillIsArmedLeavesSkillMode) {
    start();
    afterFlight();
    Hero* h = hero();
    ASSERT_TRUE(h);
    std::vector<MenuItemCooldown*> skills = interface().getHeroSkillButtons(h);
    ASSERT_EQ(skills.size(), 1u);
    EXPECT_EQ(skills[0]->getName(), "heroskill1");
    interface().menuSkill(skills[0], GameInterface::kSkillHero);
    frames(1);
    ASSERT_EQ(interface().getTouchMode(), Mode::kTouchSkillHero);
    // A mode change takes hold only on the following frame, so two frames leave time for the death
    // to be noticed and the skill mode to be left.
    h->setCurrentHealth(0);
    frames(2);
    EXPECT_EQ(interface().getTouchMode(), Mode::kTouchNormal);
    EXPECT_EQ(interface().getArmedButton(), nullptr);
    // Neither recharging nor ready: the button of a dead hero stands still, unlike one that has
    // just been used, which recharges.
    EXPECT_FALSE(skills[0]->isRunning());
    EXPECT_FALSE(skills[0]->isEnabled());
    EXPECT_TRUE(interface().getHeroIcons()[0]->isDead());
}

TEST_F(HudBattleTest, TheSpeedButtonsSwapAndSetTheTimeScale) {
    start();
    afterFlight();
    eng::Node* normal = interface().getMenu()->getChildByName("ratenormal");
    eng::Node* fast = interface().getMenu()->getChildByName("ratefast");
    ASSERT_TRUE(normal && fast);
    // Only the button for the other speed is shown: at normal speed that is the fast one. The swap
    // and the time scale change within the call, with no frame in between.
    EXPECT_FALSE(normal->isVisible());
    EXPECT_TRUE(fast->isVisible());
    interface().menuFastModeEnabled(true);
    EXPECT_TRUE(normal->isVisible());
    EXPECT_FALSE(fast->isVisible());
    EXPECT_FLOAT_EQ(director().getTimeScale(), 2);
    interface().menuFastModeEnabled(false);
    EXPECT_FLOAT_EQ(director().getTimeScale(), 1);
}

}  // namespace

namespace {

TEST_F(HudBattleTest, AnArmedBonusItemLandsWhereTheNextTapOnTheMapIs) {
    // The item, its unit, its picture and the player's stock and choice are all prepared before
    // start(), because the box is built together with the battle's display.
    write("ini/bonusitems.xml", R"(<items><mine default="1"/></items>)");
    write("ini/units/mine.xml", R"(<unit type="unit" unittype="other" unitlayer="earth" health="1"/>)");
    std::filesystem::create_directories(root / "images/gamescene/boxmenu");
    eng::test::writePng((root / "images/gamescene/boxmenu").string(), "mine.png", 40, 40);
    UserData::shared().write("bonusitem1", 1);
    UserData::shared().write("bonusitemdefaultgetted", false);  // no start grant
    UserData::shared().write_string("selectedbonusitems", "1,");
    Config::shared().set("bonusItemsSlotsCount", "3");
    start();
    afterFlight();
    BoxMenu* box = interface().getBoxMenu();
    ASSERT_TRUE(box);
    ASSERT_EQ(box->getKinds(), std::vector<int>{1});
    box->onClickKind(1);
    EXPECT_TRUE(interface().isBoxMenuItemSelected());
    tap({300, 300});  // a tower place, but the item comes first: too far from the road
    frames(1);
    EXPECT_EQ(marks("icon_x.png"), 1);
    // An armed item has the first claim on a tap on the map. The refusal is final for that tap: it
    // is not passed on to the place underneath, and the item stays armed.
    EXPECT_EQ(layer().getSelectedTowerPlaces(), nullptr) << "the tap went to the box, not the place";
    EXPECT_TRUE(box->isItemSelected());
    const size_t defenders = board().getParty(GameBoard::kPartyDefenders).size();
    // Ten away from the road at y 100, which is close enough. The drop uses the only item, 1 - 1 =
    // 0, so the button must end up disabled.
    tap({700, 110});
    frames(1);
    EXPECT_EQ(board().getParty(GameBoard::kPartyDefenders).size(), defenders + 1) << "the mine on the road";
    EXPECT_FALSE(box->isItemSelected());
    EXPECT_EQ(UserData::shared().bonusitem_count(1), 0);
    EXPECT_FALSE(box->getButton(1)->isEnabled()) << "none left";
}

}  // namespace
