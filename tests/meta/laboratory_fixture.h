#pragma once
// The laboratory under test: the demo pack's laboratory layouts on a catalog of the test's
// own, player data in the test's folder, and recorders for the shop, the analytics and the
// achievement counters.
//
// The catalog (bars run 1 to 11): "gun" costs 100, 200, 300, 400, 500 in the laboratory
// and its bars go damage 3 -> 5, range 4 -> 4, speed 6 -> 5 from level 2 to 3; "rocket"
// has only two laboratory prices; "cannon" must be bought for 500 gold; "ice" sets the
// largest measures; "tesla" is no default-playable tower and has no card of the second
// laboratory. Four towers are taken into battle.
#include <filesystem>
#include <string>
#include <vector>

#include "board/board_reports.h"
#include "board/score_counter.h"
#include "markup/config.h"
#include "markup/launch_macros.h"
#include "markup/user_data.h"
#include "meta/laboratory_shop.h"
#include "meta/laboratory_tower_item.h"
#include "meta/tower_description_layer.h"
#include "tests/markup/node_ext_fixture.h"
#include "units/ml_towers_info.h"

class LaboratoryShopRecorder : public LaboratoryShop {
public:
    void openShop() override { calls.push_back("shop"); }
    bool openShopFromLaboratory() override {
        calls.push_back("shopFromLaboratory");
        return false;
    }
    void showShopDialog(const std::string& file) override { calls.push_back("dialog " + file); }
    std::vector<std::string> calls;
};

class LaboratoryReportsRecorder : public BoardReports {
public:
    void logEvent(unsigned, const ParamCollection& params) override { events.push_back(params); }
    void processAchievement(const std::string& name, int count) override {
        achievements.push_back(name + " +" + std::to_string(count));
    }
    void fixLeaderboard(int, int) override {}
    void onStartPlay() override {}
    void onLevelFinish(int, bool) override {}
    std::vector<ParamCollection> events;
    std::vector<std::string> achievements;
};

class LaboratoryTest : public NodeExtTest {
protected:
    void SetUp() override {
        NodeExtTest::SetUp();
        director().setFrameSize({1136, 640});
        director().setDesignResolution({1136, 640}, eng::ResolutionPolicy::ShowAll);
        copyContent("ini/laboratory");
        copyContent("ini/laboratory2");
        copyContent("ini/dialogs");
        writeCatalog();
        writePictures();
        Config::shared().set("towerparameter_maxvalue", "11");
        Config::shared().set("lab_usepopup", "yes");
        applyConfigurationDefaults();
        Factory::shared().book<LaboratoryTowerItem>(LaboratoryTowerItem::kFactoryName);
        std::filesystem::create_directories(root / "write");
        UserData::shared().open((root / "write" / "xmlfile_pugi.xml").string());
        setLaboratoryShop(&shop);
        setBoardReports(&reports);
        mlTowersInfo::shared();
    }
    void TearDown() override {
        scene.reset();
        setBoardReports(nullptr);
        setLaboratoryShop(nullptr);
        NodeExtTest::TearDown();
    }

    static void setLevel(const std::string& tower, int level) {
        UserData::shared().tower_upgradeLevel(tower, level);
    }
    static int level(const std::string& tower) { return UserData::shared().tower_upgradeLevel(tower); }
    static void setGold(int gold) { ScoreCounter::shared().setMoney(ScoreCounter::kGold, gold, false); }
    static int gold() { return ScoreCounter::shared().getMoney(ScoreCounter::kGold); }
    // What the player-data file on the disk holds under the key ("" when nothing is saved).
    std::string saved(const std::string& key) const {
        UD file;
        file.open((root / "write" / "xmlfile_pugi.xml").string());
        return std::string(file.value(key));
    }
    static int dispatched(const std::string& event);
    // The analytics events named "LaboratoryUpgrade", as "tower level".
    std::vector<std::string> upgradesReported() const {
        std::vector<std::string> out;
        for (const ParamCollection& event : reports.events)
            if (event.get("event") == "LaboratoryUpgrade")
                out.push_back(event.get("tower") + " " + event.get("level"));
        return out;
    }
    // The text a label shows; "(none)" without a label there.
    static std::string textAt(eng::Node* root, const std::string& path);
    static bool visibleAt(eng::Node* root, const std::string& path);
    // The picture a sprite shows, from the content root ("" without one).
    std::string pictureAt(eng::Node* root, const std::string& path) const;

    // Pushes a fresh laboratory of type T on a running scene and lets its entrance run.
    template <class T>
    IntrusivePtr<T> pushLaboratory() {
        IntrusivePtr<T> lab = T::create();
        scene = runScene(eng::Layer::create().get());
        scene->pushLayer(lab.get());
        step(0.1f, 8);
        return lab;
    }
    // The window on top of the scene, when it is a description.
    TowerDescriptionLayer* description() const {
        const auto& stack = scene->getStack();
        return stack.empty() || stack.back().empty()
                   ? nullptr
                   : dynamic_cast<TowerDescriptionLayer*>(stack.back().back().get());
    }

    LaboratoryShopRecorder shop;
    LaboratoryReportsRecorder reports;
    IntrusivePtr<SmartScene> scene;

private:
    void copyContent(const std::string& folder) {
        std::filesystem::path from = std::filesystem::path(REDOUBT_SOURCE_DIR) / "content" / folder;
        std::filesystem::create_directories(root / folder);
        std::filesystem::copy(from, root / folder, std::filesystem::copy_options::recursive);
    }
    void writeCatalog();
    // Small pictures for the cards' level pictures, so a sprite shows which one it got.
    void writePictures();
    // One level of a tower: damage, radius and seconds per shot.
    void writeLevel(const std::string& tower, int level, int damage, int radius, int seconds);
};
