// One whole headless session: the splash, the agreement, the menu, the map, a survival
// battle left through its pause window, the map again, then the back key twice.
#include <fstream>
#include <iterator>

#include "tests/app/redoubt_run_fixture.h"

namespace {

class MenuRoundTrip : public RedoubtRun {};

}  // namespace

TEST_F(MenuRoundTrip, ASurvivalBattleLeadsBackToTheMapThenTheBackKeyReachesTheMenuAndEndsTheGame) {
    // Window pixels of a 1366 x 768 run, y down: "accept", "play", the map's survival
    // button, the first survival level's "play", and the pause window's "Menu".
    std::ofstream(folder_ / "input.txt") << "250 tap 519 499\n"
                                            "300 tap 683 537\n"
                                            "420 tap 192 695\n"
                                            "480 tap 518 513\n"
                                            "900 key back\n"
                                            "920 tap 838 500\n"
                                            "1100 key back\n"
                                            "1160 key back\n";
    RunResult run = redoubt("--input " + (folder_ / "input.txt").string() + " --headless --frames 1500");
    ASSERT_EQ(run.status, 0) << run.out;
    // In the battle the back key would only pause and on the menu it would end the game at
    // once: the first one left the map for the menu, the second ended the run on its frame.
    EXPECT_NE(run.out.find("1161 frames, running scene \"TitleScene\""), std::string::npos) << run.out;
    std::ifstream file(folder_ / "write" / "xmlfile_pugi.xml");
    std::string data(std::istreambuf_iterator<char>(file), {});
    EXPECT_NE(data.find("<eula_accept value=\"yes\" />"), std::string::npos) << data;
    // The battle was left without a result, and that was saved on the way out.
    EXPECT_NE(data.find("<lastgameresult value=\"0\" />"), std::string::npos) << data;
}
