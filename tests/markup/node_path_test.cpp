/*
 * Exercises the helpers that work on nodes from outside: finding them by path or tags, hit
 * testing, stretching to a target size, building a route of moves, and translating key names. The
 * path, tag and hit tests share one small tree, built anew for each test; the others make their
 * own nodes or need none. Most cases stand in tables, where the text streamed after a check names
 * the row that failed.
 */
#include "markup/node_path.h"

#include <gtest/gtest.h>

#include "engine/director.h"
#include "engine/scene.h"
#include "engine/service.h"
#include "markup/key_codes.h"

namespace {

// scene > menu > {play, options > sound}
class NodeTree : public ::testing::Test {
protected:
    void SetUp() override {
        scene = eng::Scene::create();
        scene->setName("scene");
        menu = add(scene.get(), "menu");
        play = add(menu, "play");
        options = add(menu, "options");
        sound = add(options, "sound");
        sound->setTag(7);
        options->setTag(3);
    }
    void TearDown() override { eng::resetProcessState(); }

    // The returned pointer is not owning: the parent holds the reference once this function
    // returns, so it is valid as long as the tree is.
    eng::Node* add(eng::Node* parent, const std::string& name) {
        auto node = eng::Node::create();
        node->setName(name);
        parent->addChild(node.get());
        return node.get();
    }

