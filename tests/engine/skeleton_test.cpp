/*
 * Tests skeleton data and the node that plays it, using animation durations alone to predict each
 * change. Data parsed from JSON goes into a node, whose tracks then advance through update, scaled
 * by a time factor. Each track has a current entry and may have queued ones, and the listener
 * reports starts, completed passes and ends. Most of the tests call update directly; one lets the
 * director do it, to show that a node outside a scene stands still.
 */
#include "engine/skeleton.h"

#include <fstream>

#include "engine/director.h"
#include "engine/scene.h"
#include "tests/engine/texture_test_support.h"

namespace eng {
namespace {

const char* kSkeleton = R"({"animations": {"idle": 1.0, "walk": 0.8, "die": 1.25},
                            "skins": ["default", "gold"], "defaultMix": 0.1})";

// Gives each test a fresh node and a log of its events as strings such as "0:die:start", so that a
// whole sequence can be compared at once.
class SkeletonTest : public test::MediaTest {
protected:
    // The base set-up runs first. The parse result is dereferenced unchecked, which holds because
    // kSkeleton is valid.
    void SetUp() override {
        MediaTest::SetUp();
        node = SkeletonNode::create(*SkeletonData::parse(kSkeleton));
        node->setListener([this](int track, const std::string& name, SkeletonNode::EventKind kind) {
            // Indexed by the enum's value, so the order here has to match the order of EventKind.
            static const char* kinds[] = {"start", "complete", "end"};
            events.push_back(std::to_string(track) + ":" + name + ":" + kinds[int(kind)]);
        });
    }
    RefPtr<SkeletonNode> node;
    std::vector<std::string> events;
};

TEST_F(SkeletonTest, ReadsItsFilesAndRefusesBrokenOnes) {
    std::string dir = tmp();
    std::ofstream(dir + "/knight.json") << kSkeleton;
    test::writePng(dir, "knight.png", 8, 8);
    // The comment and the blank line are skipped, and a page that cannot be loaded is logged and
    // left out, so one page remains of the two named.
    std::ofstream(dir + "/knight.atlas") << "# pages\n\nknight.png\nmissing.png\n";
    auto knight = SkeletonNode::create(dir + "/knight.json", dir + "/knight.atlas");
    ASSERT_TRUE(knight);
    EXPECT_EQ(knight->getData().animations.size(), 3u);
    EXPECT_EQ(knight->getAtlasPages().size(), 1u);
    EXPECT_TRUE(logged("missing.png"));
    EXPECT_EQ(knight->getSkin(), "default");

    // Refused are empty text, a missing or empty animation table, a root that is not an object, a
    // negative duration and JSON that breaks off.
    for (const char* bad :
         {"", "{}", "[1,2]", R"({"animations": {}})", R"({"animations": {"a": -1}})", "{\"animations\":"}) {
        SCOPED_TRACE(bad);
        EXPECT_FALSE(SkeletonData::parse(bad));
    }
    EXPECT_FALSE(SkeletonNode::create(dir + "/none.json", dir + "/knight.atlas"));
    EXPECT_FALSE(SkeletonNode::create(dir + "/knight.json", dir + "/none.atlas"));
}

TEST_F(SkeletonTest, ANonLoopingTrackEndsAtItsDuration) {
    ASSERT_TRUE(node->setAnimation(0, "die", false));
    // An unknown name is refused without disturbing the track: "die" stays current, and the event
    // list below shows nothing for "fly".
    EXPECT_FALSE(node->setAnimation(0, "fly", false));
    EXPECT_EQ(node->getCurrentAnimation(), "die");
    node->update(1.0f);
    EXPECT_EQ(node->getCurrentAnimation(), "die");
    // 1.0 + 0.25 reaches the duration of 1.25 exactly, which must already count as finished. The
    // track is then empty.
    node->update(0.25f);
    EXPECT_EQ(node->getCurrent(), nullptr);
    EXPECT_EQ(events, (std::vector<std::string>{"0:die:start", "0:die:complete", "0:die:end"}));
}

TEST_F(SkeletonTest, AQueuedAnimationStartsWhenTheCurrentPassEnds) {
    node->setAnimation(0, "walk", true);
    node->setMix("walk", "idle", 0.3f);
    node->addAnimation(0, "idle", true);
    node->update(0.5f);
    EXPECT_EQ(node->getCurrentAnimation(), "walk");
    node->update(0.4f);  // the walk's pass ends at 0.8; idle has played 0.1 of it
    ASSERT_TRUE(node->getCurrent());
    EXPECT_EQ(node->getCurrentAnimation(), "idle");
    EXPECT_FLOAT_EQ(node->getCurrent()->time, 0.1f);
    EXPECT_FLOAT_EQ(node->getCurrent()->mixDuration, 0.3f);
    // The old entry completes and ends before the new one starts; listeners can rely on that
    // order.
    EXPECT_EQ(events,
              (std::vector<std::string>{"0:walk:start", "0:walk:complete", "0:walk:end", "0:idle:start"}));
}

