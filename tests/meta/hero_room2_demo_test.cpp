// The demo pack's hero screens: every layout and picture they name loads, the mouse opens
// a card, the squad widget sits in the launch window.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/director.h"
#include "engine/platform.h"
#include "markup/config.h"
#include "markup/factory.h"
#include "markup/macros.h"
#include "markup/ml_menu_item.h"
#include "markup/node_path.h"
#include "markup/smart_scene.h"
#include "markup/user_data.h"
#include "markup/xml_loader.h"
#include "meta/hero_card.h"
#include "meta/hero_room2.h"
#include "meta/heroes_squad_node.h"
#include "meta/select_hero.h"
#include "tests/meta/demo_pack_fixture.h"
#include "units/hero_exp.h"

namespace {

// Runs the hero screens on the built pack instead of hand-written layouts. Tests push a screen,
// drive it with injected input and then check that the log names no lacking content.
class DemoHeroesTest : public DemoPackTest {
protected:
    DemoHeroesTest() : DemoPackTest("heroes") {}
    void SetUp() override {
        // The base goes first: it resets the process state and sets the resource root, so anything
        // booked or set earlier would be at risk of being lost.
        DemoPackTest::SetUp();
        Factory::shared().book<HeroesSquadNode>(HeroesSquadNode::kFactoryName);
        UserData::shared().setHeroSelectionLimits({Config::shared().get<int>("heroesCountSelectMin"),
                                                   Config::shared().get<int>("heroesCountSelectMax")});
        HeroExp::shared().setEXP("hero1", 150, false);
        // From here on the log holds only what the test's own screens write, which is what
        // contentProblems() searches.
        eng::Platform::instance().clearLog();
    }
    void TearDown() override {
        // The scene is released before the base resets the process state and removes the
        // player-data folder.
        scene.reset();
        DemoPackTest::TearDown();
    }
    // Hides the base's version, so tests calling it without arguments also catch the scroll menu
    // message.
    static std::vector<std::string> contentProblems() {
        return DemoPackTest::contentProblems({"no scroll menu"});
    }
    void frames(int n) {
        for (int i = 0; i < n; ++i) eng::Director::instance().step(0.1f);
    }
    template <class T>
    IntrusivePtr<T> push(IntrusivePtr<T> layer) {
        // The first push starts the scene on an empty layer. That layer counts as a group of its
        // own, so a room above it makes two and its card three.
        if (!scene) {
            scene = SmartScene::create(eng::Layer::create().get());
            eng::Director::instance().runWithScene(scene);
        }
        scene->pushLayer(layer.get());
        frames(5);
        return layer;
    }
    // Taps the node's centre, converted to world coordinates: a 400x100 node is hit at its own
    // (200, 50). A null node fails the test but returns only from this helper, so the caller runs
    // on.
    void tap(eng::Node* node) {
        ASSERT_NE(node, nullptr);
        eng::Size size = node->getContentSize();
        eng::Director::instance().eventDispatcher().injectTap(
            node->convertToWorldSpace(eng::Vec2(size.width / 2, size.height / 2)));
        frames(5);
    }

    IntrusivePtr<SmartScene> scene;
};

}  // namespace

TEST_F(DemoHeroesTest, DemoHasTwoHeroesWithTheRoomsLevelsAndCosts) {
    EXPECT_EQ(Config::shared().get<int>("heroesCount"), 2);
    EXPECT_EQ(Config::shared().get<int>("heroesCountSelectMin"), 1);
    EXPECT_EQ(Config::shared().get<int>("heroesCountSelectMax"), 2);
    HeroExp& exp = HeroExp::shared();
    ASSERT_EQ(exp.getMaxLevel(), 3u);
    // Each cost belongs to the level held before the purchase: costs[0] = 50 lifts a hero from
    // level 0 to level 1.
    const float thresholds[] = {100, 300, 600}, costs[] = {50, 80, 120};
    for (unsigned k = 0; k < 3; ++k) {
        EXPECT_EQ(exp.getHeroLevelExtValue(k), thresholds[k]);
        EXPECT_EQ(exp.getCostLevelup(k), costs[k]);
    }
}

TEST_F(DemoHeroesTest, SelectionWindowLoadsEverythingItNames) {
    auto window = push(SelectHero::create());
    EXPECT_EQ(window->getHeroButtonsCount(), 2u);
    window->fetch(1);
    // Comparing with an empty list makes a failure print the offending log lines.
    EXPECT_EQ(contentProblems(), std::vector<std::string>{});
}

// On the desktop: a click on an item opens its card, Escape closes the card, then the room.
TEST_F(DemoHeroesTest, RoomAndCardLoadAndAnswerTheMouseAndEscape) {
    auto room = push(HeroRoom2::create());
    eng::Node* item = room->getChildByPath("heroes/hero1");
    tap(item);
    ASSERT_NE(room->getCard(), nullptr);
    EXPECT_EQ(scene->getGroupCount(), 3u);
    HeroCard* card = room->getCard();
    // One tap only selects the skill; a second one would go on to raise it.
    tap(card->getSkillButton(0));
    EXPECT_EQ(card->getSelectedSkill(), 0);
    eng::Director::instance().eventDispatcher().injectKey(eng::KeyCode::Back);
    // Eight steps of 0.1 give the closing layer 0.8 seconds to leave the stack before the groups
    // are counted.
    frames(8);
    EXPECT_EQ(room->getCard(), nullptr);
    EXPECT_EQ(scene->getGroupCount(), 2u);
    eng::Director::instance().eventDispatcher().injectKey(eng::KeyCode::Back);
    frames(8);
    EXPECT_EQ(scene->getGroupCount(), 1u);
    EXPECT_EQ(contentProblems(), std::vector<std::string>{});
}

TEST_F(DemoHeroesTest, LaunchWindowHoldsTheSquad) {
    // One hero with a limit of two: the first slot shows the hero, the second offers "add".
    UserData::shared().hero_writeArray({0});
    macros::set("preview_caption", "");
    auto node = xmlLoader::load_node("ini/map/choose2.xml");
    auto* window = dynamic_cast<LayerExt*>(node.get());
    ASSERT_NE(window, nullptr);
    // The reference count lives in the object, so this second pointer shares ownership with
    // `node`.
    push(IntrusivePtr<LayerExt>(window));
    auto* squad = dynamic_cast<HeroesSquadNode*>(window->getChildByPath("squad"));
    ASSERT_NE(squad, nullptr);
    EXPECT_TRUE(getNodeByPath(squad, "hero1/hero")->isVisible());
    EXPECT_TRUE(getNodeByPath(squad, "hero2/add")->isVisible());
    tap(getNodeByPath(squad, "hero2/add"));
    // The last layer of the last group is the one on top, which the tap must have made a hero
    // room.
    EXPECT_NE(dynamic_cast<HeroRoom2*>(scene->getStack().back().back().get()), nullptr);
    // Slots count from 0, so the widget's hero2 is slot 1.
    EXPECT_EQ(UserData::shared().hero_getActiveSlot(), 1);
    UserData::shared().hero_setActiveSlot(-1);
    EXPECT_EQ(contentProblems(), std::vector<std::string>{});
}
