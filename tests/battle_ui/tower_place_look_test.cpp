// The look of a tower place: one picture while it waits to be dug, a pulse of fifteen
// pictures once it takes a tower, or the events of "ini/gamescene/towerplace.xml".
#include <gtest/gtest.h>

#include <cstdio>
#include <set>

#include "battle_ui/tower_place.h"
#include "engine/animate.h"
#include "engine/texture.h"
#include "tests/battle_ui/tower_menus_fixture.h"

// Adds the pictures of a place to the content of the menu tests, so that the tests can tell by
// file name which one is shown.
class TowerPlaceTest : public TowerMenusTest {
protected:
    void SetUp() override {
        TowerMenusTest::SetUp();
        image("images/gamescene/unactive_slot.png", 12, 8);
        // Two digits are kept for each number, so the files run from active_slot_01 to
        // active_slot_15 and from 10001 to 10015.
        for (int i = 1; i <= 15; ++i) {
            char own[64], opponent[64];
            std::snprintf(own, sizeof own, "images/gamescene/active_slot/active_slot_%02d.png", i);
            std::snprintf(opponent, sizeof opponent, "images/gamescene/opponent_slot/100%02d.png", i);
            image(own, 12, 8);
            image(opponent, 12, 8);
        }
    }
    static IntrusivePtr<TowerPlaceView> makePlace(bool active, bool opponent) {
        TowerPlaseDef def;
        def.position = {10, 20};
        def.active = active;
        def.opponent = opponent;
        return TowerPlaceView::create(def);
    }
    // The shown picture's path below the content folder.
    std::string shownImage(const TowerPlaceView& place) const {
        // A place without a view or a texture gives an empty string, so a comparison fails with a
        // readable message instead of a crash.
        eng::Texture* texture = place.getView() ? place.getView()->getTexture() : nullptr;
        return texture ? std::filesystem::path(texture->path()).lexically_relative(root).string() : "";
    }
    // Null when no pulse is running under the tag. The place must have a view, so this is not for
    // places that are drawn by events.
    static const eng::RepeatForever* pulse(const TowerPlaceView& place) {
        return dynamic_cast<const eng::RepeatForever*>(
            place.getView()->getActionByTag(TowerPlaceView::kPulseActionTag));
    }
};

// An undug opponent place borrows the last picture of its pulse, 10015, while an active one starts
// at the first, 10001. The pulse depends on the active flag alone.
TEST_F(TowerPlaceTest, APlaceShowsItsPictureByItsTwoFlags) {
    struct Case {
        bool active, opponent;
        const char* picture;
    } const cases[] = {
        {false, false, "images/gamescene/unactive_slot.png"},
        {false, true, "images/gamescene/opponent_slot/10015.png"},
        {true, false, "images/gamescene/active_slot/active_slot_01.png"},
        {true, true, "images/gamescene/opponent_slot/10001.png"},
    };
    for (const Case& c : cases) {
        IntrusivePtr<TowerPlaceView> place = makePlace(c.active, c.opponent);
        EXPECT_FALSE(place->isViewByEvents());
        EXPECT_EQ(place->getPosition(), eng::Vec2(10, 20));
        EXPECT_EQ(shownImage(*place), c.picture);
        EXPECT_EQ(pulse(*place) != nullptr, c.active);
    }
}

TEST_F(TowerPlaceTest, EveryActivePlacePulsesAtItsOwnPaceBetweenFourAndSixTenthsOfASecond) {
    // A set keeps different values once, so its size tells how many paces the twenty places got.
    std::set<float> durations;
    for (int i = 0; i < 20; ++i) {
        IntrusivePtr<TowerPlaceView> place = makePlace(true, false);
        auto* animate = dynamic_cast<eng::Animate*>(pulse(*place)->getInnerAction());
        ASSERT_TRUE(animate);
        float duration = animate->getDuration();
        // The small margin allows for rounding when the duration is put together from float
        // values.
        EXPECT_GE(duration, 0.4f - 1e-6f);
        EXPECT_LE(duration, 0.6f + 1e-6f);
        EXPECT_EQ(animate->getAnimation()->getFrames().size(), 15u);
        durations.insert(duration);
    }
    // More than ten different values among twenty rules out a fixed pace and leaves room for a few
    // equal ones.
    EXPECT_GT(durations.size(), 10u);
}

TEST_F(TowerPlaceTest, ADugPlaceStartsToPulse) {
    IntrusivePtr<TowerPlaceView> place = makePlace(false, false);
    EXPECT_FALSE(pulse(*place));
    // Digging has to replace the still picture as well as start the action, on the same place
    // object.
    place->setActive(true);
    EXPECT_TRUE(place->getActive());
    EXPECT_TRUE(pulse(*place));
    EXPECT_EQ(shownImage(*place), "images/gamescene/active_slot/active_slot_01.png");
}

// Once the layout file exists, the flags choose an event instead of a picture. The notes follow
// the calls: undug own, dug own, active opponent, undug opponent.
TEST_F(TowerPlaceTest, WithItsOwnLayoutAPlaceRunsTheEventOfItsFlagsInstead) {
    write("ini/gamescene/towerplace.xml",
          "<place>" + events({"activeSelf", "activeOpponent", "unactiveSelf", "unactiveOpponent"}) +
              "</place>");
    IntrusivePtr<TowerPlaceView> own = makePlace(false, false);
    EXPECT_TRUE(own->isViewByEvents());
    own->setActive(true);
    IntrusivePtr<TowerPlaceView> opponent = makePlace(true, true);
    makePlace(false, true);
    EXPECT_EQ(notes(),
              (std::vector<std::string>{"unactiveSelf", "activeSelf", "activeOpponent", "unactiveOpponent"}));
    // No view is made in this mode, so code that reaches for it must expect null.
    EXPECT_FALSE(own->getView());
}
