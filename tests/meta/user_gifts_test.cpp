// The battle's gift window: which gift it shows, that it pays once, and when it stays shut.
#include "meta/user_gifts.h"

#include <gtest/gtest.h>

#include "markup/config.h"
#include "markup/text.h"
#include "tests/meta/daily_reward_fixture.h"

namespace {

// The saved counter is the index of the next award in this list: 0 is the gold, 1 is one of item
// 1, and 2 is three of item 4. The nodes under "gifts" are named after the item index and start
// hidden, so a visible one was switched on by the window.
class UserGiftsTest : public DailyTest {
protected:
    void SetUp() override {
        DailyTest::SetUp();
        Config::shared().set("useUsersGift", "yes");
        write(UserGifts::kFile, R"(<g type="layerext"><awards>
              <a type="awardscore" score="gold" count="10"/><a type="awardbonus" index="1" count="1"/>
              <a type="awardbonus" index="4" count="3"/></awards>
            <children><node type="node" name="gifts"><children>
              <node type="node" name="1" visible="no"/><node type="node" name="4" visible="no"/>
              <node type="label" name="count" text="" visible="no"/>
            </children></node></children></g>)");
    }
    static void setCounter(int k) {
        UserData::shared().write_string(UserGifts::kCounterKey, std::to_string(k));
    }
};

TEST_F(UserGiftsTest, TheThirdGiftShowsItsItemsAndPaysOnce) {
    setCounter(2);
    auto window = UserGifts::create();
    ASSERT_TRUE(window);
    EXPECT_TRUE(getNodeByPath(window.get(), "gifts/4")->isVisible());
    EXPECT_FALSE(getNodeByPath(window.get(), "gifts/1")->isVisible());
    auto* count = getNodeByPath<Text>(window.get(), "gifts/count");
    EXPECT_TRUE(count->isVisible());
    EXPECT_EQ(count->getString(), "x3");
    scene->pushLayer(window.get());
    window->getGift();
    // The first press pays, moves the counter on and closes the window. The second must add
    // nothing, so the count stays 3 and not 6; the test's pointer keeps the window alive for this
    // call.
    window->getGift();
    EXPECT_EQ(UserData::shared().bonusitem_count(4), 3);
    EXPECT_EQ(window->getParent(), nullptr);
    relaunch();
    EXPECT_EQ(UserData::shared().get_int(UserGifts::kCounterKey), 3);
    // A counter of 3 is past the last of the three awards, so there is no gift left to show.
    EXPECT_FALSE(UserGifts::create());
}

TEST_F(UserGiftsTest, TheWindowStaysShutForOtherGiftsOrWhenSwitchedOff) {
    setCounter(0);  // a gold award, no bonus items
    EXPECT_FALSE(UserGifts::create());
    setCounter(1);
    auto single = UserGifts::create();
    ASSERT_TRUE(single);
    // The "x" label appears only for more than one item; a single one shows just its picture.
    EXPECT_FALSE(getNodeByPath(single.get(), "gifts/count")->isVisible());
    // The counter still points at a gift that can be shown, so the switch alone keeps the window
    // shut.
    Config::shared().set("useUsersGift", "no");
    EXPECT_FALSE(UserGifts::create());
}

TEST_F(UserGiftsTest, TheGiftPaidIsTheOneNextWhenPressed) {
    setCounter(1);
    auto first = UserGifts::create();
    // Both windows are created while the counter is 1. The first press pays item 1 and moves the
    // counter to 2, so the second pays the three of item 4, not item 1 again.
    auto second = UserGifts::create();
    ASSERT_TRUE(first && second);
    first->getGift();
    second->getGift();
    EXPECT_EQ(UserData::shared().bonusitem_count(1), 1);
    EXPECT_EQ(UserData::shared().bonusitem_count(4), 3);
    EXPECT_EQ(UserData::shared().get_int(UserGifts::kCounterKey), 3);
}

}  // namespace
