// The hero room: its list items, the card it opens and the rewarded video for experience.
#include <gtest/gtest.h>

#include "markup/macros.h"
#include "markup/scroll_menu.h"
#include "meta/hero_card.h"
#include "meta/hero_room2.h"
#include "tests/meta/hero_room2_fixture.h"

namespace {

// The fixture holds the room by a strong pointer, so a test can still ask a closed room for its
// parent. Experience, skills and macros are set before open(), because the items are checked as
// soon as it returns.
class HeroRoom2Test : public HeroScreensTest {
protected:
    IntrusivePtr<HeroRoom2> open() { return room = push(HeroRoom2::create()); }
    // The index counts from 0 but the node names from 1: item(2) looks up "heroes/hero3".
    eng::Node* item(int index) { return room->getChildByPath("heroes/hero" + std::to_string(index + 1)); }
    IntrusivePtr<HeroRoom2> room;
};

}  // namespace

TEST_F(HeroRoom2Test, ListHasOneItemPerHeroEarlierOnesAbove) {
    open();
    ScrollMenu* list = room->getList();
    ASSERT_NE(list, nullptr);
    ASSERT_EQ(list->getItemsCount(), 5);
    for (int i = 0; i < 5; ++i) {
        ASSERT_NE(item(i), nullptr);
        // The order falls with the index, 0 for the first hero down to -4 for the fifth, so an
        // earlier item is drawn over a later one.
        EXPECT_EQ(item(i)->getLocalZOrder(), -i);
    }
}

// With a free point the item offers training; without, experience and the video.
TEST_F(HeroRoom2Test, ItemShowsTrainingOrExperience) {
    struct Case {
        std::vector<unsigned> skills;
        const char* alwaysShowExp;
        bool train, experience, video;
    };
    // At level 2, one trained skill leaves a point free and two leave none. The macro "yes" adds
    // the experience beside the training button but does not bring the video.
    const Case cases[] = {
        {{1, 0, 0, 0, 0}, "no", true, false, false},
        {{1, 0, 0, 0, 0}, "yes", true, true, false},
        {{1, 1, 0, 0, 0}, "no", false, true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.alwaysShowExp);
        // The first and third rows share the macro value "no", so the second skill is traced too,
        // to tell them apart.
        SCOPED_TRACE(c.skills[1]);
        macros::set("showexp", c.alwaysShowExp);
        setXp(0, 350);  // level 2
        setSkills(0, c.skills);
        open();
        EXPECT_EQ(visibleAt(item(0), "menu_train"), c.train);
        EXPECT_EQ(visibleAt(item(0), "menu_hp/hp"), c.experience);
        EXPECT_EQ(visibleAt(item(0), "menu_hp/watchvideo"), c.video);
        EXPECT_EQ(visibleAt(item(0), "menu_hp/text"), c.video);
        room->removeFromParent();
    }
}

TEST_F(HeroRoom2Test, ItemCountsTheExperienceOfTheLevel) {
    // Level 1 starts at 100 and spans 200, so 200 points show as 200 - 100 = 100 of 200 and the
    // bar is scaled to 0.5.
    setXp(0, 200);
    open();
    step(0.5f, 3);
    EXPECT_EQ(textAt(item(0), "head/level/level"), "1");
    EXPECT_EQ(textAt(item(0), "menu_hp/hp/text"), "100/200");
    EXPECT_FLOAT_EQ(getNodeByPath(item(0), "menu_hp/hp/bar")->getScaleX(), 0.5f);
}

// The effect shows when the level rose since the item last showed it, not on first show.
TEST_F(HeroRoom2Test, LevelEffectOnlyWhenTheLevelRose) {
    struct Case {
        const char* shown;
        bool effect;
    };
    // 650 points make level 3. Writing "2" into the label imitates an item that last showed a
    // lower level; "0" imitates one that has shown none yet.
    for (const Case& c : {Case{"2", true}, Case{"0", false}}) {
        SCOPED_TRACE(c.shown);
        setXp(0, 650);
        open();
        auto* level = getNodeByPath<Text>(item(0), "head/level/level");
        ASSERT_NE(level, nullptr);
        eng::Node* parent = level->getParent();
        // The effect is added beside the level label, under the same parent, so one extra child
        // there means that it was shown.
        size_t before = parent->getChildren().size();
        level->setString(c.shown);
        HeroRoom2::fetchHeroCard(item(0), 0);
        EXPECT_EQ(level->getString(), "3");
        EXPECT_EQ(parent->getChildren().size(), before + (c.effect ? 1 : 0));
        if (c.effect) {
            EXPECT_EQ(textAt(parent, "levelup"), "3");
        }
        room->removeFromParent();
    }
}

TEST_F(HeroRoom2Test, HeadCentresNameAndLevelTogether) {
    open();
    EXPECT_FLOAT_EQ(getNodeByPath(item(0), "head/name")->getPosition().x, 180);
    EXPECT_FLOAT_EQ(getNodeByPath(item(0), "head/level")->getPosition().x, 230);
    EXPECT_FLOAT_EQ(getNodeByPath(item(0), "head/level")->getPosition().y, 60);
}

