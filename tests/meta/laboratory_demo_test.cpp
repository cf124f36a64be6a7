// The demo pack's laboratories: every layout, card and picture they name loads.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "engine/director.h"
#include "engine/file_service.h"
#include "engine/platform.h"
#include "engine/service.h"
#include "markup/config.h"
#include "markup/factory.h"
#include "markup/launch_macros.h"
#include "markup/scroll_menu.h"
#include "markup/smart_scene.h"
#include "markup/user_data.h"
#include "meta/laboratory.h"
#include "meta/laboratory2.h"
#include "meta/laboratory_tower_item.h"
#include "tests/meta/demo_pack_fixture.h"
#include "units/ml_towers_info.h"

namespace {

// The tests push a laboratory over an empty base layer and move time by stepping the director
// themselves, so a tap, a key or a wheel turn needs some steps before its effect is checked.
class DemoLaboratoryTest : public DemoPackTest {
protected:
    DemoLaboratoryTest() : DemoPackTest("lab") {}
    void SetUp() override {
        DemoPackTest::SetUp();
        Factory::shared().book<LaboratoryTowerItem>(LaboratoryTowerItem::kFactoryName);
        UserData::shared();
        mlTowersInfo::shared();
        UserData::shared().tower_upgradeLevel("gun", 2);
        // The catalog measures the towers on their battle sheets, which no screen loaded.
        eng::Platform::instance().clearLog();
    }
    void TearDown() override {
        // The scene is let go before the base class tears down, so this fixture holds no nodes
        // past that point.
        scene.reset();
        DemoPackTest::TearDown();
    }
    // Hides the base version so that the tests here share the same one exception.
    static std::vector<std::string> contentProblems() {
        return DemoPackTest::contentProblems({"no laboratory card"});
    }
    // The scene must be running before the laboratory is pushed; ten steps of 0.1 s then give its
    // entrance one second. The fixture keeps the scene, the caller the laboratory.
    template <class T>
    IntrusivePtr<T> push() {
        IntrusivePtr<T> lab = T::create();
        scene = SmartScene::create(eng::Layer::create().get());
        eng::Director::instance().runWithScene(scene);
        scene->pushLayer(lab.get());
        for (int i = 0; i < 10; ++i) eng::Director::instance().step(0.1f);
        return lab;
    }

    IntrusivePtr<SmartScene> scene;
};

}  // namespace

TEST_F(DemoLaboratoryTest, TheSecondLaboratoryAndItsDescriptionLoadEverythingTheyName) {
    ASSERT_EQ(Config::shared().get<int>("labversion"), 2);
    auto lab = push<Laboratory2>();
    ASSERT_NE(lab->getScrollMenu(), nullptr);
    EXPECT_EQ(lab->getScrollMenu()->getItemsCount(), 4);
    lab->showDescription("gun");
    for (int i = 0; i < 5; ++i) eng::Director::instance().step(0.1f);
    // One group each for the base layer, the laboratory and the description.
    EXPECT_EQ(scene->getGroupCount(), 3u) << "the description covers the laboratory";
    EXPECT_EQ(contentProblems(), std::vector<std::string>{});
}

TEST_F(DemoLaboratoryTest, TheFirstLaboratoryLoadsEverythingItNames) {
    auto lab = push<Laboratory>();
    // A laboratory whose layout has no container answers itself here, so this shows that the demo
    // layout brings its own.
    ASSERT_NE(lab->getContainer(), lab.get());
    EXPECT_EQ(lab->getContainer()->getItemsCount(), 4);
    lab->cb_info("gun");
    for (int i = 0; i < 5; ++i) eng::Director::instance().step(0.1f);
    EXPECT_EQ(contentProblems(), std::vector<std::string>{});
}

// On the desktop: a click on a card opens its description, Escape (the back key) closes
// the window on top, and the wheel over the row scrolls it.
TEST_F(DemoLaboratoryTest, CardsAnswerTheMouseTheWheelScrollsAndEscapeCloses) {
    auto lab = push<Laboratory2>();
    auto& director = eng::Director::instance();
    auto& input = director.eventDispatcher();
    auto frames = [&](int n) {
        for (int i = 0; i < n; ++i) director.step(0.1f);
    };
    ScrollMenu* row = lab->getScrollMenu();
    eng::Node* gun = row->getItemByName("gun");
    ASSERT_NE(gun, nullptr);
    eng::Size size = gun->getContentSize();
    // The card's centre goes through the node's own transform, so the tap follows the card when
    // the layout moves it.
    input.injectTap(gun->convertToWorldSpace(eng::Vec2(size.width / 2, size.height / 2)));
    frames(5);
    EXPECT_EQ(scene->getGroupCount(), 3u) << "the click opened the description";
    input.injectKey(eng::KeyCode::Back);
    frames(5);
    EXPECT_EQ(scene->getGroupCount(), 2u);

    // The window is given in the row's own coordinates, so its middle is converted before the
    // wheel event can land on it.
    const eng::Rect& window = row->getScissorRect();
    eng::Vec2 middle = row->convertToWorldSpace(eng::Vec2(window.midX(), window.midY()));
    // A copy taken before the wheel; the check asks only that the row moved, not which way or how
    // far.
    float before = row->getScrollAreaPos().x;
    input.injectMouseScroll(middle, 0, 1);
    frames(5);
    EXPECT_NE(row->getScrollAreaPos().x, before);
    // With the description gone the same key reaches the laboratory, and only the base layer's
    // group is left.
    input.injectKey(eng::KeyCode::Back);
    frames(5);
    EXPECT_EQ(scene->getGroupCount(), 1u);
}
