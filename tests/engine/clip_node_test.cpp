/*
 * Checks how clip rectangles reach the renderer, and how shader programs are found, loaded and
 * reloaded. The clip tests build a small tree under a running scene, let the director draw one
 * frame and count the nodes that the headless renderer recorded. The scissor test drives a
 * renderer of its own, without a scene. The shader test has no fixture, so it resets the process
 * state itself.
 */
#include "engine/clip_node.h"

#include <gtest/gtest.h>

#include "engine/file_service.h"
#include "engine/service.h"
#include "engine/shader.h"
#include "engine_fixture.h"

using namespace eng;

namespace {

using Probe = DrawProbe;

struct ClipNodeTest : EngineTest {
    RefPtr<Scene> scene;
    void SetUp() override {
        EngineTest::SetUp();
        scene = runScene();
        director().headlessRenderer().setRecording(true);
    }
    void TearDown() override {
        // The fixture's own reference goes first, so this member does not keep the scene alive
        // through the engine's teardown.
        scene.reset();
        EngineTest::TearDown();
    }
    // A step of zero seconds draws a frame without advancing time. Only the probes add to the
    // count here: a scene with a clip node and one probe gives 1.
    size_t drawn() {
        director().step(0);
        return director().headlessRenderer().drawnNodes().size();
    }
};

TEST_F(ClipNodeTest, TheClipIsTakenToWorldSpaceAndStampedOnDraws) {
    auto clip = ClipNode::create(Rect(10, 10, 50, 20));
    clip->setPosition(100, 100);
    clip->setScale(2);
    scene->addChild(clip.get());
    auto probe = make<Probe>();
    clip->addChild(probe.get());
    EXPECT_EQ(drawn(), 1u);
    // The rectangle is local to the clip node, so scale and position both apply: 100 + 2 * 10 =
    // 120 for the origin, and 2 * 50 by 2 * 20 for the size.
    EXPECT_EQ(clip->lastWorldClip(), Rect(120, 120, 100, 40));
}

TEST_F(ClipNodeTest, NestedClipsIntersectAndDisjointOnesHideEverything) {
    struct Case {
        const char* what;
        Rect outer, inner;
        size_t drawn;
    };
    // Both nodes sit at the origin, so the rectangles compare directly. The first pair shares a 50
    // by 50 area; the last pair meets at x = 100, and an overlap of zero width hides the probe.
    const Case cases[] = {
        {"overlapping", {0, 0, 100, 100}, {50, 50, 100, 100}, 1},
        {"disjoint", {0, 0, 100, 100}, {200, 200, 50, 50}, 0},
        {"touching edges only", {0, 0, 100, 100}, {100, 0, 50, 50}, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The scene is shared by all cases, and probes left from an earlier one would be counted
        // again.
        scene->removeAllChildren();
        auto outer = ClipNode::create(c.outer);
        auto inner = ClipNode::create(c.inner);
        scene->addChild(outer.get());
        outer->addChild(inner.get());
        inner->addChild(make<Probe>().get());
        EXPECT_EQ(drawn(), c.drawn);
    }
}

TEST_F(ClipNodeTest, TheScissorStackIntersectsAndRestores) {
    HeadlessRenderer r;
    r.pushScissor({0, 0, 100, 100});
    r.pushScissor({50, 50, 100, 100});
    EXPECT_EQ(r.currentScissor(), Rect(50, 50, 50, 50));
    r.pushScissor({500, 500, 10, 10});
    EXPECT_TRUE(r.clipHidesEverything());
    r.pushScissor({0, 0, 1000, 1000});  // a wider clip inside a hiding one still hides
    EXPECT_TRUE(r.clipHidesEverything());
    // Two pops take off the wide and the distant clip, which brings back the overlap of the first
    // two. Each push needs its own pop, so two more empty the stack.
    r.popScissor();
    r.popScissor();
    EXPECT_EQ(r.currentScissor(), Rect(50, 50, 50, 50));
    r.popScissor();
    r.popScissor();
    EXPECT_FALSE(r.scissorActive());
}

TEST_F(ClipNodeTest, ADisabledClipDrawsLikeAPlainNode) {
    auto clip = ClipNode::create(Rect(500, 500, 1, 1));
    clip->setClippingEnabled(false);
    scene->addChild(clip.get());
    clip->addChild(make<Probe>().get());
    EXPECT_EQ(drawn(), 1u);
}

TEST(ShaderProgram, BuiltinsByNameAndProgramsFromFilesWithReloads) {
    eng::resetProcessState();
    EXPECT_EQ(ShaderLibrary::instance().builtin("grayscale")->builtin(), ShaderProgram::Builtin::Grayscale);
    EXPECT_EQ(ShaderLibrary::instance().builtin("default")->builtin(), ShaderProgram::Builtin::Default);
    EXPECT_EQ(ShaderLibrary::instance().builtin("shaders/unknown"), nullptr);
    EXPECT_EQ(ShaderProgram::createFromFiles("missing.vsh", "missing.fsh"), nullptr);

    std::string dir = std::string(REDOUBT_BINARY_DIR) + "/test-files/shaders/";
    auto& files = FileService::instance();
    ASSERT_TRUE(files.writeFileAtomically(dir + "blur.vsh", "void main() {}"));
    ASSERT_TRUE(files.writeFileAtomically(dir + "blur.fsh", "uniform float radius;"));
    auto blur = ShaderProgram::createFromFiles(dir + "blur.vsh", dir + "blur.fsh");
    ASSERT_TRUE(blur);
    EXPECT_EQ(blur->getName(), dir + "blur");
    EXPECT_EQ(blur->fragmentSource(), "uniform float radius;");
    blur->setUniform("radius", 3);
    ASSERT_TRUE(files.writeFileAtomically(dir + "blur.fsh", "uniform float radius; // v2"));
    EXPECT_TRUE(blur->reload());
    // The first build came from createFromFiles(), the second from reload().
    EXPECT_EQ(blur->buildCount(), 2);
    EXPECT_EQ(blur->fragmentSource(), "uniform float radius; // v2");
    // The value was set before the reload and has to survive it.
    EXPECT_EQ(blur->uniform("radius"), 3);
    eng::resetProcessState();
}

}  // namespace
