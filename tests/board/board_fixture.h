#pragma once
// A battle on the headless layer: the level and unit files of tests/board/data in a
// content folder of the test's own, a fixed seed, and reports that are written down.
#include <filesystem>
#include <string>
#include <vector>

#include "board/board_reports.h"
#include "board/game_board.h"
#include "board/headless_layer.h"
#include "engine/file_service.h"
#include "markup/config.h"
#include "markup/random.h"
#include "markup/user_data.h"
#include "tests/markup/node_ext_fixture.h"
#include "units/unit.h"

class RecordingReports : public BoardReports {
public:
    void logEvent(unsigned sinks, const ParamCollection& params) override {
        events.push_back(params.get("event") + " " + std::to_string(sinks) + " level=" + params.get("level") +
                         " mode=" + params.get("mode") +
                         (params.get("waveindex").empty() ? "" : " wave=" + params.get("waveindex")));
    }
    void processAchievement(const std::string& name, int count) override {
        achievements.push_back(name + " " + std::to_string(count));
    }
    void fixLeaderboard(int levelIndex, int value) override {
        leaderboard.push_back(std::to_string(levelIndex) + ":" + std::to_string(value));
    }
    void onStartPlay() override { ++startPlays; }
    void onLevelFinish(int, bool) override {}

    std::vector<std::string> events, achievements, leaderboard;
    int startPlays = 0;
};

// A creep of 10 health walking at 100 per second, dying in 0.3 s.
inline const char* const kWalkerUnit = R"(<unit type="unit" unittype="creep" velocity="100" health="10">
    <machine_unit start_state="sleep">
        <transitions><sleep move="move"/><sleep die="death"/><move stop="stop"/><move die="death"/>
            <stop move="move"/><stop die="death"/><death stop="sleep"/></transitions>
        <params><state_death duration="0.3"/></params>
    </machine_unit></unit>)";

// A tower's shooting rhythm: it wakes on a target, fires its magazine, recharges, waits for
// a new target and relaxes back to sleep.
inline const char* const kTowerTransitions = R"(<transitions>
    <sleep seetarget="cocking"/><cocking ready="readyfire"/><readyfire charge="charging"/>
    <readyfire notarget="waittarget"/><charging ready="readyfire"/>
    <waittarget seetarget="readyfire"/><waittarget relax="relaxation"/><relaxation sleep="sleep"/>
</transitions>)";

// The game books its unit type at launch; the tests book the plain unit.
inline IntrusivePtr<Unit> makePlainUnit() {
    return Unit::create(nullptr, "", "");
}

class BoardTest : public NodeExtTest {
protected:
    void SetUp() override {
        NodeExtTest::SetUp();
        std::filesystem::copy(
            std::filesystem::path(REDOUBT_SOURCE_DIR) / "tests/board/data", root,
            std::filesystem::copy_options::recursive | std::filesystem::copy_options::overwrite_existing);
        useOwnFolders();
        Factory::shared().bookPointer<Unit, &makePlainUnit>("unit");
        Config::shared().set("isometricValue", "1");
        seedRandom(1);
        setBoardReports(&reports);
        // A finished battle saves the player data: into the test's folder.
        UserData::shared().open((root / "xmlfile_pugi.xml").string());
    }
    void TearDown() override {
        setBoardReports(nullptr);
        layer.reset();
        board.reset();
        NodeExtTest::TearDown();
    }

    // The test's own content and player data (the board saves money to player data), again
    // after a process reset.
    void useOwnFolders() {
        eng::FileService::instance().setResourceRoot(root.string());
        eng::FileService::instance().setWritablePath((root / "write").string() + "/");
    }
    // A board on a headless layer, loaded with level `index` in `mode`.
    GameBoard& load(int index = 0, GameMode mode = kGameModeNormal,
                    HeadlessLayer::WaveCall call = HeadlessLayer::WaveCall::kNow) {
        xmlLoader::clearFileCache();  // files are rewritten between loads
        board = GameBoard::create();
        layer = std::make_unique<HeadlessLayer>(board.get(), call);
        board->setLayer(layer.get());
        board->loadLevel(index, mode);
        return *board;
    }
    // Level 1 with one earth route of three lanes and the given waves section; 20 lives, so
    // the battle is not lost at its first frame.
    void writeWaves(const std::string& waves, const std::string& routes = "") {
        write("ini/maps/map1.xml", "<level healths=\"20\"><routes>" +
                                       (routes.empty() ? std::string(R"(<r name="0">
            <main><p x="0" y="0"/><p x="10000" y="0"/></main>
            <left><p x="0" y="10"/><p x="10000" y="10"/></left>
            <right><p x="0" y="-10"/><p x="10000" y="-10"/></right></r>)")
                                                       : routes) +
                                       "</routes>" + waves + "</level>");
    }
    void frames(int count, float dt = 0.1f) {
        for (int i = 0; i < count; ++i) layer->update(dt);
    }
    size_t creeps() { return board->getParty(GameBoard::kPartyCreeps).size(); }

    IntrusivePtr<GameBoard> board;
    std::unique_ptr<HeadlessLayer> layer;
    RecordingReports reports;
};