TEST_F(SkeletonTest, QueueDelaysCountFromTheStartOfTheEntryBefore) {
    struct Case {
        const char* what;
        bool emptyTrack;
        float delay;
        float firstStep, secondStep;
    };
    // The steps stop just short of the delay and then just pass it: 0.29 and 0.31 around 0.3, 0.49
    // and 0.51 around 0.5. A delay of 0.3 also cuts into the walk's pass of 0.8 instead of waiting
    // for its end.
    const Case cases[] = {
        {"after a playing entry", false, 0.3f, 0.29f, 0.02f},
        {"on an empty track", true, 0.5f, 0.49f, 0.02f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Removes the idle entry left by the case before, without which the second case would not
        // begin on an empty track.
        node->clearTracks();
        if (!c.emptyTrack) node->setAnimation(1, "walk", true);
        node->addAnimation(1, "idle", false, c.delay);
        node->update(c.firstStep);
        EXPECT_NE(node->getCurrentAnimation(1), "idle");
        node->update(c.secondStep);
        EXPECT_EQ(node->getCurrentAnimation(1), "idle");
    }
    // Without a delay an empty track starts at once.
    node->clearTrack(2);
    node->addAnimation(2, "walk", true);
    EXPECT_EQ(node->getCurrentAnimation(2), "walk");
}

TEST_F(SkeletonTest, MixesSkinsFlagsAndTimeScale) {
    EXPECT_FLOAT_EQ(node->getMix("idle", "walk"), 0.1f);  // the default
    node->setMix("idle", "walk", 0.4f);
    EXPECT_FLOAT_EQ(node->getMix("idle", "walk"), 0.4f);
    EXPECT_FLOAT_EQ(node->getMix("walk", "idle"), 0.1f);  // pairs are ordered
    EXPECT_FALSE(node->setSkin("silver"));
    EXPECT_TRUE(node->setSkin("gold"));
    EXPECT_EQ(node->getSkin(), "gold");
    node->setFlipX(true);
    node->setDebugBonesEnabled(true);
    EXPECT_TRUE(node->getFlipX() && node->getDebugBonesEnabled() && !node->getDebugSlotsEnabled());

    node->setTimeScale(2);
    node->setAnimation(0, "die", false);
    // At double speed 0.625 seconds play 1.25, the full length of "die", so the track is empty
    // afterwards.
    node->update(0.625f);
    EXPECT_EQ(node->getCurrent(), nullptr);
}

TEST_F(SkeletonTest, ALongFrameCompletesEveryPassOfALoop) {
    node->setAnimation(0, "walk", true);
    node->update(2.0f);  // 2.5 passes of 0.8
    // Passes end at 0.8 and 1.6; the third would end at 2.4, beyond this frame.
    EXPECT_EQ(std::count(events.begin(), events.end(), "0:walk:complete"), 2);
    EXPECT_EQ(node->getCurrentAnimation(), "walk");
}

// A file may give a duration so short that a frame holds more passes than a float counts.
TEST_F(SkeletonTest, ALoopFarShorterThanAFrameReportsAtMostSixtyFourPasses) {
    auto blink = SkeletonNode::create(*SkeletonData::parse(R"({ "animations": { "blink": 1e-45 } })"));
    int completes = 0;
    blink->setListener([&](int, const std::string&, SkeletonNode::EventKind kind) {
        completes += kind == SkeletonNode::EventKind::Complete;
    });
    blink->setAnimation(0, "blink", true);
    blink->update(0.25f);
    blink->update(0.25f);
    // Two updates at 64 each: the limit applies to each update, and the loop carries on after
    // reaching it.
    EXPECT_EQ(completes, 128);
}

TEST_F(SkeletonTest, ItAdvancesOnlyWhileItsNodeRuns) {
    Director& director = Director::instance();
    node->setAnimation(0, "die", false);
    // Two seconds would have finished "die" had they counted, so finding it still current proves
    // that no time passed.
    director.step(2.0f);  // not in a scene: paused
    EXPECT_EQ(node->getCurrentAnimation(), "die");
    auto scene = Scene::create();
    scene->addChild(node.get());
    director.runWithScene(scene);
    // A step of no length plays nothing, so the next step alone has to carry the animation past
    // 1.25.
    director.step(0);
    director.step(2.0f);
    EXPECT_EQ(node->getCurrent(), nullptr);
}

TEST_F(SkeletonTest, MangledSkeletonFilesNeverBreakTheReader) {
    size_t read = 0;
    test::forEachMangling(kSkeleton,
                          [&](const std::string& json) { read += SkeletonData::parse(json).has_value(); });
    EXPECT_GT(read, 0u);
}

}  // namespace
}  // namespace eng
