// The hero card and the level purchase it shares with the first hero window: prices,
// gifts, the top level, skill selection and training, reset and squad membership.
#include <gtest/gtest.h>

#include "meta/hero_card.h"
#include "meta/hero_room2.h"
#include "meta/hero_room2_progress.h"
#include "tests/meta/hero_room2_fixture.h"

namespace {

// Cases run on HeroScreensTest's table: thresholds 100, 300 and 600, costs 50, 80 and 120. A
// hero's level is the number of thresholds reached, so 150 experience is level 1 and the next
// level costs the entry at index 1, 80.
class HeroCardTest : public HeroScreensTest {
protected:
    // Opens the room and the card of hero `index` from its list item.
    HeroCard* openCard(int index) {
        // The member keeps the room referenced after this returns; the result may be null, so
        // callers assert on it before use.
        room = push(HeroRoom2::create());
        room->openHeroCard(nullptr, index);
        step(0.1f, 4);
        return room->getCard();
    }
    // Joins the purchase events in order, each closed by ";", so a purchase reported twice would
    // give a longer text and fail the comparison.
    std::string heroBuys() const {
        std::string out;
        for (const std::string& event : reports.named("HeroBuyLevel")) out += event + ";";
        return out;
    }
    IntrusivePtr<HeroRoom2> room;
};

}  // namespace

TEST_F(HeroCardTest, PriceIsFreeWithAGiftElseTheLevelsCost) {
    setXp(0, 150);
    setGifts(2);
    EXPECT_EQ(heroroom::buyLevelCost(0), 0);
    setGifts(0);
    EXPECT_EQ(heroroom::buyLevelCost(0), 80);
    // At 600 the cost is 0 without any gift, the same number as a free level, so isLevelForSale is
    // what tells the two apart.
    setXp(0, 600);
    EXPECT_EQ(heroroom::buyLevelCost(0), 0);
    EXPECT_FALSE(heroroom::isLevelForSale(0));
}

