// The demo pack's flow: the splash into the first screen, whose button opens a dialog as a
// modal layer over it.
#include <gtest/gtest.h>

#include <filesystem>

#include "app/first_screen.h"
#include "app/game_application.h"
#include "engine/director.h"
#include "engine/file_service.h"
#include "engine/service.h"
#include "engine/texture.h"
#include "markup/layer_ext.h"
#include "markup/macros.h"
#include "markup/singlton.h"
#include "markup/smart_scene.h"

namespace {

namespace fs = std::filesystem;

// Runs the game on the demo content with a writable folder that carries the process id, so that
// two runs at once do not share saved files.
class DemoFlow : public ::testing::Test {
protected:
    void SetUp() override {
        // Has to come before the folders are set, because the reset would clear them again.
        resetAll();
        writable_ = fs::temp_directory_path() / ("redoubt-demo-flow-" + std::to_string(::getpid()));
        fs::remove_all(writable_);
        fs::create_directories(writable_);
        auto& files = eng::FileService::instance();
        files.setResourceRoot(std::string(REDOUBT_CONTENT_DIR) + "/");
        files.setWritablePath(writable_.string() + "/");
        // The launch reads its content through the file service, so both folders must be set by
        // now.
        app_ = std::make_unique<GameApplication>();
        app_->applicationDidFinishLaunching();
    }
    void TearDown() override {
        app_.reset();
        resetAll();
        fs::remove_all(writable_);
    }
    static void resetAll() { eng::resetProcessState(); }
    static void run(int frames) {
        for (int i = 0; i < frames; ++i) {
            // Waiting before the step makes the outcome independent of how fast the worker threads
            // load.
            eng::TextureCache::instance().waitForBackgroundLoads();
            eng::Director::instance().step(1.0f / 60);
        }
    }

    std::unique_ptr<GameApplication> app_;
    fs::path writable_;
};

TEST_F(DemoFlow, TheFirstScreensButtonOpensItsDialogOverTheShade) {
    // 200 frames of 1/60 s are about 3.3 s, enough for the splash to give way.
    run(200);
    auto* screen = dynamic_cast<SmartScene*>(eng::Director::instance().getRunningScene());
    ASSERT_NE(screen, nullptr);
    EXPECT_EQ(screen->getName(), "TitleScene");
    auto* showcase = dynamic_cast<LayerExt*>(screen->getMainLayer());
    ASSERT_NE(showcase, nullptr);

    // Runs the action behind the button directly, without a tap, so the test does not depend on
    // where the button is drawn.
    showcase->get_callback_by_description(std::string("pushlayer:") + "ini/showcase/dialog.xml")(nullptr);
    run(30);
    // The main layer is one group and the dialog the second; the next line relies on that.
    ASSERT_EQ(screen->getGroupCount(), 2u);
    eng::Layer* dialog = screen->getStack().back().front().get();
    EXPECT_EQ(dialog->getName(), "dialog");
    EXPECT_TRUE(dialog->isRunning());
    EXPECT_FALSE(showcase->isRunning());
    // The demo's configuration sets the shade's opacity.
    ASSERT_NE(screen->getTopShadow(), nullptr);
    EXPECT_EQ(screen->getTopShadow()->getOpacity(), 170);

    // Closing the dialog must undo all of it: its group and the shade go, and the layer below runs
    // again.
    dynamic_cast<LayerExt*>(dialog)->disappearance();
    run(30);
    EXPECT_EQ(screen->getGroupCount(), 1u);
    EXPECT_EQ(screen->getShadowCount(), 0u);
    EXPECT_TRUE(showcase->isRunning());
}

}  // namespace
