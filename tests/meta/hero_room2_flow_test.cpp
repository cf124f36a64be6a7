// The squad played through the game's executable: from the title to a level's launch
// window, its second slot into the hero room, a card's "Take" or "Leave", back to the
// window and into the battle, with scripted input over a prepared player-data folder.
#include <gtest/gtest.h>
#include <unistd.h>

#include <array>
#include <fstream>
#include <string>

#include "markup/user_data.h"
#include "tests/app/redoubt_run_fixture.h"

namespace {

// Window pixels at 1366 x 768: the title's play button, the first flag, the launch
// window's second squad slot, the room's second hero, the card's squad button, Escape
// twice and the launch window's start button.
constexpr const char* kToCard = "240 tap 683 537\n400 tap 210 428\n450 tap 1019 490\n500 tap 947 384\n";
constexpr const char* kSquadButton = "540 tap 1007 156\n";
constexpr const char* kToBattle = "560 key back\n600 key back\n640 tap 683 570\n";

class HeroSquadFlowTest : public RedoubtRun {
protected:
    void playerData(const std::string& keys) {
        // The player accepted the agreement on an earlier start.
        std::ofstream(folder_ / "write" / kUserDataFile)
            << "<?xml version=\"1.0\"?>\n<root>\n\t<eula_accept value=\"yes\" />\n" << keys << "</root>\n";
    }
    std::string saved(const std::string& key) const {
        UD file;
        file.open((folder_ / "write" / kUserDataFile).string());
        return std::string(file.value(key));
    }
    // What the game printed after the scripted run.
    std::string play(const std::string& script, int frames) {
        std::ofstream(folder_ / "input.txt") << script;
        return redoubt("--headless --frames " + std::to_string(frames) + " --input " +
                       (folder_ / "input.txt").string())
            .out;
    }
};

}  // namespace

TEST_F(HeroSquadFlowTest, TakingTheSecondHeroFromTheLaunchWindowSendsBothIntoTheBattle) {
    playerData("\t<hero_boughthero2 value=\"yes\" />\n");
    std::string out = play(std::string(kToCard) + kSquadButton + kToBattle, 760);
    EXPECT_NE(out.find("running scene \"gameScene\""), std::string::npos) << out;
    EXPECT_EQ(saved("hero_current"), "0,1");
}

TEST_F(HeroSquadFlowTest, LeavingTheSquadSendsOneHero) {
    playerData("\t<hero_boughthero2 value=\"yes\" />\n\t<hero_current value=\"0,1\" />\n");
    std::string out = play(std::string(kToCard) + kSquadButton + kToBattle, 760);
    EXPECT_NE(out.find("running scene \"gameScene\""), std::string::npos) << out;
    EXPECT_EQ(saved("hero_current"), "0");
}

// The launch window's squad off-screen: the first slot shows the selected hero's icon in
// its gold frame, the second slot the blue "add" button.
TEST_F(HeroSquadFlowTest, LaunchWindowShowsOneHeroAndAdd) {
    playerData("");
    std::ofstream(folder_ / "input.txt") << "240 tap 683 537\n400 tap 210 428\n";
    fs::path picture = folder_ / "squad.png";
    redoubt("--headless --frames 445 --input " + (folder_ / "input.txt").string() + " --screenshot " +
            picture.string());
    Shot shot(picture);
    ASSERT_NE(shot.pixels, nullptr);
    auto rgb = [&](int x, int yFromTop) {
        const stbi_uc* p = shot.at(x, shot.height - 1 - yFromTop);
        return std::array<int, 3>{p[0], p[1], p[2]};
    };
    auto [ar, ag, ab] = rgb(1019, 478);
    EXPECT_GT(ab, ar + 60) << "the add button is blue: " << ar << "," << ag << "," << ab;
    auto [fr, fg, fb] = rgb(858, 490);
    EXPECT_TRUE(fr > 170 && fg > 120 && fb < 110)
        << "the icon's gold frame: " << fr << "," << fg << "," << fb;
    auto [pr, pg, pb] = rgb(887, 470);
    EXPECT_FALSE(pr > 170 && pg > 120 && pb < 110)
        << "the hero inside the frame: " << pr << "," << pg << "," << pb;
}
