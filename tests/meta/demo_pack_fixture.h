#pragma once
// Screens opened on the built demo pack: the pack is the resource root, the player data
// goes to a fresh folder of the test's own, and the log tells which content a layout
// names but the pack lacks.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

#include "engine/director.h"
#include "engine/file_service.h"
#include "engine/platform.h"
#include "engine/service.h"
#include "markup/launch_macros.h"

class DemoPackTest : public ::testing::Test {
protected:
    // `name` tells the test's folder apart from other test programs'.
    explicit DemoPackTest(std::string name) : name_(std::move(name)) {}
    void SetUp() override {
        eng::resetProcessState();
        write_ = std::filesystem::temp_directory_path() /
                 ("redoubt_demo_" + name_ + "_" + std::to_string(::getpid()) + "_" +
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
    }
    void TearDown() override {
        eng::resetProcessState();
        std::filesystem::remove_all(write_);
    }
    // Log lines that tell of content the layouts name and the pack lacks; `more` adds the
    // screen's own signs.
    static std::vector<std::string> contentProblems(const std::vector<std::string>& more = {}) {
        std::vector<std::string> signs = {"cannot read image",        "cannot find",
                                          "not registered",           "will not reading",
                                          "template file is missing", "not dispathed"};
        signs.insert(signs.end(), more.begin(), more.end());
        std::vector<std::string> out;
        for (const std::string& line : eng::Platform::instance().logLines())
            for (const std::string& sign : signs)
                if (line.find(sign) != std::string::npos) out.push_back(line);
        return out;
    }

private:
    std::string name_;
    std::filesystem::path write_;
};
