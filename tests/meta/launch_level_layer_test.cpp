/*
 * These tests build the two kinds of level launch window from small layouts on disk and read the
 * results back from the macros and the node tree. A test first writes or keeps the fixture's
 * layouts and player data, then calls prepareServices(), then create(), because the window takes
 * its numbers and its children from them while it is being built. Node names that contain macros
 * show which values the layout received.
 */
#include "meta/launch_level_layer.h"

#include "markup/macros.h"
#include "tests/meta/map_fixture.h"

namespace {

class LaunchTest : public MapTest {};

TEST_F(LaunchTest, TheSecondLaunchWindowGivesItsLayoutTheLevelsNumbers) {
    prepareServices();
    // Level index 0 gets a score of 2, hence two visible stars below and no third or hard star.
    user().level_setScoresByIndex(0, 2);
    IntrusivePtr<LaunchLevelLayer2> window = LaunchLevelLayer2::create(0, false);
    ASSERT_NE(window, nullptr);
    // The values follow level_1 of the fixture's ini/levels.xml: fuel 2 and 3 are the costs, star3
    // and starhard give 30 and 60 gold, and index 0 is shown as level 1.
    const std::pair<const char*, const char*> expected[] = {
        {"levelindex", "1"},        {"cost_normalmode", "2"},
        {"cost_hardmode", "3"},     {"gold_normalmode", "30"},
        {"gold_hardmode", "60"},    {"tickets_normalmode", "1"},
        {"tickets_hardmode", "2"},  {"preview_caption", "gamechoose_level1"},
        {"use_fuel", "yes"},        {"unuse_fuel", "no"},
        {"with_heroes", "no"},      {"star1_visible", "yes"},
        {"star2_visible", "yes"},   {"star3_visible", "no"},
        {"starhard_visible", "no"},
    };
    for (auto [name, value] : expected) EXPECT_EQ(macros::get(name), value) << name;
    EXPECT_NE(window->getChildByPath("level_1"), nullptr);
}

TEST_F(LaunchTest, TheModeButtonsShowOnePaneAtATime) {
    prepareServices();
    IntrusivePtr<LaunchLevelLayer2> window = LaunchLevelLayer2::create(0, false);
    ASSERT_NE(window, nullptr);
    // The path has to exist in the layout, since the result is used without a null check.
    auto shown = [&](const char* path) { return window->getChildByPath(path)->isVisible(); };
    EXPECT_EQ(window->getMode(), kGameModeNormal);
    EXPECT_TRUE(shown("normal") && shown("caption/normal"));
    EXPECT_FALSE(shown("hard") || shown("caption/hard"));
    window->get_callback_by_description("hard")(nullptr);
    EXPECT_EQ(window->getMode(), kGameModeHard);
    EXPECT_TRUE(shown("hard") && shown("caption/hard"));
    EXPECT_FALSE(shown("normal") || shown("caption/normal"));

    // Index 3 comes after the three normal locations 0 to 2. In survival neither mode pane is
    // shown.
    IntrusivePtr<LaunchLevelLayer2> survival = LaunchLevelLayer2::create(3, true);
    ASSERT_NE(survival, nullptr);
    EXPECT_EQ(survival->getMode(), kGameModeSurvival);
    EXPECT_FALSE(survival->getChildByPath("normal")->isVisible());
    EXPECT_FALSE(survival->getChildByPath("hard")->isVisible());
}

TEST_F(LaunchTest, TheFirstLaunchWindowShowsTheStarSlotsAndLocksHardUntilTheLevelIsFinished) {
    image("images/star.png", 10, 10);
    // The preview is fitted to 140x135, so 140 / 560 and 135 / 540 both give the scale 0.25
    // expected below.
    image("images/maps/map1.jpg", 560, 540);
    write("ini/map/choose.xml", R"(<w type="layerext">
        <paramcollection previewSize="140x135"/>
        <children>
            <node type="node" name="preview"/>
            <node type="node" name="gear_##gear_normalmode##"/>
            <node type="nodeext" name="normal">
                <paramcollection starimage="images/star.png" star3="0x0,20x0,40x0"/>
                <children><node type="node" name="stars"/></children>
            </node>
            <node type="nodeext" name="hard">
                <paramcollection star1="20x0" star3="0x0,20x0,40x0"/>
                <children><node type="node" name="stars"/></children>
            </node>
            <node type="node" name="hard_lock"/>
        </children>
    </w>)");
    prepareServices();
    struct Case {
        int passed;
        bool hard;
    };
    // With no pass the lock covers the hard mode; one pass shows the pane and hides the lock.
    for (Case c : {Case{0, false}, Case{1, true}}) {
        user().level_setCountPassed(c.passed);
        IntrusivePtr<LaunchLevelLayer> window = LaunchLevelLayer::create(0);
        ASSERT_NE(window, nullptr);
        // One slot per position in star3, although no score was set here.
        EXPECT_EQ(window->getChildByPath("normal/stars")->getChildrenCount(), 3u);
        EXPECT_EQ(window->getChildByPath("hard")->isVisible(), c.hard);
        EXPECT_EQ(window->getChildByPath("hard_lock")->isVisible(), !c.hard);
        // The layout leaves "preview" childless, so its first child is the picture the window
        // added.
        eng::Node* preview = window->getChildByPath("preview")->getChildren().at(0).get();
        EXPECT_FLOAT_EQ(preview->getScaleX(), 0.25f);
        // The window's macros are gone once it is read.
        EXPECT_FALSE(macros::isDefined("gear_normalmode"));
        EXPECT_FALSE(macros::isDefined("cost_normalmode"));
    }
}

TEST_F(LaunchTest, AFirstLaunchWindowWithoutItsPanesIsNotBuilt) {
    // One absent pane is enough: "normal" is present here and "hard" is not.
    write("ini/map/choose.xml",
          R"(<w type="layerext"><children><node type="node" name="normal"/></children></w>)");
    prepareServices();
    EXPECT_EQ(LaunchLevelLayer::create(0), nullptr);
    EXPECT_EQ(logged("lacks its \"normal\" or \"hard\" pane"), 1);
}

}  // namespace
