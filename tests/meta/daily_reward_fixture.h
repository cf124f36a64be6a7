#pragma once
// The gift and prize windows under test: player data in the test's folder, an injected
// clock set by local calendar time, a fixed seed, the award kinds booked, and a running
// scene to push windows on.
#include <filesystem>
#include <memory>
#include <string>

#include "board/board_registration.h"
#include "board/score_counter.h"
#include "engine/clock.h"
#include "engine/menu.h"
#include "markup/node_path.h"
#include "markup/random.h"
#include "markup/user_data.h"
#include "tests/markup/node_ext_fixture.h"

class DailyTest : public NodeExtTest {
protected:
    void SetUp() override {
        NodeExtTest::SetUp();
        auto clock = std::make_unique<eng::ManualClock>();
        clock_ = clock.get();
        eng::setClock(std::move(clock));
        registerBoardEvents();
        std::filesystem::create_directories(root / "write");
        dataPath = (root / "write" / "xmlfile_pugi.xml").string();
        UserData::shared().open(dataPath);
        seedRandom(7);
        main = LayerExt::create();
        scene = runScene(main.get());
    }
    void TearDown() override {
        scene.reset();
        main.reset();
        NodeExtTest::TearDown();
    }

    // Local time `offsetHours` east of UTC.
    void setLocal(int y, int mo, int d, int h, int mi, int s = 0, int offsetHours = 0) {
        clock_->setUtcOffsetSeconds(offsetHours * 3600);
        clock_->setWallSeconds(eng::secondsFromCivil(y, mo, d, h, mi, s) - offsetHours * 3600);
    }
    void setWall(int64_t seconds) { clock_->setWallSeconds(seconds); }
    int64_t wall() const { return clock_->wallSeconds(); }

    static ScoreCounter& money() { return ScoreCounter::shared(); }
    static int gold() { return money().getMoney(ScoreCounter::kGold); }
    static int tickets() { return money().getMoney(ScoreCounter::kTickets); }
    // Reads the saved file back, as a relaunch would.
    void relaunch() { UserData::shared().open(dataPath); }
    // Presses the menu item at the path.
    static void press(eng::Node* root, const std::string& path);

    eng::ManualClock* clock_ = nullptr;
    std::string dataPath;
    IntrusivePtr<LayerExt> main;
    IntrusivePtr<SmartScene> scene;
};

inline void DailyTest::press(eng::Node* root, const std::string& path) {
    auto* item = dynamic_cast<eng::MenuItem*>(root ? getNodeByPath(root, path) : nullptr);
    ASSERT_NE(item, nullptr) << path;
    item->activate();
}
