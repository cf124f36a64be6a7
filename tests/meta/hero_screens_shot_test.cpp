// The hero screens drawn off-screen by the game itself over prepared player data, driven
// by scripted taps: the map's hero window with its marks, the hero room, a card with a
// chosen skill and the level's price, and the squad's heroes standing in the battle.
#include <gtest/gtest.h>

#include <fstream>
#include <memory>
#include <string>

#include "tests/app/redoubt_run_fixture.h"

namespace {

// Window pixels at 1366 x 768, y down: the title's play button, the map's hero button,
// the first flag, the second flag, the launch window's second squad slot, the room's
// second hero, the card's second skill, its squad button, and the launch window's start.
constexpr const char* kToMap = "240 tap 683 537\n";
constexpr const char* kHeroButton = "300 tap 1206 708\n";
constexpr const char* kFirstFlag = "300 tap 210 428\n";
constexpr const char* kSecondFlag = "300 tap 550 468\n";
constexpr const char* kToRoom = "330 tap 1019 490\n";
constexpr const char* kToCard = "360 tap 947 384\n";
constexpr const char* kSecondSkill = "390 tap 742 333\n";
constexpr const char* kSquadButton = "390 tap 1007 156\n";
constexpr const char* kToBattle = "400 key back\n420 key back\n440 tap 683 570\n";

// The first level won, so the second, where heroes fight, is open.
constexpr const char* kSecondLevelOpen =
    "\t<level_passed value=\"1\" />\n\t<level_0scores_ value=\"3\" />\n\t<map_level_1_pathshowed value=\"1\" "
    "/>\n";

struct Rgb {
    int r = 0, g = 0, b = 0;
    bool green() const { return g > r + 40 && g > b + 40; }
    bool gold() const { return r > 180 && g > 140 && b < 120; }
    bool purple() const { return r > 130 && b > 170 && g < 150; }
    // The battle's hero slot: a slate panel, unlike the grass around it.
    bool slate() const { return b > r + 30 && b > g + 20; }
    int brightness() const { return r + g + b; }
};

class HeroScreensShot : public RedoubtRun {
protected:
    void playerData(const std::string& keys) {
        // The player accepted the agreement on an earlier start.
        std::ofstream(folder_ / "write" / "xmlfile_pugi.xml")
            << "<?xml version=\"1.0\"?>\n<root>\n\t<eula_accept value=\"yes\" />\n"
            << keys << "</root>\n";
    }
    // Plays the script headless and keeps the last frame.
    void shoot(const std::string& script, int frames) {
        std::ofstream(folder_ / "input.txt") << script;
        fs::path picture = folder_ / "shot.png";
        out_ = redoubt("--headless --frames " + std::to_string(frames) + " --input " +
                       (folder_ / "input.txt").string() + " --screenshot " + picture.string())
                   .out;
        shot_ = std::make_unique<Shot>(picture);
        ASSERT_NE(shot_->pixels, nullptr) << out_;
    }
    Rgb rgb(int x, int y) const {
        const stbi_uc* p = shot_->at(x, shot_->height - 1 - y);
        return {p[0], p[1], p[2]};
    }
    // How many pixels of the box (window pixels, y down) pass the test.
    template <class Test>
    int count(int x0, int y0, int x1, int y1, Test test) const {
        int n = 0;
        for (int y = y0; y < y1; ++y)
            for (int x = x0; x < x1; ++x) n += test(rgb(x, y));
        return n;
    }
    // The same box around a point.
    template <class Test>
    int around(int x, int y, int half, Test test) const {
        return count(x - half, y - half, x + half, y + half, test);
    }

    std::unique_ptr<Shot> shot_;
    std::string out_;
};

auto green = [](Rgb p) { return p.green(); };
auto gold = [](Rgb p) { return p.gold(); };
auto purple = [](Rgb p) { return p.purple(); };
auto slate = [](Rgb p) { return p.slate(); };

}  // namespace

