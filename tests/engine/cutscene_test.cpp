/*
 * Checks that a cutscene described in XML becomes a tree of nodes, that its keys move those nodes,
 * and that playback ends with one callback. Most tests build the same small scene from text and
 * differ in the image path they put into it. Frames are set directly with gotoFrame(), or reached
 * by time through the director or update(). The last tests feed in broken input, where the loader
 * answers null or builds what it can.
 */
#include "engine/cutscene.h"

#include <fstream>

#include "engine/director.h"
#include "engine/label.h"
#include "engine/scene.h"
#include "engine/sprite.h"
#include "tests/engine/texture_test_support.h"

namespace eng {
namespace {

class CutsceneTest : public test::MediaTest {
protected:
    // The image path is the only part that varies; tests that look only at hero pass an empty one.
    // At 10 frames a second the 31 frames run from 0 to 30, which is three seconds.
    std::string scene(const std::string& image) {
        return R"(<cutscene frames="31" fps="10" width="480" height="320">
                    <node name="sky" image=")" +
               image + R"(" x="240" y="160" z="-1"/>
                    <node name="hero" x="0" y="80" opacity="200">
                      <key frame="10" x="0" visible="true"/>
                      <key frame="20" x="100" rotation="30" visible="false"/>
                      <key frame="30" opacity="0"/>
                      <label name="says" font=")" +
               test::dataPath("tiny_font.fnt") + R"(" text="AB" y="20"/>
                    </node>
                  </cutscene>)";
    }
};

TEST_F(CutsceneTest, BuildsItsNodeTree) {
    auto cut = CutsceneNode::createFromText(scene(test::writePng(tmp(), "sky.png", 48, 32)));
    ASSERT_TRUE(cut);
    EXPECT_EQ(cut->getFrameCount(), 31);
    EXPECT_FLOAT_EQ(cut->getFrameRate(), 10);
    EXPECT_EQ(cut->getContentSize(), Size(480, 320));
    auto* sky = dynamic_cast<Sprite*>(cut->getChildByName("sky"));
    ASSERT_TRUE(sky);
    EXPECT_EQ(sky->getContentSize(), Size(48, 32));
    EXPECT_EQ(sky->getLocalZOrder(), -1);
    Node* hero = cut->getChildByName("hero");
    ASSERT_TRUE(hero);
    EXPECT_EQ(hero->getOpacity(), 200);
    auto* says = dynamic_cast<Label*>(hero->getChildByName("says"));
    ASSERT_TRUE(says);
    EXPECT_EQ(says->getContentSize(), Size(21, 16));
}

TEST_F(CutsceneTest, KeysMoveTheirNodesFrameByFrame) {
    auto cut = CutsceneNode::createFromText(scene(""));
    ASSERT_TRUE(cut);
    Node* hero = cut->getChildByName("hero");
    struct Case {
        int frame;
        float x, rotation;
        bool visible;
        int opacity;
    };
    // At frame 15, x is half way between its keys at 10 and 20: 0 + 100 * 5 / 10 = 50. Past its
    // last key x stays at 100. Opacity has one key, at 30, so it holds 200 until then and does not
    // fade towards 0.
    const Case cases[] = {
        {0, 0, 0, true, 200},    // before its first key a property keeps the node's value
        {15, 50, 0, true, 200},  // x half way; rotation waits for its only key; visibility switches at the
                                 // later key
        {20, 100, 30, false, 200},
        {25, 100, 30, false, 200},
        {30, 100, 30, false, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.frame);
        cut->gotoFrame(c.frame);
        EXPECT_FLOAT_EQ(hero->getPositionX(), c.x);
        EXPECT_FLOAT_EQ(hero->getRotation(), c.rotation);
        EXPECT_EQ(hero->isVisible(), c.visible);
        EXPECT_EQ(hero->getOpacity(), c.opacity);
    }
}

TEST_F(CutsceneTest, PlaysOnceFromFrameZeroAndCallsBackAtTheLastFrame) {
    auto cut = CutsceneNode::createFromText(scene(""));
    ASSERT_TRUE(cut);
    auto root = Scene::create();
    root->addChild(cut.get());
    Director& director = Director::instance();
    director.runWithScene(root);
    // The scene change is applied by a step, so this one makes the cutscene part of the running
    // scene before play() starts.
    director.step(0);
    // Moving away from the start first makes the return to frame 0 in play() visible.
    cut->gotoFrame(25);
    int calls = 0;
    cut->play([&] { ++calls; });
    EXPECT_EQ(cut->getCurrentFrame(), 0);
    // A step of 0.1 seconds is one frame at this rate, so 29 steps stop just before the last
    // frame, 30, and the callback must still be waiting.
    for (int i = 0; i < 29; ++i) director.step(0.1f);
    EXPECT_EQ(cut->getCurrentFrame(), 29);
    EXPECT_EQ(calls, 0);
    director.step(0.1f);
    EXPECT_EQ(calls, 1);
    EXPECT_FALSE(cut->isPlaying());
    director.step(0.1f);
    EXPECT_EQ(calls, 1);  // no loop
    EXPECT_EQ(cut->getCurrentFrame(), 30);
}

// A huge frame rate puts the first update beyond the int range: it ends the scene instead.
TEST_F(CutsceneTest, AHugeFrameRateReachesTheLastFrameOnTheFirstUpdate) {
    auto cut = CutsceneNode::createFromText(R"(<cutscene frames="120" fps="7.7e26"><node/></cutscene>)");
    ASSERT_TRUE(cut);
    int calls = 0;
    cut->play([&] { ++calls; });
    // 0.1 seconds at this rate is 7.7e25 frames, which no int can hold; the result has to be the
    // last frame, 120 - 1 = 119. The update is called directly, so no scene has to run.
    cut->update(0.1f);
    EXPECT_EQ(cut->getCurrentFrame(), 119);
    EXPECT_EQ(calls, 1);
}

TEST_F(CutsceneTest, BrokenFilesGiveNothingAndMissingImagesKeepTheTree) {
    EXPECT_FALSE(CutsceneNode::createFromText("<scene/>"));
    EXPECT_FALSE(CutsceneNode::createFromText("not xml"));
    EXPECT_FALSE(CutsceneNode::createFromFile(tmp() + "/none.xml"));
    auto cut = CutsceneNode::createFromText(scene(tmp() + "/missing.png"));
    // An image that cannot be loaded costs only the picture: the node stays findable by name and
    // the failure is logged.
    ASSERT_TRUE(cut);
    EXPECT_TRUE(cut->getChildByName("sky"));
    EXPECT_TRUE(logged("missing.png"));
    auto odd = CutsceneNode::createFromText(
        R"(<cutscene frames="-5" fps="0"><node><key frame="99" x="1"/></node></cutscene>)");
    ASSERT_TRUE(odd);
    // A negative frame count becomes a single frame and a rate of zero becomes 30, while a key far
    // past the end does not stop the load.
    EXPECT_EQ(odd->getFrameCount(), 1);
    EXPECT_FLOAT_EQ(odd->getFrameRate(), 30);
}

TEST_F(CutsceneTest, MangledSceneFilesNeverBreakTheLoader) {
    size_t built = 0;
    test::forEachMangling(scene(""), [&](const std::string& xml) {
        // A mangled text may be refused, but a tree that is built must also survive a jump between
        // its keys.
        if (auto cut = CutsceneNode::createFromText(xml)) {
            ++built;
            cut->gotoFrame(15);
        }
    });
    // Without this check the test would pass even if the loader refused every variant and
    // gotoFrame() never ran.
    EXPECT_GT(built, 0u);
}

}  // namespace
}  // namespace eng
