#pragma once
// The head-up display's pieces on a running scene: the battle folder's images written as
// small white pictures, the money counters reset, a fixed frame time.
#include <string>

#include "board/score_counter.h"
#include "markup/config.h"
#include "tests/markup/ml_menu_item_fixture.h"

class HudTest : public MenusTest {
protected:
    void SetUp() override {
        MenusTest::SetUp();
        Config::shared().set("resourceGameSceneFolder", "images/gamescene/");
        for (const char* name :
             {"wave_direction0.png", "wave_direction1.png", "wave_direction2.png", "wave_direction3.png",
              "icon_x.png", "empty_touch.png", "icon_wave_inf.png", "icon_lifes.png", "icon_gold1.png",
              "icon_wave1.png", "skill_d.png", "skill_n.png", "skill_c.png"})
            gameImage(name);
    }
    // A 20 x 20 picture in the battle resource folder; answers its path.
    std::string gameImage(const std::string& name) {
        std::filesystem::create_directories(root / "images/gamescene");
        return image("images/gamescene/" + name, 20, 20);
    }
    static ScoreCounter& counter() { return ScoreCounter::shared(); }
    // `seconds` of frames of 0.05 s.
    void run(float seconds) { steps(int(seconds / kDt + 0.5f), kDt); }

    static constexpr float kDt = 0.05f;
};