// The hero window from the map: the check on the hero in the squad only, one mark per
// trained degree of a skill (green for the common skills, a star for the last one) and
// the level mark under a trained skill only.
TEST_F(HeroScreensShot, TheHeroWindowMarksTheSquadAndEachSkillsDegrees) {
    playerData(
        "\t<hero_exphero1 value=\"350\" />\n\t<hero_pointshero10 value=\"1\" />\n"
        "\t<hero_pointshero14 value=\"1\" />\n");
    shoot(std::string(kToMap) + kHeroButton, 340);
    EXPECT_GT(count(316, 166, 338, 190, green), 20) << "the first hero's check";
    EXPECT_EQ(count(416, 166, 438, 190, green), 0) << "no check on the second hero";

    EXPECT_GT(around(590, 364, 6, green), 10) << "the first skill's first degree";
    EXPECT_EQ(around(610, 364, 6, green), 0) << "its second degree is not trained";
    EXPECT_GT(around(610, 385, 6, gold), 10) << "the first skill's level mark";
    EXPECT_EQ(around(696, 385, 6, gold), 0) << "no level mark under an untrained skill";
    EXPECT_EQ(around(676, 364, 6, green), 0) << "no degree on an untrained skill";

    EXPECT_GT(around(932, 364, 6, purple), 10) << "the last skill's first star";
    EXPECT_EQ(around(952, 364, 6, purple), 0) << "its second star is not trained";
}

// The room from the launch window's second slot: both bought heroes' cards, the one in
// the squad checked, the other with its plain shield, the video offer for the first, and
// each head's name and level on one line.
TEST_F(HeroScreensShot, TheRoomShowsEachCardWithItsSquadMark) {
    playerData("\t<hero_boughthero2 value=\"yes\" />\n\t<hero_exphero2 value=\"150\" />\n");
    shoot(std::string(kToMap) + kFirstFlag + kToRoom, 375);
    EXPECT_GT(around(540, 215, 8, green), 30) << "the first hero is in the squad";
    EXPECT_EQ(around(1069, 215, 8, green), 0) << "the second is not";
    EXPECT_GT(around(1069, 215, 8, slate), 30) << "the second hero's shield";
    EXPECT_GT(around(525, 538, 20, green), 200) << "the first hero's video button";
    EXPECT_GT(around(320, 486, 6, [](Rgb p) { return p.b > p.r + 80; }), 50) << "its experience bar";
    // The level stands on the name's line, beside it, not on the card's border above.
    auto white = [](Rgb p) { return p.brightness() > 700; };
    EXPECT_GT(count(450, 197, 467, 213, white), 10) << "the first hero's level beside the name";
    EXPECT_EQ(count(450, 178, 467, 193, white), 0) << "nothing on the border above it";
}

// A card opened from the room: the second skill pressed once is highlighted (not yet
// raised), its description panel shows the skill's icon, and the next level's price
// stands on the gold level-up button the player can afford.
TEST_F(HeroScreensShot, ACardHighlightsThePressedSkillAndShowsTheLevelPrice) {
    playerData(
        "\t<hero_boughthero2 value=\"yes\" />\n\t<hero_exphero2 value=\"150\" />\n"
        "\t<scores_1 value=\"100\" />\n");
    shoot(std::string(kToMap) + kFirstFlag + kToRoom + kToCard + kSecondSkill, 410);
    // The same point of the rim on the pressed button and on its untouched neighbours.
    EXPECT_GT(rgb(742, 310).brightness(), rgb(622, 310).brightness() + 30);
    EXPECT_GT(rgb(742, 310).brightness(), rgb(862, 310).brightness() + 30);
    EXPECT_GT(around(597, 500, 10, [](Rgb p) { return p.b > p.r + 60; }), 100) << "the description's icon";
    EXPECT_GT(count(800, 590, 925, 632, gold), 2000) << "the level-up button";
    EXPECT_GT(count(835, 602, 862, 622, [](Rgb p) { return p.brightness() > 700; }), 20) << "the price on it";
}

// The squad's heroes stand in the battle of the second level, one slot each at the
// bottom: "Take" on the second hero's card sends both, "Leave" sends only the first.
TEST_F(HeroScreensShot, TheBattleHasASlotPerHeroOfTheSquad) {
    struct Case {
        const char* squad;
        bool second;
    };
    for (Case c : {Case{"", true}, Case{"\t<hero_current value=\"0,1\" />\n", false}}) {
        SCOPED_TRACE(c.second ? "taken" : "left");
        playerData(std::string(kSecondLevelOpen) + "\t<hero_boughthero2 value=\"yes\" />\n" + c.squad);
        shoot(std::string(kToMap) + kSecondFlag + kToRoom + kToCard + kSquadButton + kToBattle, 560);
        ASSERT_NE(out_.find("running scene \"gameScene\""), std::string::npos) << out_;
        EXPECT_GT(around(450, 700, 6, slate), 100) << "the first hero's slot";
        EXPECT_EQ(around(570, 700, 6, slate) > 100, c.second) << "the second hero's slot";
    }
}
