/*
 * Drives menus through injected touches and checks which items become selected and which callbacks
 * run. The fixture puts one menu into a running scene, and its items append their names to a
 * shared log, so the order and number of activations can be compared at the end. A touch selects
 * on begin, may change the selection on move and activates on end. Later tests cover hidden and
 * covered menus, image items and a callback that removes its own menu.
 */
#include "engine/menu.h"

#include <gtest/gtest.h>

#include "engine_fixture.h"

using namespace eng;

namespace {

struct MenuTest : EngineTest {
    RefPtr<Scene> scene;
    RefPtr<Menu> menu;
    std::vector<std::string> log;

    // The base is set up first because the scene and the menu are created on the running engine.
    void SetUp() override {
        EngineTest::SetUp();
        scene = runScene();
        menu = Menu::create();
        scene->addChild(menu.get(), 1);
    }
    // The reverse order of SetUp: the fixture lets go of its nodes before the base takes the
    // engine down.
    void TearDown() override {
        menu.reset();
        scene.reset();
        EngineTest::TearDown();
    }
    EventDispatcher& events() { return director().eventDispatcher(); }

    // A 100x50 item centred at `at` that writes its name when pressed.
    RefPtr<MenuItem> item(const std::string& name, Vec2 at, int z = 0) {
        // The name is captured by value, since the argument may be a temporary that is gone by the
        // time of the tap.
        auto i = MenuItem::create([this, name](MenuItem*) { log.push_back(name); });
        i->setContentSize({100, 50});
        i->setPosition(at);
        menu->addChild(i.get(), z);
        return i;
    }
};

TEST_F(MenuTest, ATapOnAnItemActivatesItAndTheMenuSwallowsTheTouch) {
    auto play = item("play", {200, 200});
    bool below = false;
    auto catcher = TouchOneByOneListener::create();
    // The assignment is also the return value, so the listener notes the touch and claims it in
    // one expression.
    catcher->onBegan = [&](const Touch&) { return below = true; };
    scene->addEventListener(catcher);

    // The item covers x 150 to 250 and y 175 to 225, so (210, 190) is inside although it is off
    // the centre.
    events().injectTouchBegan(0, {210, 190});
    EXPECT_TRUE(play->isSelected());
    events().injectTouchEnded(0, {210, 190});
    EXPECT_FALSE(play->isSelected());
    EXPECT_EQ(log, std::vector<std::string>{"play"});
    EXPECT_FALSE(below);

    // Off every item the menu does not claim the touch; it goes on below.
    events().injectTap({600, 600});
    EXPECT_TRUE(below);
    EXPECT_EQ(log.size(), 1u);
}

TEST_F(MenuTest, MovingChangesTheSelectionAndEndingOffTheItemsActivatesNothing) {
    auto a = item("a", {100, 100});
    auto b = item("b", {300, 100});
    events().injectTouchBegan(0, {100, 100});
    // Item a covers x 50 to 150 and b covers 250 to 350, so this move leaves one and enters the
    // other within the same touch.
    events().injectTouchMoved(0, {300, 100});
    EXPECT_FALSE(a->isSelected());
    EXPECT_TRUE(b->isSelected());
    events().injectTouchMoved(0, {700, 700});
    EXPECT_EQ(menu->getSelectedItem(), nullptr);
    events().injectTouchEnded(0, {700, 700});
    EXPECT_TRUE(log.empty());

    // A cancelled touch clears the selection like an ended one, but does not activate the item it
    // was on.
    events().injectTouchBegan(1, {100, 100});
    events().injectTouchCancelled(1, {100, 100});
    EXPECT_FALSE(a->isSelected());
    EXPECT_TRUE(log.empty());
}

TEST_F(MenuTest, TheTopmostEnabledVisibleItemUnderTheFingerWins) {
    auto under = item("under", {100, 100}, 0);
    auto over = item("over", {100, 100}, 1);
    // Three taps at one point with the upper item first active, then disabled, then hidden. In the
    // last two the touch falls through to the lower item instead of being lost.
    events().injectTap({100, 100});
    over->setEnabled(false);
    events().injectTap({100, 100});
    over->setEnabled(true);
    over->setVisible(false);
    events().injectTap({100, 100});
    EXPECT_EQ(log, (std::vector<std::string>{"over", "under", "under"}));
}

TEST_F(MenuTest, ADisabledHiddenOrCoveredMenuTakesNoTouch) {
    item("a", {100, 100});
    menu->setEnabled(false);
    events().injectTap({100, 100});
    menu->setEnabled(true);
    auto parent = Node::create();
    scene->addChild(parent.get());
    // The menu moves under a new parent without clean-up. That parent sits at the origin, so the
    // item stays at (100, 100) and only visibility decides the next tap.
    menu->removeFromParent(false);
    parent->addChild(menu.get());
    parent->setVisible(false);
    events().injectTap({100, 100});
    parent->setVisible(true);
    director().pushScene(Scene::create());
    // A frame of zero length lets the director carry out the scene change before the tap.
    director().step(0);
    events().injectTap({100, 100});
    EXPECT_TRUE(log.empty());
    director().popScene();
    director().step(0);
    // The same tap now works, which shows that the earlier ones failed because of the menu's state
    // and not because they missed the item.
    events().injectTap({100, 100});
    EXPECT_EQ(log, std::vector<std::string>{"a"});
}

TEST_F(MenuTest, AMenuTracksOneTouchAtATime) {
    auto a = item("a", {100, 100});
    auto b = item("b", {300, 100});
    events().injectTouchBegan(0, {100, 100});
    // While touch 0 is tracked, touch 1 neither selects b nor activates it on end, and it does not
    // disturb the selection of a.
    events().injectTouchBegan(1, {300, 100});
    EXPECT_FALSE(b->isSelected());
    events().injectTouchEnded(1, {300, 100});
    events().injectTouchEnded(0, {100, 100});
    EXPECT_EQ(log, std::vector<std::string>{"a"});
}

TEST_F(MenuTest, AnImageItemShowsTheImageOfItsState) {
    auto normal = Node::create(), selected = Node::create(), disabled = Node::create();
    normal->setContentSize({80, 40});
    auto i = ImageMenuItem::create(normal, selected, disabled, [this](MenuItem*) { log.push_back("image"); });
    i->setPosition(100, 100);
    menu->addChild(i.get());
    EXPECT_EQ(i->getContentSize(), Size(80, 40));
    // Reads the visibility of the normal, selected and disabled images in that order; exactly one
    // should be true at a time.
    auto shown = [&] {
        return std::vector<bool>{normal->isVisible(), selected->isVisible(), disabled->isVisible()};
    };
    EXPECT_EQ(shown(), (std::vector<bool>{true, false, false}));
    events().injectTouchBegan(0, {100, 100});
    EXPECT_EQ(shown(), (std::vector<bool>{false, true, false}));
    events().injectTouchEnded(0, {100, 100});
    EXPECT_EQ(shown(), (std::vector<bool>{true, false, false}));
    i->setEnabled(false);
    EXPECT_EQ(shown(), (std::vector<bool>{false, false, true}));
    EXPECT_EQ(log, std::vector<std::string>{"image"});
    // The normal image gives the item its size, and without it no item is created.
    EXPECT_EQ(ImageMenuItem::create(nullptr), nullptr);
}

TEST_F(MenuTest, AnItemMayRemoveItsMenuFromItsCallback) {
    auto i = MenuItem::create([this](MenuItem*) { menu->removeFromParent(); });
    i->setContentSize({10, 10});
    i->setPosition(50, 50);
    menu->addChild(i.get());
    // The menu is taken out of the scene while it is still handling this touch. The references
    // held by the fixture and by i keep both nodes alive through the callback and the check after
    // it.
    events().injectTap({50, 50});
    EXPECT_EQ(menu->getParent(), nullptr);
}

}  // namespace

namespace {

TEST_F(MenuTest, ImageItemsLoadTheirImagesFromFiles) {
    const std::string png = std::string(REDOUBT_SOURCE_DIR) + "/tests/engine/data/tiny_sheet.png";
    auto i = eng::ImageMenuItem::createFromFiles(png, "", png);
    ASSERT_TRUE(i);
    EXPECT_EQ(i->getContentSize(), i->getNormalImage()->getContentSize());
    EXPECT_GT(i->getContentSize().width, 0);
    EXPECT_EQ(i->getSelectedImage(), nullptr);
    // A normal image that cannot be loaded gives null, as a null node does in create.
    EXPECT_EQ(eng::ImageMenuItem::createFromFiles("no/such.png"), nullptr);
}

}  // namespace
