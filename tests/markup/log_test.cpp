/*
 * Checks the two ways of writing log text: one that prints a given message a single time and cuts
 * it to a limit, and one that appends to a file. Printed lines are read back from the platform's
 * record, which is reset around each test so that messages seen in one do not silence another.
 */
#include "markup/log.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "engine/platform.h"
#include "engine/service.h"

namespace {

class LogTest : public ::testing::Test {
protected:
    void SetUp() override {
        eng::resetProcessState();
        // Keeps the output quiet; the lines are still recorded and can be read through lines().
        eng::Platform::instance().setLogSink([](std::string_view) {});
    }
    void TearDown() override { eng::resetProcessState(); }
    const std::deque<std::string>& lines() { return eng::Platform::instance().logLines(); }
};

TEST_F(LogTest, EachTextIsPrintedOnce) {
    log_once("property with name[%d] not dispathed node by name[%s]", 99, std::string("title"));
    log_once("property with name[%d] not dispathed node by name[%s]", 99, std::string("title"));
    // Another number makes another text, so it is printed: repetition is judged on the finished
    // message, not on the format.
    log_once("property with name[%d] not dispathed node by name[%s]", 98, "title");
    ASSERT_EQ(lines().size(), 2u);
    EXPECT_EQ(lines()[0], "property with name[99] not dispathed node by name[title]");
}

TEST_F(LogTest, DataTextIsNeverAFormat) {
    std::string fromData = "menu/%s%n%x/item";
    // Alone, the text is printed as it stands; read as a format, its %s and %n would reach for
    // arguments that do not exist.
    log_once(fromData);
    log_once("xml node will not reading. path=[%s]", fromData);
    ASSERT_EQ(lines().size(), 2u);
    EXPECT_EQ(lines()[0], fromData);
    EXPECT_EQ(lines()[1], "xml node will not reading. path=[menu/%s%n%x/item]");
}

TEST_F(LogTest, LongMessagesAreCut) {
    log_once(std::string(kLogOnceMaxLength + 500, 'a'));
    ASSERT_EQ(lines().size(), 1u);
    EXPECT_EQ(lines()[0].size(), kLogOnceMaxLength);
    // Formatted ones too, past the short buffer and past the limit.
    std::string path(300, 'p'), huge(kLogOnceMaxLength, 'h');
    log_once("path=[%s]", path);
    log_once("path=[%s]", huge);
    ASSERT_EQ(lines().size(), 3u);
    EXPECT_EQ(lines()[1], "path=[" + path + "]");
    EXPECT_EQ(lines()[2].size(), kLogOnceMaxLength);
}

TEST_F(LogTest, FileLogAppendsToLogTxtInTheWorkingDirectory) {
    auto dir = std::filesystem::temp_directory_path() / ("redoubt-filelog-" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
    auto previous = std::filesystem::current_path();
    std::filesystem::current_path(dir);
    fileLog("first %s\n");
    fileLog("second\n");
    // Restored before the checks, so the process no longer stands in the folder that is removed at
    // the end.
    std::filesystem::current_path(previous);
    std::stringstream text;
    text << std::ifstream(dir / "log.txt").rdbuf();
    EXPECT_EQ(text.str(), "first %s\nsecond\n");
    std::filesystem::remove_all(dir);
}

}  // namespace
