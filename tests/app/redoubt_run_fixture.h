#pragma once
// The game's executable run as a player would, in a folder of the test's own, and the
// pixels of the shots it writes.
#include <gtest/gtest.h>
#include <stb_image.h>
#include <sys/wait.h>

#include <array>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

namespace fs = std::filesystem;

struct RunResult {
    int status = -1;
    std::string out;
};

class RedoubtRun : public ::testing::Test {
protected:
    void SetUp() override {
        folder_ =
            fs::temp_directory_path() / ("redoubt-run-" + std::to_string(::getpid()) + "-" +
                                         ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(folder_);
        fs::create_directories(folder_ / "write");
    }
    void TearDown() override { fs::remove_all(folder_); }

    RunResult redoubt(const std::string& arguments) {
        std::string command = std::string(REDOUBT_BINARY_DIR) + "/app/redoubt --data " + REDOUBT_CONTENT_DIR +
                              " --write " + (folder_ / "write").string() + " " + arguments + " 2>&1";
        RunResult run;
        FILE* pipe = ::popen(command.c_str(), "r");
        if (!pipe) return run;
        std::array<char, 4096> buffer;
        size_t n;
        while ((n = std::fread(buffer.data(), 1, buffer.size(), pipe)) > 0) run.out.append(buffer.data(), n);
        int status = ::pclose(pipe);
        run.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
        return run;
    }

    fs::path folder_;
};

// The pixel at a point of the map (y up, as the level files count) in a 1366 x 768 shot.
struct Shot {
    explicit Shot(const fs::path& path) {
        pixels = stbi_load(path.string().c_str(), &width, &height, &channels, 4);
    }
    ~Shot() { stbi_image_free(pixels); }
    const stbi_uc* at(int x, int y) const {
        return pixels + (size_t(height - 1 - y) * size_t(width) + size_t(x)) * 4;
    }
    bool grey(int x, int y) const {
        const stbi_uc* p = at(x, y);
        return std::abs(p[0] - p[1]) < 24 && std::abs(p[1] - p[2]) < 24 && p[0] > 90;
    }
    stbi_uc* pixels = nullptr;
    int width = 0, height = 0, channels = 0;
};
