/*
 * Tests a spine node loaded from markup, comparing what its attributes and events ask for with the
 * state of the engine skeleton underneath. The fixture writes the skeleton and atlas files, puts
 * the node under a running layer and wraps the given actions in an event list named "go". The
 * skeleton exists once both files have been named, so the tests differ mainly in whether a request
 * comes before or after that moment, or finds a file that cannot be read.
 */
#include "markup/spine_node.h"

#include "tests/markup/node_ext_fixture.h"

namespace {

class SpineNodeTest : public NodeExtTest {
protected:
    void SetUp() override {
        NodeExtTest::SetUp();
        write("spine/hero.json",
              R"({"animations": {"idle": 1.0, "walk": 0.5, "die": 2.0}, "skins": ["default", "gold"]})");
        write("spine/hero.atlas", "# no pages\n");
    }
    // A running spine node read from `attributes`.
    IntrusivePtr<SpineNode> spine(const std::string& attributes, const std::string& events = "") {
        // The strings are pasted into the markup as they are: `attributes` must be complete
        // name="value" pairs, and `events` may stay empty, which leaves "go" without actions.
        auto layer = LayerExt::create();
        runScene(layer.get());
        auto node = loadText<SpineNode>(R"(<s type="spine" )" + attributes + "><events><list name=\"go\">" +
                                        events + "</list></events></s>");
        layer->addChild(node.get());
        return node;
    }
};

TEST_F(SpineNodeTest, PropertiesBeforeTheFilesWaitAndApplyInOrder) {
    // Set before the node is loaded, so that ##skin## has a value when the attribute is read.
    macros::set("skin", "gold");
    auto node = spine(R"(spinePlay="walk" spineSkin="##skin##" spineFlipX="yes" spineMixTime="0.25"
                         spineSkeleton="spine/hero.json" spineNext="idle" spineAtlas="spine/hero.atlas")");
    ASSERT_TRUE(node->getInitialized());
    eng::SkeletonNode* s = node->getSkeleton();
    EXPECT_EQ(s->getCurrentAnimation(), "walk");
    EXPECT_EQ(s->getQueuedCount(), 1u);  // "spineNext" came before the atlas, so it waited too
    EXPECT_EQ(s->getSkin(), "gold");
    EXPECT_TRUE(s->getFlipX());
    // Neither pair is the walk-to-idle change this markup plays, so the mix time has to act as a
    // default and not belong to one pair.
    EXPECT_FLOAT_EQ(s->getMix("walk", "die"), 0.25f);
    EXPECT_FLOAT_EQ(s->getMix("die", "idle"), 0.25f);
    EXPECT_TRUE(node->setProperty("spineDebugBones", "yes"));
    EXPECT_TRUE(s->getDebugBonesEnabled());
    EXPECT_FALSE(node->setProperty("spineWhatever", "1"));
    EXPECT_FALSE(node->setProperty("colour", "1"));
}

TEST_F(SpineNodeTest, AnimateEventsBeforeInitialisationPlayWhenTheNodeInitialises) {
    auto node = spine("", R"(<spineAnimate play="walk" next="idle" nextMixTime="0.4"/>)");
    node->runEvent("go");
    EXPECT_FALSE(node->getInitialized());
    // One file is not enough; the atlas on the next line completes the pair and releases the
    // waiting actions.
    node->setProperty("spineSkeleton", "spine/hero.json");
    node->setProperty("spineAtlas", "spine/hero.atlas");
    ASSERT_TRUE(node->getInitialized());
    EXPECT_EQ(node->getCurrentAnimation(), "walk");
    EXPECT_EQ(node->getSkeleton()->getQueuedCount(), 1u);
    EXPECT_FLOAT_EQ(node->getSkeleton()->getMix("walk", "idle"), 0.4f);  // the mix waited too
}

TEST_F(SpineNodeTest, AnimateEventsOnAnInitialisedNode) {
    auto node = spine(R"(spineSkeleton="spine/hero.json" spineAtlas="spine/hero.atlas" spinePlay="idle")",
                      R"(<spineAnimate play="walk" mixTime="0.3" loop="no"/>
                         <spineAnimate next="die" nextMixTime="0.2" nextDelay="5"/>)");
    // The two actions run in order: the first switches from "idle" to "walk", so the second sets
    // its mix from "walk" to "die".
    node->runEvent("go");
    eng::SkeletonNode* s = node->getSkeleton();
    EXPECT_FLOAT_EQ(s->getMix("idle", "walk"), 0.3f);
    EXPECT_FLOAT_EQ(s->getMix("walk", "die"), 0.2f);  // from what played then
    ASSERT_NE(s->getCurrent(), nullptr);
    EXPECT_FALSE(s->getCurrent()->loop);
    EXPECT_EQ(s->getQueuedCount(), 1u);
}

TEST_F(SpineNodeTest, UnreadableSkeletonLeavesTheNodeUninitialisedAndQuiet) {
    write("spine/broken.json", "not a skeleton");
    for (const char* file : {"spine/missing.json", "spine/broken.json"}) {
        // Both resets run for each file, so the second pass counts its own message from zero.
        resetLogOnce();
        eng::Platform::instance().clearLog();
        auto node = spine(
            std::string(R"(spinePlay="walk" spineAtlas="spine/hero.atlas" spineSkeleton=")") + file + "\"",
            R"(<spineAnimate play="walk" next="idle" mixTime="1" nextMixTime="1"/>)");
        EXPECT_FALSE(node->getInitialized()) << file;
        EXPECT_EQ(node->getSkeleton(), nullptr);
        node->runEvent("go");
        // A known property is still accepted when there is no skeleton to apply it to.
        EXPECT_TRUE(node->setProperty("spineFlipX", "yes"));
        EXPECT_EQ(node->getCurrentAnimation(), "");
        EXPECT_EQ(logged("spine node cannot load its skeleton"), 1) << file;
        step(1);
    }
}

TEST_F(SpineNodeTest, SkeletonsKeepCloseToTheirPaceWhenTheGameIsSpedUp) {
    auto node = spine(R"(spineSkeleton="spine/hero.json" spineAtlas="spine/hero.atlas" spinePlay="die")");
    struct Case {
        float gameScale, skeletonScale;
    };
    // The expected scale is 1.0625 / (gameScale + 0.0625). At game scale 4 that is about 0.26, so
    // the skeleton runs at about 1.05 times its normal pace instead of 4.
    for (Case c : {Case{1, 1}, Case{2, 1.0625f / 2.0625f}, Case{4, 1.0625f / 4.0625f}}) {
        director().setTimeScale(c.gameScale);
        // The step gives the node an update under the new game scale before the check.
        step(0.01f);
        EXPECT_FLOAT_EQ(node->getSkeleton()->getTimeScale(), c.skeletonScale) << c.gameScale;
    }
}

}  // namespace
