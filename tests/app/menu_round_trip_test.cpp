// Whole headless sessions: the splash, the agreement, the menu, the map, a survival battle
// left through its pause window, the map again, then the back key twice; and a player's
// first session from the agreement through the settings, rate-me and storage to a survival
// level.
#include <fstream>
#include <iterator>

#include "tests/app/redoubt_run_fixture.h"

namespace {

class MenuRoundTrip : public RedoubtRun {
protected:
    // A headless run of `frames` frames with the scripted input.
    RunResult play(const std::string& script, int frames) {
        std::ofstream(folder_ / "input.txt") << script;
        return redoubt("--input " + (folder_ / "input.txt").string() + " --headless --frames " +
                       std::to_string(frames));
    }
    std::string playerData() const {
        std::ifstream file(folder_ / "write" / "xmlfile_pugi.xml");
        return std::string(std::istreambuf_iterator<char>(file), {});
    }
};

}  // namespace

TEST_F(MenuRoundTrip, ASurvivalBattleLeadsBackToTheMapThenTheBackKeyReachesTheMenuAndEndsTheGame) {
    // Window pixels of a 1366 x 768 run, y down: "accept", "play", the map's survival
    // button, the first survival level's "play", and the pause window's "Menu".
    RunResult run = play(
        "250 tap 519 499\n"
        "300 tap 683 537\n"
        "420 tap 192 695\n"
        "480 tap 518 513\n"
        "900 key back\n"
        "920 tap 838 500\n"
        "1100 key back\n"
        "1160 key back\n",
        1500);
    ASSERT_EQ(run.status, 0) << run.out;
    // In the battle the back key would only pause and on the menu it would end the game at
    // once: the first one left the map for the menu, the second ended the run on its frame.
    EXPECT_NE(run.out.find("1161 frames, running scene \"TitleScene\""), std::string::npos) << run.out;
    const std::string data = playerData();
    EXPECT_NE(data.find("<eula_accept value=\"yes\" />"), std::string::npos) << data;
    // The battle was left without a result, and that was saved on the way out.
    EXPECT_NE(data.find("<lastgameresult value=\"0\" />"), std::string::npos) << data;
}

TEST_F(MenuRoundTrip, APlayerAcceptsOnceSilencesTheGameRatesItOnceTakesABombAndStartsASurvivalLevel) {
    // Back from a third won battle, the map offers the rate-me window.
    std::ofstream(folder_ / "write" / "xmlfile_pugi.xml")
        << "<?xml version=\"1.0\"?>\n<root>\n\t<lastgameresult value=\"2\" />\n"
           "\t<gamewincounter value=\"3\" />\n</root>\n";
    // "accept"; the menu's settings, its sound switch and close; "play"; "rate" pressed twice
    // and the close button; the storage, the bomb dragged into the battle row and close; the
    // survival window and its first level.
    RunResult run = play(
        "250 tap 519 499\n"
        "300 tap 109 691\n"
        "340 tap 442 392\n"
        "360 tap 1032 143\n"
        "400 tap 683 537\n"
        "520 tap 683 495\n"
        "530 tap 683 495\n"
        "560 tap 995 150\n"
        "600 tap 312 695\n"
        "620 down 470 545\n"
        "622 move 470 520\n"
        "624 move 470 450\n"
        "626 move 470 360\n"
        "628 move 470 340\n"
        "630 up 470 340\n"
        "660 tap 955 170\n"
        "700 tap 192 695\n"
        "760 tap 518 513\n",
        1200);
    ASSERT_EQ(run.status, 0) << run.out;
    EXPECT_NE(run.out.find("1200 frames, running scene \"gameScene\""), std::string::npos) << run.out;
    EXPECT_NE(run.out.find("The game's store page is requested"), std::string::npos) << run.out;
    const std::string data = playerData();
    for (const char* saved : {"<eula_accept value=\"yes\" />", "<sound_enabled value=\"no\" />",
                              "<award_for_rate value=\"yes\" />", "<scores_1 value=\"200\" />",
                              "<selectedbonusitems value=\"1,\" />"})
        EXPECT_NE(data.find(saved), std::string::npos) << saved << "\n" << data;
}
