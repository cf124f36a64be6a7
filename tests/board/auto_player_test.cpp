// The automatic player on a small level: three buildable towers (gun, pebble, lamp), one the
// level excludes, one the laboratory has not opened, two places and a base point beside the
// second place.
#include <gtest/gtest.h>

#include <algorithm>

#include "board/auto_player.h"
#include "board/auto_player_driver.h"
#include "board/score_counter.h"
#include "markup/user_data.h"
#include "tests/board/board_fixture.h"
#include "units/ml_towers_info.h"

namespace {
int gold() {
    return ScoreCounter::shared().getMoney(ScoreCounter::kBattleGold);
}
}  // namespace

class AutoPlayerTest : public BoardTest {
protected:
    void SetUp() override {
        BoardTest::SetUp();
        write("ini/towers.xml", R"(<towers>
            <tower name="gun"><cost value="100,80,120"/><sell value="0.5"/></tower>
            <tower name="pebble"><cost value="70"/><sell value="0.5"/></tower>
            <tower name="lamp"><cost value="75"/><sell value="0.5"/></tower>
            <tower name="banned"><cost value="10"/><sell value="0.5"/></tower>
            <tower name="locked"><cost value="10"/><sell value="0.5"/></tower></towers>)");
        for (int level = 1; level <= 3; ++level)
            write("ini/units/gun" + std::to_string(level) + ".xml",
                  R"(<unit type="unit" unittype="tower" maxlevel="3"/>)");
        for (const char* name : {"pebble", "lamp", "banned", "locked"})
            write(std::string("ini/units/") + name + "1.xml",
                  R"(<unit type="unit" unittype="tower" maxlevel="1"/>)");
        for (const char* name : {"gun", "pebble", "lamp", "banned"})
            UserData::shared().tower_upgradeLevel(name, 3);
    }

    // Level 1: places 0 (far from the base point) and 1, a wave at once and one 10 s later.
    void writeLevel(int startGold) {
        writeWaves("<normal startscore=\"" + std::to_string(startGold) +
                   R"(" healths="20" exclude="banned" wave_cooldown="20"/>
            <towerplaces><place x="100" y="100" active="yes"/><place x="600" y="100" active="yes"/></towerplaces>
            <decorations><base_point x="700" y="120"/></decorations>
            <waves><wave count="1" defaultname="creep" defaulthealthrate="1"/>
            <wave count="1" defaultname="creep" defaulthealthrate="1" delayonewave="10"/></waves>)");
    }
    AutoPlayer& play(int startGold) {
        writeLevel(startGold);
        load(1, kGameModeNormal, HeadlessLayer::WaveCall::kManual);
        // The catalog opens every tower's first laboratory level; this one stays closed.
        mlTowersInfo::shared();
        UserData::shared().tower_upgradeLevel("locked", 0);
        player = std::make_unique<AutoPlayer>(*board, *layer);
        return *player;
    }
    std::vector<std::string> towerNames() {
        std::vector<std::string> names;
        for (const IntrusivePtr<Unit>& unit : board->getParty(GameBoard::kPartyDefenders))
            names.push_back(unit->getName());
        return names;
    }
    int spent() { return board->getFinishParams().goldInTowers; }

    std::unique_ptr<AutoPlayer> player;
};

TEST_F(AutoPlayerTest, CallsTheFirstWaveAtOnceAndTheNextAtFortyPercentAndAddsHalfTheGoldOnce) {
    AutoPlayer& auto_ = play(220);
    EXPECT_TRUE(board->isAutoPlayed());
    // The first frame shows the first wave's icon; the player calls it in the next.
    for (int frame = 0; frame < 2; ++frame) {
        auto_.update(0.1f);
        layer->update(0.1f);
    }
    EXPECT_EQ(board->getWaveGenerator().getWaveIndex(), 1u);
    EXPECT_EQ(gold() + spent(), 330);
    // Run until the second wave's icon waits, then to 3.9 s and 4.1 s of its 10 s.
    int guard = 0;
    while (!layer->getWaitingWave() && ++guard < 1000) layer->update(0.1f);
    ASSERT_NE(layer->getWaitingWave(), nullptr);
    EXPECT_FLOAT_EQ(layer->getWaitingWave()->getTotal(), 10);
    while (layer->getWaitingWave()->getElapsed() < 3.9f) layer->update(0.1f);
    auto_.step();
    frames(1);  // a called wave starts in the board's next frame
    EXPECT_EQ(board->getWaveGenerator().getWaveIndex(), 1u);
    frames(1);
    auto_.step();
    frames(1);
    EXPECT_EQ(board->getWaveGenerator().getWaveIndex(), 2u);
    // Steps before and after the waves never add the half again.
    EXPECT_EQ(gold() + spent(), 330);
}