TEST_F(HeroRoom2Test, HeroIndexFromTheButtonsAncestors) {
    open();
    eng::Node* button = getNodeByPath(item(2), "menu_hp/watchvideo");
    auto loose = eng::Node::create();
    // The search climbs from the button to the item holding it, here hero3, and gives 2. The list
    // contains the items but lies under none of them, so it gives -1, as do a detached node and
    // null.
    EXPECT_EQ(HeroRoom2::computeIndexHeroByButton(button), 2);
    EXPECT_EQ(HeroRoom2::computeIndexHeroByButton(loose.get()), -1);
    EXPECT_EQ(HeroRoom2::computeIndexHeroByButton(room->getList()), -1);
    EXPECT_EQ(HeroRoom2::computeIndexHeroByButton(nullptr), -1);
}

TEST_F(HeroRoom2Test, CardOpensAfterItsDelayAndClosesBackToTheRoom) {
    open();
    // With -1 as the index, the hero is taken from the item that holds the button.
    room->openHeroCard(getNodeByPath(item(1), "menu_train"), -1);
    EXPECT_EQ(notes(), (std::vector<std::string>{"opencard"}));
    // The note is sent at once, but the card exists only after the delay, so getCard() must be
    // expected to return null in between.
    EXPECT_EQ(room->getCard(), nullptr);
    step(0.1f, 3);
    ASSERT_NE(room->getCard(), nullptr);
    EXPECT_EQ(room->getCard()->getHeroIndex(), 1);
    EXPECT_EQ(top(), room->getCard());
    EXPECT_FALSE(room->isVisible());
    EXPECT_TRUE(UserData::shared().get<bool>("newlabelhs1", false));
    // Back goes to the topmost layer: the first press closes the card and shows the room again,
    // the second closes the room.
    back();
    step(0.1f, 4);
    EXPECT_EQ(room->getCard(), nullptr);
    EXPECT_TRUE(room->isVisible());
    EXPECT_EQ(notes(), (std::vector<std::string>{"opencard", "closecard"}));
    EXPECT_EQ(top(), room.get());
    back();
    step(0.1f, 4);
    EXPECT_EQ(room->getParent(), nullptr);
}

// A tenth of the level's span per watched video; nothing at the top level or when skipped.
TEST_F(HeroRoom2Test, WatchedVideoAddsExperience) {
    struct Case {
        float xp;
        bool watched;
        float after;
        const char* report;
    };
    // At 150 the level spans 100 to 300, so a tenth adds 20; at 50 it spans 0 to 100 and adds 10.
    // The top level gains nothing, yet its report still says successful.
    const Case cases[] = {
        {150, true, 170, "place:shop,product:hero0,value:successful"},
        {50, true, 60, "place:shop,product:hero0,value:successful"},
        {600, true, 600, "place:shop,product:hero0,value:successful"},
        {150, false, 150, "place:shop,product:hero0,value:failed"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.xp);
        setXp(0, c.xp);
        reports.events.clear();
        open();
        room->showVideo(getNodeByPath(item(0), "menu_hp/watchvideo"), -1);
        EXPECT_EQ(videos.requests, 1);
        // While the answer is awaited, the block layer is attached to the scene.
        EXPECT_NE(room->getBlockLayer()->getParent(), nullptr);
        videos.answer(c.watched);
        EXPECT_FLOAT_EQ(xp(0), c.after);
        EXPECT_EQ(reports.named("Video"), (std::vector<std::string>{c.report}));
        EXPECT_EQ(videos.subscribers(), 0u);
        // The stored value is compared only in the rows where experience changed.
        if (c.after != c.xp) {
            EXPECT_FLOAT_EQ(std::stof(saved("hero_exphero1")), c.after);
        }
        room->removeFromParent();
        room.reset();
        videos.requests = 0;
    }
}

// Results of videos others asked for (the shop's) pay the room nothing; a closed room
// hears nothing.
TEST_F(HeroRoom2Test, OnlyItsOwnVideoPays) {
    setXp(0, 150);
    open();
    // This result arrives before the room has asked for a video, so it must not pay.
    videos.answer(true);
    EXPECT_FLOAT_EQ(xp(0), 150);
    room->showVideo(getNodeByPath(item(0), "menu_hp/watchvideo"), -1);
    // The room leaves with its request still unanswered; it must unsubscribe on the way out, or
    // the late answer would pay the hero.
    room->disappearance();
    step(0.1f, 2);
    EXPECT_EQ(room->getParent(), nullptr);
    EXPECT_EQ(videos.subscribers(), 0u);
    videos.answer(true);
    EXPECT_FLOAT_EQ(xp(0), 150);
}

TEST_F(HeroRoom2Test, VideoUnderNoHeroGivesNothing) {
    open();
    // The list lies under no hero's item, so the index is -1 and no video is requested.
    room->showVideo(room->getList(), -1);
    EXPECT_EQ(videos.requests, 0);
}
