/*
 * Checks how the director changes scenes, fits the design area into the window, and passes time to
 * actions and timers. Scene changes are requests: they wait for the next step(), so the tests step
 * once before they look at the result. Time also comes only from the steps, which makes the
 * expected positions exact fractions of a move. The director belongs to the process-wide services,
 * and resetServices() releases it together with its scenes.
 */
#include "engine/director.h"

#include <gtest/gtest.h>

#include "engine/action.h"
#include "engine/platform.h"
#include "engine_fixture.h"

using namespace eng;

namespace {

using DirectorTest = EngineTest;

// A scene that writes down its entries and exits.
struct LoggedScene : Scene {
    std::string name;
    // Not owned. The destructor writes here too, so the log has to outlive the scene.
    std::vector<std::string>* log;
    LoggedScene(std::string n, std::vector<std::string>* l) : name(std::move(n)), log(l) {}
    void onEnter() override {
        Scene::onEnter();
        log->push_back("enter " + name);
    }
    void onExit() override {
        Scene::onExit();
        log->push_back("exit " + name);
    }
    ~LoggedScene() override { log->push_back("gone " + name); }
};

TEST_F(DirectorTest, SceneChangesTakeEffectOnTheNextFrameAndPopReentersTheSceneBeneath) {
    std::vector<std::string> log;
    auto a = make<LoggedScene>("a", &log);
    auto b = make<LoggedScene>("b", &log);
    auto c = make<LoggedScene>("c", &log);

    director().runWithScene(a);
    // The request alone starts nothing; the scene runs from the step below.
    EXPECT_EQ(director().getRunningScene(), nullptr);
    director().step(0);
    EXPECT_EQ(director().getRunningScene(), a.get());

    director().pushScene(b);
    EXPECT_EQ(director().getRunningScene(), a.get());
    director().step(0);
    EXPECT_EQ(director().getRunningScene(), b.get());
    EXPECT_FALSE(a->isRunning());
    EXPECT_EQ(director().getSceneCount(), 2u);

    // Only the top of the stack is exchanged: c takes the place of b, and a stays beneath for the
    // pop to return to.
    director().replaceScene(c);
    director().step(0);
    EXPECT_EQ(director().getRunningScene(), c.get());

    director().popScene();
    director().step(0);
    EXPECT_EQ(director().getRunningScene(), a.get());
    EXPECT_TRUE(a->isRunning());

    // The director released them when they left the stack.
    EXPECT_EQ(b->referenceCount(), 1);
    EXPECT_EQ(c->referenceCount(), 1);
    // The leaving scene exits before the next one enters, in each of the changes.
    EXPECT_EQ(log, (std::vector<std::string>{"enter a", "exit a", "enter b", "exit b", "enter c", "exit c",
                                             "enter a"}));
    resetServices();  // while `log` still exists
}

TEST_F(DirectorTest, ACoveredSceneKeepsItsActionsPausedUntilItIsOnTopAgain) {
    auto a = runScene();
    auto n = Node::create();
    a->addChild(n.get());
    n->runAction(MoveBy::create(1, {100, 0}));
    steps(1, 0.25f);
    director().pushScene(Scene::create());
    // The move had a quarter of its second before the push and gets none of this one, so x stays
    // at 25. After the pop a further quarter takes it to 50, with no catching up.
    steps(4, 0.25f);  // the push applies at the start of the first of these frames
    EXPECT_NEAR(n->getPositionX(), 25, 1e-3);
    director().popScene();
    steps(1, 0.25f);
    EXPECT_NEAR(n->getPositionX(), 50, 1e-3);
}

TEST_F(DirectorTest, ShowAllFitsTheWholeDesignAreaIntoTheFrame) {
    struct Case {
        Size frame, design;
        float scale;
        Rect viewport;
    };
    // The smaller of the two ratios is the scale, and the rest is split evenly. For 1366 by 768
    // the ratios are about 1.33 and 1, so the scale is 1 and each side keeps (1366 - 1024) / 2 =
    // 171. In the last case (1536 - 768) / 2 = 384.
    const Case cases[] = {
        {{2048, 1536}, {1024, 768}, 2, {0, 0, 2048, 1536}},
        {{1366, 768}, {1024, 768}, 1, {171, 0, 1024, 768}},   // pillars left and right
        {{1024, 1536}, {1024, 768}, 1, {0, 384, 1024, 768}},  // bars above and below
    };
    for (const Case& c : cases) {
        director().setFrameSize(c.frame);
        director().setDesignResolution(c.design, ResolutionPolicy::ShowAll);
        EXPECT_FLOAT_EQ(director().getScaleX(), c.scale);
        EXPECT_FLOAT_EQ(director().getScaleY(), c.scale);
        EXPECT_EQ(director().getViewport(), c.viewport);
        EXPECT_EQ(director().getVisibleSize(), c.design);
        EXPECT_EQ(director().getVisibleOrigin(), Vec2());
    }
    // A window pixel (y down) maps to world points (y up).
    director().setFrameSize({1366, 768});
    director().setDesignResolution({1024, 768}, ResolutionPolicy::ShowAll);
    // This pixel is the lower left corner of the viewport, past the left pillar, so it maps to the
    // world origin.
    EXPECT_EQ(director().frameToWorld({171, 768}), Vec2(0, 0));
    EXPECT_EQ(director().frameToWorld({171 + 1024, 0}), Vec2(1024, 768));
}

TEST_F(DirectorTest, ScenesAndLayersTakeTheVisibleSize) {
    director().setFrameSize({800, 600});
    director().setDesignResolution({400, 300}, ResolutionPolicy::ShowAll);
    // Sizes are in design units: the frame is twice as large, but that factor does not show here.
    EXPECT_EQ(Scene::create()->getContentSize(), Size(400, 300));
    EXPECT_EQ(Layer::create()->getContentSize(), Size(400, 300));
}

TEST_F(DirectorTest, TimeScaleSpeedsActionsAndTimersAlike) {
    auto scene = runScene();
    auto n = Node::create();
    scene->addChild(n.get());
    n->runAction(MoveBy::create(1, {100, 0}));
    int fired = 0;
    n->schedule(
        "t", [&](float) { ++fired; }, 0.5f);
    director().setTimeScale(2);
    // A step of 0.25 at double speed counts as 0.5 seconds, which is half of the move and exactly
    // one timer interval.
    steps(1, 0.25f);
    EXPECT_NEAR(n->getPositionX(), 50, 1e-3);
    EXPECT_EQ(fired, 1);
}

TEST_F(DirectorTest, AStoppedLoopFreezesTheGameButStillHandsOverWork) {
    auto scene = runScene();
    auto n = Node::create();
    scene->addChild(n.get());
    n->runAction(MoveBy::create(1, {100, 0}));
    director().stopLoop();
    bool ran = false;
    runOnMainThread([&] { ran = true; });
    // These two steps would finish the one-second move if the loop were running. The work queued
    // above still runs.
    steps(2, 0.5f);
    EXPECT_TRUE(ran);
    EXPECT_EQ(n->getPositionX(), 0);
    director().startLoop();
    steps(1, 0.5f);
    // Only the half second after the restart counts; the time that passed while stopped is not
    // made up.
    EXPECT_NEAR(n->getPositionX(), 50, 1e-3);
}

TEST_F(DirectorTest, ResetReleasesTheScenesAndStartsAFreshDirector) {
    std::vector<std::string> log;
    // The scene is handed over without a pointer kept here, so the reset drops the last reference
    // and the log ends with "gone a".
    director().runWithScene(make<LoggedScene>("a", &log));
    director().step(0);
    Director* before = &director();
    resetServices();
    EXPECT_EQ(log, (std::vector<std::string>{"enter a", "exit a", "gone a"}));
    // This has to come before the next call of director(), which brings a new director into being.
    EXPECT_EQ(Director::current(), nullptr);
    EXPECT_EQ(director().getRunningScene(), nullptr);
    (void)before;
}

}  // namespace
