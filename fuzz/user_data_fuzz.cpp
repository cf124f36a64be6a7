// The player data file may be cut short by a crash, edited by hand or damaged on the disk:
// whatever it holds, opening it must not crash, and what the game then saves must read
// back as a player data file with the values just written.
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "markup/user_data.h"

namespace {

const std::string& folder() {
    static const std::string path = [] {
        std::string pattern =
            (std::filesystem::temp_directory_path() / "redoubt_user_data_fuzz_XXXXXX").string();
        if (!mkdtemp(pattern.data())) std::abort();
        return pattern;
    }();
    return path;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::filesystem::remove_all(folder());
    std::filesystem::create_directories(folder());
    std::string file = folder() + "/" + kUserDataFile;
    std::ofstream(file, std::ios::binary).write(reinterpret_cast<const char*>(data), std::streamsize(size));

    UserData player;
    player.open(file);
    player.setHeroSelectionLimits({1, 3});
    player.hero_getSelected();
    player.level_complite(player.level_getCountPassed());
    player.bonusitem_sub(1, 5);
    player.write_string("lastgameresult", "win");
    if (!player.save()) std::abort();

    UserData next;
    next.open(file);
    if (next.get_string("lastgameresult") != "win" || next.bonusitem_count(1) != 0) std::abort();
    if (std::filesystem::exists(UD::corruptPathFor(file, 1))) std::abort();
    std::filesystem::remove_all(folder());
    return 0;
}
