// Progress bars, sliders, render targets and frame animations.
#include <gtest/gtest.h>

#include "engine/animate.h"
#include "engine/progress_bar.h"
#include "engine/render_target.h"
#include "engine/slider.h"
#include "engine/sprite.h"
#include "engine/sprite_frame.h"
#include "engine/texture.h"
#include "engine_fixture.h"

using namespace eng;

namespace {

// Gives each test a running scene. The base set-up comes first because `runScene` builds on it,
// and teardown goes the other way round, so the reference held here is gone before the base cleans
// up.
struct WidgetsTest : EngineTest {
    RefPtr<Scene> scene;
    void SetUp() override {
        EngineTest::SetUp();
        scene = runScene();
    }
    void TearDown() override {
        scene.reset();
        EngineTest::TearDown();
    }
    // The temporary reference from `Texture::create` ends with this statement, so the sprite
    // itself has to keep the texture alive.
    static RefPtr<Sprite> sprite(int w, int h) {
        return Sprite::createWithTexture(Texture::create(w, h).get());
    }
};

// Adds up half the absolute cross product of two edges for each three points. The absolute value
// makes winding irrelevant, but overlapping triangles count twice. An empty list gives 0.
float area(const std::vector<Vec2>& tris) {
    float a = 0;
    for (size_t i = 0; i + 2 < tris.size(); i += 3) {
        Vec2 u = tris[i + 1] - tris[i], v = tris[i + 2] - tris[i];
        a += std::abs(u.x * v.y - u.y * v.x) / 2;
    }
    return a;
}

// The plain mean of the vertices, not weighted by area: a corner shared by several triangles
// counts once for each. That is enough to tell which side a sweep lies on. The empty list is
// handled apart to avoid dividing by zero.
Vec2 centroid(const std::vector<Vec2>& tris) {
    Vec2 c;
    for (Vec2 p : tris) c += p;
    return tris.empty() ? c : c / static_cast<float>(tris.size());
}

TEST(ProgressGeometry, BarsGrowFromTheirMidpointAlongTheirChangeRate) {
    struct Case {
        const char* what;
        float percent;
        Vec2 midpoint, rate;
        Rect shown;
    };
    // Rectangles are x, y, width and height in a unit square. On an axis with rate 1 the size is
    // the percentage, and the start is the midpoint times the part left out: 25 % from the right
    // gives width 0.25 and x = 1 * 0.75. An axis with rate 0 stays at full size, as the width does
    // in the upwards case.
    const Case cases[] = {
        {"from the left", 50, {0, 0.5f}, {1, 0}, {0, 0, 0.5f, 1}},
        {"from the right", 25, {1, 0.5f}, {1, 0}, {0.75f, 0, 0.25f, 1}},
        {"from the middle", 50, {0.5f, 0.5f}, {1, 0}, {0.25f, 0, 0.5f, 1}},
        {"upwards", 40, {0.5f, 0}, {0, 1}, {0, 0, 1, 0.4f}},
        {"both axes", 50, {0, 0}, {1, 1}, {0, 0, 0.5f, 0.5f}},
        {"full", 100, {0, 0}, {1, 0}, {0, 0, 1, 1}},
        {"clamped above 100", 250, {0, 0}, {1, 0}, {0, 0, 1, 1}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        auto t = progressTriangles(ProgressType::Bar, c.percent, c.midpoint, c.rate);
        ASSERT_EQ(t.size(), 6u);
        // Comparing the bounding box keeps the check free of vertex order. It relies on
        // `unionWith` counting a zero-size rectangle as a point and not skipping it as empty.
        Rect box(t[0], Size());
        for (Vec2 p : t) box = box.unionWith(Rect(p, Size()));
        EXPECT_NEAR(box.minX(), c.shown.minX(), 1e-5);
        EXPECT_NEAR(box.minY(), c.shown.minY(), 1e-5);
        EXPECT_NEAR(box.maxX(), c.shown.maxX(), 1e-5);
        EXPECT_NEAR(box.maxY(), c.shown.maxY(), 1e-5);
    }
    // Zero percent yields no triangles at all, not two flat ones.
    EXPECT_TRUE(progressTriangles(ProgressType::Bar, 0, {0, 0}, {1, 0}).empty());
}

TEST(ProgressGeometry, RadialSweepsStartUpAndTurnTheirWay) {
    struct Case {
        ProgressType type;
        float percent;
        float area;
        float centroidXSign;  // which side of the midpoint the sweep lies on
    };
    // About the centre of the unit square, 12.5 % is a turn of 45 degrees, from the middle of the
    // top edge to its corner: a triangle of 0.5 * 0.5 / 2 = 0.125. A sign of 0 skips the side
    // check.
    const Case cases[] = {
        {ProgressType::RadialClockwise, 25, 0.25f, 1},
        {ProgressType::RadialClockwise, 12.5f, 0.125f, 1},
        {ProgressType::RadialCounterClockwise, 25, 0.25f, -1},
        {ProgressType::RadialClockwise, 75, 0.75f, 0},
        {ProgressType::RadialClockwise, 100, 1, 0},
        {ProgressType::RadialClockwise, 0, 0, 0},
    };
    for (const Case& c : cases) {
        auto t = progressTriangles(c.type, c.percent, {0.5f, 0.5f}, {1, 1});
        EXPECT_NEAR(area(t), c.area, 1e-4) << c.percent;
        if (c.centroidXSign != 0) {
            EXPECT_GT((centroid(t).x - 0.5f) * c.centroidXSign, 0) << c.percent;
        }
    }
    // The sweep is by angle: from the left edge a quarter turn already covers the top half.
    EXPECT_NEAR(area(progressTriangles(ProgressType::RadialClockwise, 25, {0, 0.5f}, {})), 0.5f, 1e-4);
    // Half a turn clockwise from straight up already sweeps the whole square, because the other
    // half of the circle lies outside the left edge.
    EXPECT_NEAR(area(progressTriangles(ProgressType::RadialClockwise, 50, {0, 0.5f}, {})), 1, 1e-4);
}

TEST_F(WidgetsTest, AProgressBarDrawsThePartOfItsSpriteItShows) {
    auto image = sprite(200, 20);
    auto bar = ProgressBar::create(image.get());
    ASSERT_TRUE(bar);
    EXPECT_EQ(ProgressBar::create(nullptr), nullptr);
    EXPECT_EQ(bar->getContentSize(), Size(200, 20));
    bar->setType(ProgressType::Bar);
    bar->setMidpoint({0, 0.5f});
    bar->setBarChangeRate({1, 0});
    bar->setPercentage(50);
    bar->setPosition(10, 10);
    scene->addChild(bar.get());
    // Recording has to be on before the step whose drawn nodes are checked.
    director().headlessRenderer().setRecording(true);
    director().step(0);
    // The bar alone is recorded, not the sprite it was made from. Its half-filled shape is two
    // triangles, hence six vertices.
    EXPECT_EQ(director().headlessRenderer().drawnNodes(), std::vector<const Node*>{bar.get()});
    EXPECT_EQ(director().headlessRenderer().stats().vertices, 6u);
    // Clamped to 0, where the bar has no triangles, so the next frame makes no draw call.
    bar->setPercentage(-5);
    EXPECT_EQ(bar->getPercentage(), 0);
    director().step(0);
    EXPECT_EQ(director().headlessRenderer().stats().drawCalls, 0u);
}

// A slider with a 200-wide bar and three balls, kept as members so that tests can see which one is
// visible. With the bar starting at x 200, a touch at x stands for (x - 200) / 2 percent.
// `changes` collects what the callback reports.
struct SliderTest : WidgetsTest {
    RefPtr<Slider> slider;
    RefPtr<Sprite> ballNormal, ballPressed, ballDisabled;
    std::vector<int> changes;
    void SetUp() override {
        WidgetsTest::SetUp();
        slider = Slider::create();
        slider->setBar(sprite(200, 20));
        slider->setProgress(sprite(200, 20));
        ballNormal = sprite(20, 20);
        ballPressed = sprite(20, 20);
        ballDisabled = sprite(20, 20);
        slider->setBall(ballNormal, ballPressed, ballDisabled);
        slider->setPosition(300, 300);  // anchored at its centre: the bar spans x 200..400
        slider->setPercentChangedCallback([this](Slider*, int p) { changes.push_back(p); });
        scene->addChild(slider.get());
    }
    void TearDown() override {
        slider.reset();
        WidgetsTest::TearDown();
    }
    EventDispatcher& events() { return director().eventDispatcher(); }
};

TEST_F(SliderTest, DraggingTheBallSetsTheWholePercentAndTellsTheCallback) {
    events().injectTouchBegan(0, {250, 300});
    EXPECT_EQ(slider->getPercent(), 25);
    EXPECT_TRUE(ballPressed->isVisible());
    EXPECT_FALSE(ballNormal->isVisible());
    events().injectTouchMoved(0, {351, 340});  // off the bar vertically still drags
    events().injectTouchMoved(0, {900, 300});  // beyond the end: 100
    events().injectTouchEnded(0, {900, 300});
    // 351 lies 151 along the bar, which is 75.5 % and reported as 76: rounded, not cut off. The
    // release at 900 adds no fourth entry.
    EXPECT_EQ(changes, (std::vector<int>{25, 76, 100}));
    EXPECT_TRUE(ballNormal->isVisible());
    EXPECT_EQ(slider->getProgressBar()->getPercentage(), 100);
    // The ball is placed in the slider's own space, so the end of the bar is 200 and not 400.
    EXPECT_EQ(slider->getBallNode()->getPositionX(), 200);
}

TEST_F(SliderTest, CodeSetsThePercentSilentlyAndADisabledSliderTakesNoTouch) {
    slider->setPercent(140);
    EXPECT_EQ(slider->getPercent(), 100);
    // Setting the percent from code clamps it to 100 without a call to the callback.
    EXPECT_TRUE(changes.empty());
    slider->setEnabled(false);
    EXPECT_TRUE(ballDisabled->isVisible());
    bool below = false;
    auto catcher = TouchOneByOneListener::create();
    // The assignment is also the return value, so the catcher records the touch and claims it. It
    // sits behind the slider and sees only what the slider lets through.
    catcher->onBegan = [&](const Touch&) { return below = true; };
    events().addListener(catcher, 10);
    events().injectTap({250, 300});
    EXPECT_EQ(slider->getPercent(), 100);
    EXPECT_TRUE(below);
    // Enabled again, a touch on the bar is swallowed.
    slider->setEnabled(true);
    below = false;
    events().injectTap({250, 300});
    EXPECT_FALSE(below);
    events().injectTap({250, 500});  // off the slider
    EXPECT_TRUE(below);
}

TEST_F(WidgetsTest, ARenderTargetCountsCapturesAndTakesTheDrawsBetweenBeginAndEnd) {
    EXPECT_EQ(RenderTarget::create(0, 10), nullptr);
    auto target = RenderTarget::create(64, 32);
    ASSERT_TRUE(target);
    ASSERT_TRUE(target->getSprite());
    EXPECT_EQ(target->getSprite()->getContentSize(), Size(64, 32));
    auto probe = make<DrawProbe>();
    auto& r = director().renderer();
    r.beginFrame();
    // The target is the renderer's current one until `end` sets it back to none, so the probe's
    // draw counts for the target and not for the screen.
    target->beginWithClear(0, 0, 0, 0);
    EXPECT_EQ(r.currentTarget(), target.get());
    probe->visit(r, AffineTransform::identity(), 0);
    target->end();
    EXPECT_EQ(r.currentTarget(), nullptr);
    // An empty pair still counts as a capture but not as a clear, which gives 2 captures and 1
    // clear below.
    target->begin();
    target->end();
    const auto& stats = director().headlessRenderer().stats();
    EXPECT_EQ(stats.targetDrawCalls, 1u);
    EXPECT_EQ(stats.drawCalls, 0u);
    EXPECT_EQ(target->captureCount(), 2);
    EXPECT_EQ(target->clearCount(), 1);
}

TEST_F(WidgetsTest, AnimateShowsEachFrameForItsDelayAndRestoresTheOriginal) {
    auto texture = Texture::create(30, 10);
    std::vector<RefPtr<SpriteFrame>> frames;
    for (int i = 0; i < 3; ++i)
        frames.push_back(SpriteFrame::create(texture.get(), Rect(i * 10.f, 0, 10, 10)));
    auto before = SpriteFrame::create(texture.get());
    auto s = Sprite::createWithSpriteFrame(before.get());
    scene->addChild(s.get());

    // Three frames of 0.1 s, played once, with the original frame restored at the end.
    auto once = Animation::create(frames, 0.1f, 1, true);
    auto animate = Animate::create(once.get());
    ASSERT_TRUE(animate);
    EXPECT_FLOAT_EQ(animate->getDuration(), 0.3f);
    s->runAction(animate);
    std::vector<const SpriteFrame*> seen;
    // Samples fall at 0.05, 0.15 and 0.25 s, in the middle of each frame and away from the
    // switches, where float rounding could pick either neighbour.
    for (int i = 0; i < 3; ++i) {
        steps(1, 0.05f);
        seen.push_back(s->getSpriteFrame());
        steps(1, 0.05f);
    }
    EXPECT_EQ(seen, (std::vector<const SpriteFrame*>{frames[0].get(), frames[1].get(), frames[2].get()}));
    // Carries the total past 0.3 s even if the float steps add up to slightly less.
    steps(1, 0.01f);
    EXPECT_EQ(s->getSpriteFrame(), before.get());  // restored when it stopped

    auto twice = Animation::create(frames, 0.1f, 2, false);
    s->runAction(Animate::create(twice.get()));
    // One pass takes 0.3 s, so 0.35 s is 0.05 s into the second.
    steps(1, 0.35f);  // the first frame of the second pass
    EXPECT_EQ(s->getSpriteFrame(), frames[0].get());
    // Runs past the end at 0.6 s; without restoring, the last frame stays.
    steps(1, 1.0f);
    EXPECT_EQ(s->getSpriteFrame(), frames[2].get());
    EXPECT_EQ(Animate::create(nullptr), nullptr);
}

}  // namespace
