/*
 * Gives a launch test a folder with two parts, data for content and write for what the game saves,
 * and starts the game on them. A test first puts its files down with writeData and then calls
 * launch(), which keeps the application in app_ for later checks. The reset comes before the
 * folders are set, as it would clear them, and at the end the application and the services go
 * before the folder is deleted.
 */
#pragma once
// A fresh process state for launch tests (every service, table and launch setting reset), a
// resource root and a writable folder of the test's own.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "app/game_application.h"
#include "engine/director.h"
#include "engine/file_service.h"
#include "engine/service.h"

class LaunchTest : public ::testing::Test {
protected:
    void SetUp() override {
        resetAll();
        // Process id and test name together keep tests that run at the same time apart.
        base_ = std::filesystem::temp_directory_path() /
                ("redoubt-app-" + std::to_string(::getpid()) + "-" +
                 ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::remove_all(base_);
        std::filesystem::create_directories(base_ / "data");
        std::filesystem::create_directories(base_ / "write");
        eng::FileService::instance().setResourceRoot((base_ / "data").string() + "/");
        eng::FileService::instance().setWritablePath((base_ / "write").string() + "/");
    }
    void TearDown() override {
        resetAll();
        std::filesystem::remove_all(base_);
    }

    void writeData(const std::string& path, const std::string& text) {
        auto full = base_ / "data" / path;
        std::filesystem::create_directories(full.parent_path());
        std::ofstream(full) << text;
    }
    std::filesystem::path writablePath(const std::string& name) const { return base_ / "write" / name; }

    // Runs the launch on a device frame.
    void launch(eng::Size frame = {1366, 768}) {
        // The frame size must be known before the launch, which derives the design resolution from
        // it.
        eng::Director::instance().setFrameSize(frame);
        app_ = std::make_unique<GameApplication>();
        app_->applicationDidFinishLaunching();
    }

    std::unique_ptr<GameApplication> app_;

private:
    void resetAll() {
        // The application goes first, while the services it was launched with still exist.
        app_.reset();
        eng::resetProcessState();
    }
    std::filesystem::path base_;
};
