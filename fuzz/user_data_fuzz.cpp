// The player data file may be cut short by a crash, edited by hand or damaged on the disk:
// whatever it holds, opening it must not crash, the counters must move as promised
// (stocks stay within 0 and the largest int, the level count saturates), and what the
// game then saves must read back as a player data file with the values just written.
#include <unistd.h>

#include <algorithm>
#include <climits>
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

// A stock after a change: within 0 and the largest int, whatever it was.
int stockPlus(int stock, int64_t change) {
    return int(std::clamp<int64_t>(int64_t(stock) + change, 0, INT_MAX));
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
    const int passed = player.level_getCountPassed();
    const int passedAfter = passed == INT_MAX ? passed : passed + 1;
    player.level_complite(passed);
    if (player.level_getCountPassed() != passedAfter) std::abort();
    const int stockAfter = stockPlus(player.bonusitem_count(1), -5);
    player.bonusitem_sub(1, 5);
    if (player.bonusitem_count(1) != stockAfter) std::abort();
    const int stock2After = stockPlus(player.bonusitem_count(2), INT_MAX);
    player.bonusitem_add(2, INT_MAX);
    if (player.bonusitem_count(2) != stock2After) std::abort();
    player.write_string("lastgameresult", "win");
    if (!player.save()) std::abort();

    UserData next;
    next.open(file);
    if (next.get_string("lastgameresult") != "win" || next.bonusitem_count(1) != stockAfter ||
        next.bonusitem_count(2) != stock2After || next.level_getCountPassed() != passedAfter)
        std::abort();
    if (std::filesystem::exists(UD::corruptPathFor(file, 1))) std::abort();
    std::filesystem::remove_all(folder());
    return 0;
}
