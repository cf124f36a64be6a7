#pragma once
// Shared by the media tests: fixture paths, freshly reset services, and small images
// written on the fly.
#include <gtest/gtest.h>
#include <stb_image_write.h>

#include <array>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include <unistd.h>

#include "engine/platform.h"
#include "engine/service.h"

namespace eng::test {

inline std::string dataPath(const std::string& name) {
    return std::string(REDOUBT_SOURCE_DIR) + "/tests/engine/data/" + name;
}

// A PNG of one colour, written under the test's own temporary folder.
inline std::string writePng(const std::string& dir, const std::string& name, int w, int h,
                            std::array<uint8_t, 4> rgba = {255, 255, 255, 255}) {
    std::vector<uint8_t> pixels(size_t(w) * size_t(h) * 4);
    for (size_t i = 0; i < pixels.size(); i += 4)
        std::copy(rgba.begin(), rgba.end(), pixels.begin() + long(i));
    std::string path = dir + "/" + name;
    stbi_write_png(path.c_str(), w, h, 4, pixels.data(), w * 4);
    return path;
}

// Calls `parse` with every prefix of `text` and with every byte replaced in turn by a few
// troublesome values: broken content of every shape a reader may meet. Readers must
// survive all of them (the sanitizer build checks that they also touch nothing they
// should not).
template <class Parse>
void forEachMangling(const std::string& text, Parse parse) {
    // Thousands of broken files log thousands of lines; keep them out of the test output.
    Platform::instance().setLogSink([](std::string_view) {});
    for (size_t n = 0; n < text.size(); ++n) parse(text.substr(0, n));
    for (size_t i = 0; i < text.size(); ++i) {
        for (char c : {'\0', '"', '<', '9', '\xff'}) {
            std::string mangled = text;
            mangled[i] = c;
            parse(mangled);
        }
    }
    Platform::instance().setLogSink(nullptr);
}

inline std::string readFixture(const std::string& name) {
    std::ifstream in(dataPath(name), std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

// Every test starts from a freshly launched engine and a temporary folder of its own.
class MediaTest : public ::testing::Test {
protected:
    void SetUp() override {
        eng::resetProcessState();
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        tmp_ = std::filesystem::temp_directory_path() / ("redoubt-media-" + std::to_string(::getpid()) + "-" +
                                                         info->test_suite_name() + "-" + info->name());
        std::filesystem::remove_all(tmp_);
        std::filesystem::create_directories(tmp_);
    }
    void TearDown() override {
        eng::resetProcessState();
        std::filesystem::remove_all(tmp_);
    }
    std::string tmp() const { return tmp_.string(); }
    // Runs the main-thread work queued so far, as the start of a frame does.
    size_t drainMainThread() { return Platform::instance().mainThreadQueue().drain(); }
    bool logged(const std::string& part) const {
        for (const auto& line : Platform::instance().logLines())
            if (line.find(part) != std::string::npos) return true;
        return false;
    }

private:
    std::filesystem::path tmp_;
};

}  // namespace eng::test