    // Owns the whole tree; the raw pointers below are valid only while it lives.
    eng::RefPtr<eng::Scene> scene;
    eng::Node *menu, *play, *options, *sound;
};

TEST_F(NodeTree, PathsWalkChildrenParentsAndTheScene) {
    struct Case {
        eng::Node* from;
        const char* path;
        eng::Node* expected;
    };
    // A leading slash starts at the scene that holds the node, ".." climbs to the parent and "."
    // stays. A wholly empty path gives the start node, but an empty piece between two slashes
    // finds nothing. From sound, three ".." pass options and menu and reach the scene; climbing
    // above the scene gives null.
    const Case cases[] = {
        {menu, "options/sound", sound},
        {play, "../options", options},
        {play, "./../options/./sound", sound},
        {sound, "/menu/play", play},
        {menu, "missing/sound", nullptr},
        {menu, "options//sound", nullptr},
        {menu, "", menu},
        {sound, "../../..", scene.get()},
        {scene.get(), "../..", nullptr},
    };
    for (const auto& c : cases) EXPECT_EQ(getNodeByPath(c.from, c.path), c.expected) << c.path;
    EXPECT_EQ(getNodeByPath(nullptr, "menu"), nullptr);
    EXPECT_EQ(getNodeByPath<eng::Scene>(sound, "/"), scene.get());
    // The node exists but is not a Scene, so the typed lookup gives null instead of a wrong cast.
    EXPECT_EQ(getNodeByPath<eng::Scene>(menu, "play"), nullptr);
}

TEST_F(NodeTree, APathFromANodeOutsideEveryScenesStartsAtTheRunningScene) {
    auto running = eng::Scene::create();
    auto title = eng::Node::create();
    title->setName("title");
    running->addChild(title.get());
    eng::Director::instance().runWithScene(running);
    eng::Director::instance().step(0);
    // This node has no parent and so no scene of its own, which leaves the running scene as the
    // only place for "/" to start.
    auto loose = eng::Node::create();
    EXPECT_EQ(getNodeByPath(loose.get(), "/title"), title.get());
}

TEST_F(NodeTree, TagsPathsAndFullPaths) {
    // Tag 3 picks options among the children of menu, then tag 7 picks sound below it. A step
    // without a match ends the search with null.
    EXPECT_EQ(getNodeByTagsPath(menu, {3, 7}), sound);
    EXPECT_EQ(getNodeByTagsPath(menu, {3, 8}), nullptr);
    EXPECT_EQ(getNodeFullPath(sound), "scene/menu/options/sound/");
    EXPECT_EQ(getNodeFullPath(nullptr), "");
}

TEST_F(NodeTree, PointsHitOnlyVisibleNodesStrictlyInside) {
    // With the anchor in its corner, play covers x from 10 to 110 and y from 20 to 70, so x = 10
    // lies on the edge and 111 just outside.
    play->setContentSize({100, 50});
    play->setPosition(10, 20);
    play->setAnchorPoint({0, 0});
    EXPECT_TRUE(checkPointInNode(play, {50, 40}));
    EXPECT_FALSE(checkPointInNode(play, {10, 40}));  // on the border
    EXPECT_FALSE(checkPointInNode(play, {111, 40}));
    // Only the parent is hidden; play's own flag is untouched, yet it no longer counts as hit.
    menu->setVisible(false);
    EXPECT_FALSE(checkPointInNode(play, {50, 40}));
    EXPECT_FALSE(checkPointInNode(nullptr, {0, 0}));
}

struct StrechCase {
    const char* strech;
    eng::Size content;
    eng::Vec2 scaleBefore;
    eng::Vec2 scaleAfter;
};

TEST(StrechNode, ScalesByModeThenBounds) {
    // Stretching 100x100 to 200x100 gives the factors 2 and 1: min uses 1 for both axes, max uses
    // 2. Bounds in brackets come last, so min[max:0.5] ends at 0.5, and in the xy row with bounds
    // 2 is cut to 1.5 across and raised to 4 upwards. An axis that the mode leaves out keeps its
    // old scale.
    const StrechCase cases[] = {
        {"200x100:min", {100, 100}, {1, 1}, {1, 1}},
        {"200x100:max", {100, 100}, {1, 1}, {2, 2}},
        {"200x100:min[max:0.5]", {100, 100}, {1, 1}, {0.5f, 0.5f}},
        {"200x100:x", {100, 100}, {1, 3}, {2, 3}},
        {"200x100:y", {100, 100}, {3, 1}, {3, 1}},
        {"200x100:xy", {100, 50}, {1, 1}, {2, 2}},
        {"200x100:xy[maxx:1.5,miny:4]", {100, 50}, {1, 1}, {1.5f, 4}},
        {"200x100:none", {100, 100}, {2, 2}, {2, 2}},
        // A mirrored node flips its vertical factor: (-1, 1) ends as (1, -1).
        {"100x100:xy", {100, 100}, {-1, 1}, {1, -1}},
        // Nothing happens without content or without a target.
        {"200x100:xy", {0, 100}, {1, 1}, {1, 1}},
        {"0x100:xy", {100, 100}, {1, 1}, {1, 1}},
    };
    for (const auto& c : cases) {
        auto node = eng::Node::create();
        node->setContentSize(c.content);
        node->setScale(c.scaleBefore.x, c.scaleBefore.y);
        strechNode(node.get(), strToStrech(c.strech));
        EXPECT_FLOAT_EQ(node->getScaleX(), c.scaleAfter.x) << c.strech;
        EXPECT_FLOAT_EQ(node->getScaleY(), c.scaleAfter.y) << c.strech;
    }
    strechNode(nullptr, strToStrech("1x1:xy"));
}

TEST(RouteAction, MovesLegByLegAtTheGivenSpeed) {
    // A single point has no leg to travel, so there is no action to return.
    EXPECT_FALSE(createRouteAction({{0, 0}}, 10));
    auto route = createRouteAction({{0, 0}, {30, 40}, {30, 0}}, 10);
    ASSERT_TRUE(route);
    // The legs are 50 points (a 30-40-50 triangle) and 40 points, and 90 points at 10 per second
    // take 9 seconds.
    EXPECT_FLOAT_EQ(route->getDuration(), 9);
    auto node = eng::Node::create();
    node->runAction(route);
    // No fixture tears down after this test, so it resets the services itself.
    eng::resetServices();
}

TEST(KeyText, NamesMapToKeysAndPrintAsTheirFirstSortedName) {
    struct Case {
        const char* name;
        eng::KeyCode key;
        const char* printed;
    };
    // Several names may share a key, and printing picks the first in alphabetical order: Shift
    // prints as LEFT_SHIFT, but Ctrl as CTRL. Names are case sensitive, so "q" is unknown and
    // gives None, which prints as an empty text.
    const Case cases[] = {
        {"ESCAPE", eng::KeyCode::Back, "ESCAPE"},
        {"SHIFT", eng::KeyCode::Shift, "LEFT_SHIFT"},
        {"LEFT_SHIFT", eng::KeyCode::Shift, "LEFT_SHIFT"},
        {"LEFT_CTRL", eng::KeyCode::Ctrl, "CTRL"},
        {"LEFT_ALT", eng::KeyCode::Alt, "ALT"},
        {"RIGHT_ALT", eng::KeyCode::RightAlt, "RIGHT_ALT"},
        {"RETURN", eng::KeyCode::Enter, "ENTER"},
        {"F12", eng::KeyCode::F12, "F12"},
        {"7", eng::KeyCode::Digit7, "7"},
        {"Q", eng::KeyCode::Q, "Q"},
        {"=", eng::KeyCode::Equal, "="},
        {"-", eng::KeyCode::Minus, "-"},
        {"TILDE", eng::KeyCode::Tilde, "TILDE"},
        {"q", eng::KeyCode::None, ""},
        {"", eng::KeyCode::None, ""},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(strToKeyCode(c.name), c.key) << c.name;
        EXPECT_EQ(keyCodeToStr(strToKeyCode(c.name)), c.printed) << c.name;
    }
    EXPECT_EQ(keyCodeToStr(eng::KeyCode::Menu), "");
}

}  // namespace
