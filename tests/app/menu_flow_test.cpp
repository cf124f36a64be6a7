// The game as a player meets it: the splash, the agreement, the menu, the map, its
// survival window and a survival battle; the back key from the map to the menu and out.
#include <fstream>

#include "tests/app/redoubt_run_fixture.h"

namespace {

// Window pixels of a 1366 x 768 run.
constexpr const char* kAccept = "250 tap 519 499\n";
constexpr const char* kPlay = "300 tap 683 537\n";
constexpr const char* kSurvival = "420 tap 192 695\n";
constexpr const char* kFirstSurvivalLevel = "480 tap 518 513\n";

class MenuFlow : public RedoubtRun {
protected:
    RunResult play(const std::string& script, const std::string& arguments) {
        std::ofstream(folder_ / "input.txt") << script;
        return redoubt("--input " + (folder_ / "input.txt").string() + " " + arguments);
    }
    std::string playerData() const {
        std::ifstream file(folder_ / "write" / "xmlfile_pugi.xml");
        return std::string(std::istreambuf_iterator<char>(file), {});
    }
};

}  // namespace

TEST_F(MenuFlow, TheAgreementThenTheMapsSurvivalWindowStartASurvivalBattle) {
    RunResult run =
        play(std::string(kAccept) + kPlay + kSurvival + kFirstSurvivalLevel, "--headless --frames 900");
    ASSERT_EQ(run.status, 0) << run.out;
    EXPECT_NE(run.out.find("900 frames, running scene \"gameScene\""), std::string::npos) << run.out;
    EXPECT_NE(playerData().find("<eula_accept value=\"yes\" />"), std::string::npos) << playerData();
}

TEST_F(MenuFlow, TheBackKeyLeavesTheMapForTheMenuAndThenEndsTheGameWithProgressSaved) {
    RunResult run =
        play(std::string(kAccept) + kPlay + "420 key back\n480 key back\n", "--headless --frames 900");
    ASSERT_EQ(run.status, 0) << run.out;
    // The second back key ends the run on the frame it came, from the menu.
    EXPECT_NE(run.out.find("481 frames, running scene \"TitleScene\""), std::string::npos) << run.out;
    EXPECT_NE(playerData().find("<eula_accept value=\"yes\" />"), std::string::npos) << playerData();
}

TEST_F(MenuFlow, DecliningTheAgreementEndsTheGameAndItIsAskedAgainNextTime) {
    RunResult run = play("250 tap 846 499\n", "--headless --frames 900");
    ASSERT_EQ(run.status, 0) << run.out;
    EXPECT_NE(run.out.find("251 frames"), std::string::npos) << run.out;
    EXPECT_EQ(playerData().find("eula_accept"), std::string::npos) << playerData();
}
