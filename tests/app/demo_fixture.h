#pragma once
// The launch on the demo pack, with a writable folder of the test's own and frames stepped
// as the game's headless run steps them.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include <unistd.h>

#include "app/game_application.h"
#include "engine/director.h"
#include "engine/file_service.h"
#include "engine/service.h"
#include "engine/texture.h"

class DemoPackTest : public ::testing::Test {
protected:
    void SetUp() override {
        eng::resetProcessState();
        writable_ = std::filesystem::temp_directory_path() /
                    ("redoubt-demo-" + std::to_string(::getpid()) + "-" +
                     ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::remove_all(writable_);
        std::filesystem::create_directories(writable_);
        // The player accepted the agreement on an earlier start.
        std::ofstream(writable_ / "xmlfile_pugi.xml") << "<?xml version=\"1.0\"?>\n<root>\n"
                                                         "\t<eula_accept value=\"yes\" />\n</root>\n";
        auto& files = eng::FileService::instance();
        files.setResourceRoot(std::string(REDOUBT_CONTENT_DIR) + "/");
        files.setWritablePath(writable_.string() + "/");
        app_ = std::make_unique<GameApplication>();
        app_->applicationDidFinishLaunching();
    }
    void TearDown() override {
        app_.reset();
        eng::resetProcessState();
        std::filesystem::remove_all(writable_);
    }
    static void run(int frames) {
        for (int i = 0; i < frames; ++i) {
            eng::TextureCache::instance().waitForBackgroundLoads();
            eng::Director::instance().step(1.0f / 60);
        }
    }

    std::unique_ptr<GameApplication> app_;
    std::filesystem::path writable_;
};
