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

TEST_F(MenuFlow, ABonusItemDraggedIntoTheSelectionStaysThereAndIsKept) {
    // The bomb, first in the storage row, dragged more than 15 points up into the battle row.
    const std::string toStorage = std::string(kAccept) + kPlay + "420 tap 312 695\n";
    const std::string drag =
        "440 down 470 545\n442 move 470 520\n444 move 470 450\n446 move 470 360\n448 move 470 340\n450 up "
        "470 340\n";
    RunResult before = play(toStorage, "--frames 470 --screenshot " + (folder_ / "before.png").string());
    if (before.status == 2) GTEST_SKIP() << "built without the desktop backend";
    ASSERT_EQ(before.status, 0) << before.out;
    fs::remove_all(folder_ / "write");
    fs::create_directories(folder_ / "write");
    RunResult after = play(toStorage + drag, "--frames 470 --screenshot " + (folder_ / "after.png").string());
    ASSERT_EQ(after.status, 0) << after.out;
    Shot empty(folder_ / "before.png"), taken(folder_ / "after.png");
    ASSERT_TRUE(empty.pixels && taken.pixels);
    // The bomb's grey body, 355 pixels from the top, where the battle row was empty.
    const stbi_uc* was = empty.at(470, 768 - 355);
    const stbi_uc* now = taken.at(470, 768 - 355);
    EXPECT_GT(std::abs(was[0] - now[0]) + std::abs(was[1] - now[1]) + std::abs(was[2] - now[2]), 40)
        << int(was[0]) << "," << int(was[1]) << "," << int(was[2]) << " -> " << int(now[0]) << ","
        << int(now[1]) << "," << int(now[2]);
    EXPECT_NE(playerData().find("<selectedbonusitems value=\"1,\" />"), std::string::npos) << playerData();
}
