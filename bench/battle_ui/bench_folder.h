#pragma once
// A content folder of a battle benchmark's own (its frames are timed by `measureFrames`): the engine reset
// with a clock that stands still, files written into a temporary folder, the player data there, the unit
// types booked and a fixed seed. The folder goes, and the engine is reset again, when it is destroyed.
#include <benchmark/benchmark.h>
#include <stb_image_write.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include <unistd.h>

#include "bench/allocation_count.h"
#include "engine/clock.h"
#include "engine/file_service.h"
#include "engine/service.h"
#include "markup/config.h"
#include "markup/random.h"
#include "markup/user_data.h"
#include "units/unit_registration.h"

class BenchFolder {
public:
    explicit BenchFolder(const std::string& name) {
        eng::resetProcessState();
        eng::setClock(std::make_unique<eng::ManualClock>());
        root_ = std::filesystem::temp_directory_path() / (name + "_" + std::to_string(::getpid()));
        std::filesystem::create_directories(root_);
    }
    ~BenchFolder() {
        eng::resetProcessState();
        std::filesystem::remove_all(root_);
    }
    BenchFolder(const BenchFolder&) = delete;
    BenchFolder& operator=(const BenchFolder&) = delete;

    void write(const std::string& path, const std::string& text) const {
        std::filesystem::create_directories((root_ / path).parent_path());
        std::ofstream(root_ / path) << text;
    }
    // A white picture of that size.
    void picture(const std::string& path, int width, int height) const {
        std::filesystem::create_directories((root_ / path).parent_path());
        const std::vector<unsigned char> white(size_t(width) * size_t(height) * 4, 255);
        stbi_write_png((root_ / path).c_str(), width, height, 4, white.data(), width * 4);
    }
    // The files are written: the game reads them from here on.
    void use() const {
        eng::FileService::instance().setResourceRoot(root_.string() + "/");
        eng::FileService::instance().setWritablePath(root_.string() + "/");
        UserData::shared().open((root_ / "player.xml").string());
        Config::shared().set("isometricValue", "1");
        registerUnitTypes();
        seedRandom(1);
    }

private:
    std::filesystem::path root_;
};
