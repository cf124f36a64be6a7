#pragma once
// The hero screens under test, on layouts of the test's own: five heroes, all available,
// thresholds 100, 300 and 600 with level-up costs 50, 80 and 120, two heroes selectable,
// player data in the test's folder, and recorders for the analytics, the videos and the
// shop the card opens.
#include <filesystem>
#include <string>
#include <vector>

#include "board/board_reports.h"
#include "board/score_counter.h"
#include "markup/config.h"
#include "markup/launch_macros.h"
#include "markup/node_path.h"
#include "markup/text.h"
#include "markup/user_data.h"
#include "meta/hero_room2_videos.h"
#include "tests/markup/node_ext_fixture.h"
#include "units/hero_exp.h"

class HeroReportsRecorder : public BoardReports {
public:
    void logEvent(unsigned, const ParamCollection& params) override { events.push_back(params); }
    void processAchievement(const std::string&, int) override {}
    void fixLeaderboard(int, int) override {}
    void onStartPlay() override {}
    void onLevelFinish(int, bool) override {}
    // The events of that name, as their one-line text without the name.
    std::vector<std::string> named(const std::string& name) const {
        std::vector<std::string> out;
        for (ParamCollection event : events)
            if (event.get("event") == name) {
                event.erase("event");
                out.push_back(event.string());
            }
        return out;
    }
    std::vector<ParamCollection> events;
};

// Videos the test answers: each request is counted and waits for `answer`.
class HeroVideosRecorder : public HeroVideos {
public:
    void subscribe(int64_t key, Result onResult) override { results_.add(key, std::move(onResult)); }
    void unsubscribe(int64_t key) override { results_.remove(key); }
    void showVideo() override { ++requests; }
    // Tells every subscriber, as the facade does.
    void answer(bool watched) { results_.pushevent(watched); }
    size_t subscribers() const { return results_.size(); }
    int requests = 0;

private:
    ObServer<HeroVideosRecorder, void(bool)> results_;
};

class HeroScreensTest : public NodeExtTest {
protected:
    void SetUp() override;
    void TearDown() override;

    // Writes the progress table; `costs` replaces the level-up costs.
    void writeLevels(const std::string& costs = "50,80,120");
    static void setXp(int hero, float xp) {
        HeroExp::shared().setEXP("hero" + std::to_string(hero + 1), xp, false);
    }
    static float xp(int hero) { return HeroExp::shared().getEXP("hero" + std::to_string(hero + 1)); }
    static void setSkills(int hero, std::vector<unsigned> levels) {
        HeroExp::shared().setSkills("hero" + std::to_string(hero + 1), levels);
    }
    static std::vector<unsigned> skills(int hero) {
        return HeroExp::shared().skills("hero" + std::to_string(hero + 1));
    }
    static void setGold(int gold) { ScoreCounter::shared().setMoney(ScoreCounter::kGold, gold, false); }
    static int gold() { return ScoreCounter::shared().getMoney(ScoreCounter::kGold); }
    static void setGifts(int gifts) { UserData::shared().write("heropoints_gift", gifts); }
    static int gifts() { return UserData::shared().get_int("heropoints_gift", 0); }
    static void select(std::vector<int> heroes) { UserData::shared().hero_writeArray(heroes); }
    // What the player-data file on the disk holds under the key ("" when nothing is saved).
    std::string saved(const std::string& key) const;

    static std::string textAt(eng::Node* root, const std::string& path) {
        auto* label = dynamic_cast<Text*>(getNodeByPath(root, path));
        return label ? label->getString() : "(none)";
    }
    static bool visibleAt(eng::Node* root, const std::string& path) {
        eng::Node* node = getNodeByPath(root, path);
        return node && node->isVisible();
    }
    template <class T>
    IntrusivePtr<T> push(IntrusivePtr<T> layer) {
        if (!scene) scene = runScene(eng::Layer::create().get());
        scene->pushLayer(layer.get());
        step(0.1f, 3);
        return layer;
    }
    // The layer on top of the scene.
    eng::Layer* top() const {
        const auto& stack = scene->getStack();
        return stack.empty() || stack.back().empty() ? nullptr : stack.back().back().get();
    }

    HeroReportsRecorder reports;
    HeroVideosRecorder videos;
    std::vector<std::string> shops;
    IntrusivePtr<SmartScene> scene;
};
