// The squad widget: its slot macros, icons, experience, the room it opens for a slot and
// its rewarded video.
#include <gtest/gtest.h>

#include "engine/platform.h"
#include "markup/macros.h"
#include "markup/ml_menu_item.h"
#include "meta/hero_card.h"
#include "meta/hero_room2.h"
#include "meta/heroes_squad_node.h"
#include "tests/meta/hero_room2_fixture.h"

namespace {

// Two slots, each with the hero's icon, the change and add buttons and the experience.
std::string widget() {
    std::string slots;
    for (int s = 1; s <= 2; ++s) {
        std::string n = std::to_string(s);
        // Each slot reads macros carrying its own number, such as hero1_isselect and
        // hero2_nonselect, so the widget must define them for both slots before the children are
        // loaded.
        slots += "<node type=\"node\" name=\"hero" + n +
                 "\"><children>"
                 "<node type=\"menuitem\" name=\"hero\" imageN=\"images/h/n0.png\" visible=\"##hero" +
                 n +
                 "_isselect##\"/>"
                 "<node type=\"node\" name=\"change\"/><node type=\"node\" name=\"add\" visible=\"##hero" +
                 n +
                 "_nonselect##\"/>"
                 "<node type=\"label\" name=\"slot\" text=\"##heroslot" +
                 n +
                 "##\"/>"
                 "<node type=\"node\" name=\"xp\"><children><node type=\"node\" name=\"bar\"/>"
                 "<node type=\"label\" name=\"text\" text=\"\"/></children></node></children></node>";
    }
    return "<node type=\"layerext\"><children><node type=\"heroessquad\" name=\"squad\"><children>" + slots +
           "</children></node></children></node>";
}

class HeroesSquadNodeTest : public HeroScreensTest {
protected:
    // Choose the squad before calling this, since the slot macros are resolved during the load.
    // The returned pointer is not owning: it lives as long as the fixture's layer, and it is null
    // if the node is not a squad widget.
    HeroesSquadNode* open() {
        layer = loadFile<LayerExt>("ini/launch.xml", widget());
        push(layer);
        return dynamic_cast<HeroesSquadNode*>(layer->getChildByPath("squad"));
    }
    IntrusivePtr<LayerExt> layer;
};

}  // namespace

TEST_F(HeroesSquadNodeTest, SlotsShowTheSelectedHeroOrAdd) {
    select({3});
    HeroesSquadNode* squad = open();
    ASSERT_NE(squad, nullptr);
    EXPECT_EQ(macros::get("hero1_isselect"), "yes");
    EXPECT_EQ(macros::get("hero2_nonselect"), "yes");
    // Heroes count from 0 and the slot's text from 1, so hero 3 reads 4. The empty second slot
    // reads 1, so emptiness has to be judged by the nonselect macro, not by this number.
    EXPECT_EQ(textAt(squad, "hero1/slot"), "4");
    EXPECT_EQ(textAt(squad, "hero2/slot"), "1");
    EXPECT_TRUE(visibleAt(squad, "hero1/hero"));
    EXPECT_TRUE(visibleAt(squad, "hero2/add"));
    EXPECT_FALSE(visibleAt(squad, "hero2/xp"));
    // The selection changes while the widget is open, and the slots follow without a reload: the
    // layout's placeholder image gives way to the hero's icon.
    select({3, 1});
    EXPECT_EQ(getNodeByPath<mlMenuItem>(squad, "hero1/hero")->getImageNormal(),
              "images/map/choose/icon_heroes/hero4.png");
    EXPECT_EQ(getNodeByPath<mlMenuItem>(squad, "hero2/hero")->getImageNormal(),
              "images/map/choose/icon_heroes/hero2.png");
    EXPECT_FALSE(visibleAt(squad, "hero2/add"));
    select({3});
    EXPECT_TRUE(visibleAt(squad, "hero2/add"));
    EXPECT_FALSE(visibleAt(squad, "hero2/hero"));
}

TEST_F(HeroesSquadNodeTest, EmptySlotVideoAsksForAHeroFirst) {
    select({3});
    HeroesSquadNode* squad = open();
    ASSERT_NE(squad, nullptr);
    // Callback names count slots from 1, so "video2" is the empty slot. It shows a message instead
    // of requesting a video.
    squad->get_callback_by_description("video2")(nullptr);
    EXPECT_EQ(videos.requests, 0);
    ASSERT_FALSE(eng::Platform::instance().messageBoxes().empty());
    EXPECT_EQ(eng::Platform::instance().messageBoxes().back(),
              (eng::MessageBoxRecord{"", "Please choose hero before"}));
    // There are only two slots, so a third name yields an empty callback.
    EXPECT_FALSE(squad->get_callback_by_description("video3"));
}

TEST_F(HeroesSquadNodeTest, VideoPaysTheSlotsHeroAndRefreshesItsExperience) {
    select({3});
    setXp(3, 150);
    HeroesSquadNode* squad = open();
    ASSERT_NE(squad, nullptr);
    step(1.0f, 3);
    // 150 points are 50 into a level that starts at 100 and spans 200. The video adds a tenth of
    // the span, 20, giving 170 and the text 70/200.
    EXPECT_EQ(textAt(squad, "hero1/xp/text"), "50/200");
    squad->get_callback_by_description("video1")(nullptr);
    EXPECT_EQ(videos.requests, 1);
    videos.answer(true);
    EXPECT_FLOAT_EQ(xp(3), 170);
    step(1.0f, 3);
    EXPECT_EQ(textAt(squad, "hero1/xp/text"), "70/200");
    // A second result without a new request pays nothing.
    videos.answer(true);
    EXPECT_FLOAT_EQ(xp(3), 170);
}

TEST_F(HeroesSquadNodeTest, RoomFromTheSecondSlotPutsTheCardsHeroThere) {
    select({3});
    HeroesSquadNode* squad = open();
    ASSERT_NE(squad, nullptr);
    // video() takes the slot from 0, unlike the callback names. The request is left unanswered so
    // that the widget is still subscribed when the room opens.
    squad->video(0);
    EXPECT_EQ(videos.subscribers(), 1u);
    squad->get_callback_by_description("changehero2")(nullptr);
    step(0.1f, 3);
    auto* room = dynamic_cast<HeroRoom2*>(top());
    ASSERT_NE(room, nullptr);
    // Under the room the widget is off the screen and no longer waits for its video.
    EXPECT_EQ(videos.subscribers(), 0u);
    // Without a button, the hero is given directly by its index.
    room->openHeroCard(nullptr, 4);
    step(0.1f, 4);
    ASSERT_NE(room->getCard(), nullptr);
    room->getCard()->get_callback_by_description("squad:in")(nullptr);
    // The room was opened for the second slot, so hero 4 goes there and hero 3 keeps the first.
    EXPECT_EQ(UserData::shared().hero_getSelected(), (std::vector<int>{3, 4}));
    // The active slot lives in the shared player data and would outlast this test, so it is reset
    // to none.
    UserData::shared().hero_setActiveSlot(-1);
}
