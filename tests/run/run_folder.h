#pragma once
// A test of redoubt-run played on the fixture level of tests/run/data, with a folder of the
// test's own for command files, records and player data.
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "tests/inspect/tool_run.h"

class RunFolderTest : public ::testing::Test {
protected:
    void SetUp() override {
        folder = std::filesystem::temp_directory_path() /
                 ("redoubt_run_" + std::to_string(::getpid()) + "_" +
                  ::testing::UnitTest::GetInstance()->current_test_info()->test_suite_name() + "_" +
                  ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::remove_all(folder);
        std::filesystem::create_directories(folder);
    }
    void TearDown() override { std::filesystem::remove_all(folder); }

    static ToolRun run(std::vector<std::string> args) {
        args.insert(args.begin(), {"--data", std::string(REDOUBT_SOURCE_DIR) + "/tests/run/data"});
        return runTool(REDOUBT_RUN, args);
    }
    // Writes `text` to a file of that name in the folder; its path.
    std::string file(const std::string& name, const std::string& text) {
        auto path = folder / name;
        std::ofstream(path) << text;
        return path.string();
    }

    std::filesystem::path folder;
};
