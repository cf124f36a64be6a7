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
#include "units/ml_towers_info.h"

namespace {

class DemoLaboratoryTest : public ::testing::Test {
protected:
    void SetUp() override {
        eng::resetProcessState();
        write_ = std::filesystem::temp_directory_path() /
                 ("redoubt_demo_lab_" + std::to_string(::getpid()) + "_" +
                  ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::remove_all(write_);
        std::filesystem::create_directories(write_);
        auto& files = eng::FileService::instance();
        files.setResourceRoot(std::string(REDOUBT_BINARY_DIR) + "/content/");
        files.setWritablePath(write_.string() + "/");
        eng::Director::instance().setFrameSize({1136, 640});
        eng::Director::instance().setDesignResolution({1136, 640}, eng::ResolutionPolicy::ShowAll);
        applyConfigurationDefaults();
        defineContentMacros();
        Factory::shared().book<LaboratoryTowerItem>(LaboratoryTowerItem::kFactoryName);
        UserData::shared();
        mlTowersInfo::shared();
        UserData::shared().tower_upgradeLevel("gun", 2);
        // The catalog measures the towers on their battle sheets, which no screen loaded.
        eng::Platform::instance().clearLog();
    }
    void TearDown() override {
        scene.reset();
        eng::resetProcessState();
        std::filesystem::remove_all(write_);
    }
    // Log lines that tell of content the layouts name and the pack lacks.
    std::vector<std::string> contentProblems() const {
        std::vector<std::string> out;
        const auto& lines = eng::Platform::instance().logLines();
        for (size_t i = 0; i < lines.size(); ++i)
            for (const char* sign : {"cannot read image", "cannot find", "not registered", "will not reading",
                                     "template file is missing", "not dispathed", "no laboratory card"})
                if (lines[i].find(sign) != std::string::npos) out.push_back(lines[i]);
        return out;
    }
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

private:
    std::filesystem::path write_;
};

}  // namespace

TEST_F(DemoLaboratoryTest, TheSecondLaboratoryAndItsDescriptionLoadEverythingTheyName) {
    ASSERT_EQ(Config::shared().get<int>("labversion"), 2);
    auto lab = push<Laboratory2>();
    ASSERT_NE(lab->getScrollMenu(), nullptr);
    EXPECT_EQ(lab->getScrollMenu()->getItemsCount(), 4);
    lab->showDescription("gun");
    for (int i = 0; i < 5; ++i) eng::Director::instance().step(0.1f);
    EXPECT_EQ(scene->getGroupCount(), 3u) << "the description covers the laboratory";
    EXPECT_EQ(contentProblems(), std::vector<std::string>{});
}

TEST_F(DemoLaboratoryTest, TheFirstLaboratoryLoadsEverythingItNames) {
    auto lab = push<Laboratory>();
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
    input.injectTap(gun->convertToWorldSpace(eng::Vec2(size.width / 2, size.height / 2)));
    frames(5);
    EXPECT_EQ(scene->getGroupCount(), 3u) << "the click opened the description";
    input.injectKey(eng::KeyCode::Back);
    frames(5);
    EXPECT_EQ(scene->getGroupCount(), 2u);

    const eng::Rect& window = row->getScissorRect();
    eng::Vec2 middle = row->convertToWorldSpace(eng::Vec2(window.midX(), window.midY()));
    float before = row->getScrollAreaPos().x;
    input.injectMouseScroll(middle, 0, 1);
    frames(5);
    EXPECT_NE(row->getScrollAreaPos().x, before);
    input.injectKey(eng::KeyCode::Back);
    frames(5);
    EXPECT_EQ(scene->getGroupCount(), 1u);
}