// A purchase lifts experience to the next threshold, here 150 to 300, and takes either 80 gold or
// one gift. The event carries the level held before the purchase, hence level:1 although the hero
// ends at level 2.
TEST_F(HeroCardTest, LevelUpChargesOrGoesToTheShopOrSpendsAGift) {
    struct Case {
        const char* name;
        float xp;
        int gold, gifts;
        float xpAfter;
        int goldAfter, giftsAfter;
        const char* shops;
        const char* buys;
    };
    // 79 gold is one short of the price of 80, so it pins the boundary. The top-level row holds
    // both gold and gifts to show that neither is spent.
    const Case cases[] = {
        {"paid", 150, 100, 0, 300, 20, 0, "", "hero:0,level:1;"},
        {"short of gold", 150, 79, 0, 150, 79, 0, "1,1", ""},
        {"gift", 150, 100, 2, 300, 100, 1, "", "hero:0,level:1;"},
        {"top level", 600, 100, 2, 600, 100, 2, "", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        setXp(0, c.xp);
        setGold(c.gold);
        setGifts(c.gifts);
        // The cases share one fixture, so the recorders must be emptied or a row would see the
        // records of the row before.
        shops.clear();
        reports.events.clear();
        HeroCard* card = openCard(0);
        ASSERT_NE(card, nullptr);
        card->buyLevel();
        EXPECT_FLOAT_EQ(xp(0), c.xpAfter);
        EXPECT_EQ(gold(), c.goldAfter);
        EXPECT_EQ(gifts(), c.giftsAfter);
        EXPECT_EQ(shops.empty() ? "" : shops.front(), c.shops);
        EXPECT_EQ(heroBuys(), c.buys);
        // The scene is created once and reused by push(), so each case ends by giving it an empty
        // main layer for the next room.
        scene->resetMainLayer(eng::Layer::create().get());
        step(0.1f, 2);
    }
}

TEST_F(HeroCardTest, BoughtLevelIsSavedAndShown) {
    setXp(0, 150);
    setGold(100);
    HeroCard* card = openCard(0);
    ASSERT_NE(card, nullptr);
    EXPECT_EQ(textAt(card, "info/menu/levelup/normal/cost"), "80");
    card->buyLevel();
    // Read from the file on disk, so the purchase itself must have saved; setGold and setXp are
    // not followed by a save here.
    EXPECT_EQ(saved("hero_exphero1"), "300.00");
    EXPECT_EQ(textAt(card, "card/head/level/level"), "2");
    // 300 experience is level 2, so the next price is the entry at index 2, 120.
    EXPECT_EQ(textAt(card, "info/menu/levelup/normal/cost"), "120");
}

// Beyond the cost list a level has no price and is not sold: before, it was taken for free.
TEST_F(HeroCardTest, LevelPastTheCostListIsNotForSale) {
    // Two costs for three thresholds: 350 experience is level 2, whose price would be at index 2,
    // past the end of the list. The table must be written before setXp first uses it.
    writeLevels("50,80");
    setXp(0, 350);
    // Ample gold, so a shortage cannot be what stops the purchase.
    setGold(1000);
    HeroCard* card = openCard(0);
    ASSERT_NE(card, nullptr);
    EXPECT_EQ(card->getBuyLevelCost(), 0);
    EXPECT_FALSE(visibleAt(card, "info/menu/levelup"));
    card->buyLevel();
    EXPECT_FLOAT_EQ(xp(0), 350);
    EXPECT_EQ(gold(), 1000);
    EXPECT_EQ(heroBuys(), "");
}

// The card hides level-up at the top level, where it would buy nothing.
TEST_F(HeroCardTest, TopLevelHidesLevelUp) {
    setXp(0, 600);
    HeroCard* card = openCard(0);
    ASSERT_NE(card, nullptr);
    EXPECT_FALSE(visibleAt(card, "info/menu/levelup"));
    // The card stays open while the experience drops; fetch() has to bring the button back without
    // reopening it.
    setXp(0, 150);
    card->fetch();
    EXPECT_TRUE(visibleAt(card, "info/menu/levelup"));
}

TEST_F(HeroCardTest, SecondPressRaisesTheSelectedSkill) {
    setXp(0, 150);  // level 1: one point
    HeroCard* card = openCard(0);
    ASSERT_NE(card, nullptr);
    card->skillSelect(1);
    EXPECT_EQ(card->getSelectedSkill(), 1);
    EXPECT_EQ(card->getSkillButton(1)->getImageNormal(), "images/h/s1.png");
    EXPECT_TRUE(visibleAt(card, "info/skills/desc/name"));
    // The second press spends the only point, clears the selection to -1 and puts the normal
    // picture back.
    card->skillSelect(1);
    EXPECT_EQ(skills(0), (std::vector<unsigned>{0, 1, 0, 0, 0}));
    EXPECT_EQ(card->getSelectedSkill(), -1);
    EXPECT_EQ(card->getSkillButton(1)->getImageNormal(), "images/h/n1.png");
    EXPECT_EQ(heroroom::skillPoints(0), 0);
    EXPECT_EQ(textAt(card, "info/skills/1/points"), "1/3");
    EXPECT_EQ(textAt(card, "info/skills/reset/points"), "0");
    EXPECT_FALSE(visibleAt(card, "info/skills/desc/name"));
    // The card's skill changes wait for the next save.
    EXPECT_EQ(saved("hero_pointshero11"), "");
}

TEST_F(HeroCardTest, SkillAtThreeIsSelectedButNeverRaised) {
    setXp(0, 650);  // level 3
    // Level 3 gives three points and all of them are in skill 0, so the skill is full and nothing
    // is left to spend.
    setSkills(0, {3, 0, 0, 0, 0});
    HeroCard* card = openCard(0);
    ASSERT_NE(card, nullptr);
    for (int press = 0; press < 2; ++press) {
        card->skillSelect(0);
        // Unlike a press that raises a skill, the second press here leaves the skill selected.
        EXPECT_EQ(card->getSelectedSkill(), 0);
        EXPECT_EQ(card->getSkillButton(0)->getImageNormal(), "images/h/n0.png");
    }
    EXPECT_EQ(skills(0), (std::vector<unsigned>{3, 0, 0, 0, 0}));
    EXPECT_FALSE(card->getSkillButton(0)->getScaleEffect());
}

TEST_F(HeroCardTest, ResetFreesEveryPoint) {
    setXp(0, 650);
    // 2 + 1 uses up the three points of level 3, so the reset must give back exactly 3.
    setSkills(0, {2, 1, 0, 0, 0});
    HeroCard* card = openCard(0);
    ASSERT_NE(card, nullptr);
    EXPECT_EQ(textAt(card, "info/skills/reset/points"), "0");
    card->get_callback_by_description("skill:reset")(nullptr);
    EXPECT_EQ(heroroom::skillPoints(0), 3);
    EXPECT_EQ(textAt(card, "info/skills/reset/points"), "3");
    EXPECT_EQ(textAt(card, "info/skills/0/points"), "0/3");
}

// "skill:" with no slot of the card does nothing instead of selecting a missing button.
TEST_F(HeroCardTest, SkillCallbacksOutsideTheSlotsDoNothing) {
    setXp(0, 150);
    HeroCard* card = openCard(0);
    ASSERT_NE(card, nullptr);
    // Slots run from 0 to 4, so 5 is the first one past the end. Text read as 0 by mistake would
    // select slot 0 and fail the check for -1.
    for (const char* description : {"skill:5", "skill:-1", "skill:x", "skill:"}) {
        SCOPED_TRACE(description);
        MenuCallback callback = card->get_callback_by_description(description);
        ASSERT_TRUE(callback);
        callback(nullptr);
        EXPECT_EQ(card->getSelectedSkill(), -1);
    }
}

TEST_F(HeroCardTest, SquadInAndOutMoveTheHeroAndTheMarks) {
    select({1});
    HeroCard* card = openCard(0);
    ASSERT_NE(card, nullptr);
    EXPECT_TRUE(visibleAt(card, "info/menu_squad/outsquad"));
    card->get_callback_by_description("squad:in")(nullptr);
    // The newcomer goes to the end and hero 1 keeps its place; the limit of two selected heroes
    // leaves room for it.
    EXPECT_EQ(UserData::shared().hero_getSelected(), (std::vector<int>{1, 0}));
    EXPECT_TRUE(visibleAt(card, "info/menu_squad/insquad"));
    EXPECT_FALSE(visibleAt(card, "info/menu_squad/outsquad"));
    card->get_callback_by_description("squad:out")(nullptr);
    EXPECT_EQ(UserData::shared().hero_getSelected(), (std::vector<int>{1}));
}
