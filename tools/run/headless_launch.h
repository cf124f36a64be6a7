#pragma once
// The part of the game's launch a battle needs, without a window, audio or services: the
// resource root and search paths, the configuration and its macros, the sound macros, the
// player data in its own folder and the random generator. Everything that draws, plays or
// talks to the host stays out, so the runner links the headless libraries only.
#include <string>
#include <utility>
#include <vector>

struct LaunchSettings {
    std::string data;      // the content folder
    std::string writable;  // the player-data folder (must exist)
    std::string language;  // the device language; unchanged when empty
    uint64_t seed = 1;
    std::vector<std::pair<std::string, std::string>> user;  // player-data keys set after opening
};

void launchHeadless(const LaunchSettings& settings);

// A folder of this run's own under the system's temporary folder, removed with everything in
// it when the object goes.
class TemporaryFolder {
public:
    TemporaryFolder();
    ~TemporaryFolder();
    TemporaryFolder(const TemporaryFolder&) = delete;
    TemporaryFolder& operator=(const TemporaryFolder&) = delete;
    // Empty when none could be made.
    const std::string& path() const { return path_; }

private:
    std::string path_;
};