TEST_F(AutoPlayerTest, BuildsOnlyWhatTheLevelAllowsNearTheBaseAndNeverTheLastTwoAgain) {
    AutoPlayer& auto_ = play(100000);
    EXPECT_EQ(auto_.buildableTowers(), (std::vector<std::string>{"gun", "pebble", "lamp"}));
    auto_.step();
    ASSERT_EQ(board->getParty(GameBoard::kPartyDefenders).size(), 1u);
    // The free place nearest the base point.
    EXPECT_EQ(board->getTowerPlaceIndex(board->getParty(GameBoard::kPartyDefenders)[0].get()), 1);
    // Sell each new tower so a place is free again: thirty builds in a row.
    std::vector<std::string> built;
    for (int i = 0; i < 30; ++i) {
        IntrusivePtr<Unit> tower = board->getParty(GameBoard::kPartyDefenders).back();
        built.push_back(tower->getName());
        board->removeTower(tower, true, false);
        auto_.step();
        ASSERT_EQ(board->getParty(GameBoard::kPartyDefenders).size(), 1u) << i;
    }
    for (size_t i = 2; i < built.size(); ++i) {
        EXPECT_NE(built[i], built[i - 1]);
        EXPECT_NE(built[i], built[i - 2]);
    }
    EXPECT_EQ(std::count(built.begin(), built.end(), "banned"), 0);
    EXPECT_EQ(std::count(built.begin(), built.end(), "locked"), 0);
}

TEST_F(AutoPlayerTest, StillBuildsWithTwoTowerKinds) {
    mlTowersInfo::shared().set_playable("lamp", false);
    AutoPlayer& auto_ = play(100000);
    ASSERT_EQ(auto_.buildableTowers(), (std::vector<std::string>{"gun", "pebble"}));
    for (int i = 0; i < 10; ++i) {
        auto_.step();
        ASSERT_EQ(board->getParty(GameBoard::kPartyDefenders).size(), 1u) << i;
        board->removeTower(board->getParty(GameBoard::kPartyDefenders).back(), true, false);
    }
}

TEST_F(AutoPlayerTest, UpgradesOncePlacesRunOutAndLeavesTheEndToTheBoard) {
    for (const char* name : {"pebble", "lamp"}) mlTowersInfo::shared().set_playable(name, false);
    AutoPlayer& auto_ = play(1000);
    auto_.step();
    auto_.step();
    EXPECT_EQ(towerNames(), (std::vector<std::string>{"gun", "gun"}));
    EXPECT_FALSE(auto_.isUpgrading());
    auto_.step();
    EXPECT_TRUE(auto_.isUpgrading());
    EXPECT_EQ(auto_.getUpgraded().size(), 1u);
    EXPECT_EQ(spent(), 280);
    // A second pass starts once every tower went up a level.
    auto_.step();
    auto_.step();
    EXPECT_EQ(auto_.getUpgraded().size(), 1u);
    EXPECT_EQ(auto_.getTowers().size(), 1u);
    // Lives at 0 do not end the game for the player: the board's next frame does.
    board->setHealth(0);
    auto_.step();
    EXPECT_FALSE(board->isGameFinished());
    frames(1);
    EXPECT_TRUE(board->isGameFinished());
    EXPECT_TRUE(auto_.isFinished());
}

namespace {
// A level map that starts each level on a fresh board of the fixture and records the runs.
class MapHost : public AutoPlayerHost {
public:
    explicit MapHost(std::function<void(int)> start) : start_(std::move(start)) {}
    bool isMapShown() const override { return !inBattle; }
    void runLevel(int levelIndex, GameMode) override {
        runs.push_back(levelIndex);
        start_(levelIndex);
        inBattle = true;
    }
    GameBoard* getBattleBoard() override { return inBattle ? board : nullptr; }
    AutoPlayerField* getBattleField() override { return inBattle ? field : nullptr; }
    void leaveBattle() override { inBattle = false; }
    void setSpeed(float) override {}

    GameBoard* board = nullptr;
    AutoPlayerField* field = nullptr;
    bool inBattle = false;
    std::vector<int> runs;

private:
    std::function<void(int)> start_;
};
}  // namespace

TEST_F(AutoPlayerTest, TheDriverPlaysALostLevelAgainAndMovesOnAfterAVictory) {
    writeLevel(0);
    // Battles end as planned: lost, won, won.
    std::vector<int> healthAtEnd = {0, 5, 5};
    size_t battle = 0;
    MapHost host([&](int) {
        load(1, kGameModeNormal, HeadlessLayer::WaveCall::kManual);
        host.board = board.get();
        host.field = layer.get();
    });
    AutoPlayerDriver driver(host, {});
    for (int frame = 0; frame < 2000 && host.runs.size() < 4; ++frame) {
        if (host.inBattle && !board->isGameFinished() &&
            driver.getState() == AutoPlayerDriver::State::kPlay) {
            board->setHealth(healthAtEnd[std::min(battle, healthAtEnd.size() - 1)]);
            board->finishGame();
            ++battle;
        }
        driver.update(0.1f);
    }
    EXPECT_EQ(host.runs, (std::vector<int>{0, 0, 1, 2}));

    AutoPlayerDriver::Settings once;
    once.once = true;
    once.levelIndex = 3;
    host.runs.clear();
    host.inBattle = false;
    AutoPlayerDriver single(host, once);
    for (int frame = 0; frame < 200 && !single.isStopped(); ++frame) {
        if (host.inBattle && !board->isGameFinished()) board->finishGame();
        single.update(0.1f);
    }
    EXPECT_TRUE(single.isStopped());
    EXPECT_EQ(host.runs, (std::vector<int>{3}));
}
