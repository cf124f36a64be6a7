#pragma once
// The slot machine, played for gold at a chosen stake.
//
// The layout is "ini/slotmachine/layer.xml"; its element "slotmachine" has "reel_count" (3
// when absent), "section_height", "section_count" (3), "velocity" (500 pixels a second),
// "seven_id" and "combinations" (children with "value", the pattern, and "multiplier").
// Each reel is two strips of "ini/slotmachine/reel.xml" in "slotmachine/clip/reel_<r>"
// that take turns as an endless band. A spin runs "ini/slotmachine/spin_action.xml" with
// the macros "duration" and "dy" on each reel; the last reel stops last and pays.
//
// The win is worked out from the three lowest reel positions a <= b <= c: all three equal
// "777" (on the seven symbol) or "xxx"; a pair "77x" (of sevens) or "xx"; else nothing. The
// machine pays only when a spin stops, once; "get" pays nothing more. A layout with fewer
// than 3 reels, no section or a velocity of 0 or less makes no window.
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "engine/events.h"
#include "markup/intrusive_ptr.h"
#include "markup/layer_ext.h"

class Text;

class SlotMachineLayer : public LayerExt {
public:
    static constexpr const char* kFolder = "ini/slotmachine/";

    static IntrusivePtr<SlotMachineLayer> create() { return createAndInit<SlotMachineLayer>(); }
    bool init() override;
    bool loadXmlEntity(const std::string& tag, const pugi::xml_node& element) override;
    MenuCallback get_callback_by_description(const std::string& description) override;

    void buildMachine();
    void buildReel(int reel);
    // Short of gold the shop opens instead.
    void setStake(int stake);
    void spin();
    void generateCombination();
    void update(float dt) override;
    void stop();
    // Pays the stopped spin's win, once.
    void getAward();
    void disappearance() override;

    // The win pattern of the reel positions ("777", "xxx", "77x", "xx", or "").
    static std::string pattern(std::vector<int> positions, int seven);
    // What a spin of `sections` on a reel takes: its distance, its whole seconds, and the
    // number of tick sounds on the way from `position`.
    struct Run {
        float distance = 0;
        float duration = 0;
        int ticks = 0;
    };
    Run run(int sections, int position) const;

    // Opens the shop for a player short of gold (installed at launch).
    static void setShopOpener(std::function<void()> opener);

    bool isSpinning() const { return spinning_; }
    int getStake() const { return stake_; }
    int getReelCount() const { return reelCount_; }
    int getSectionCount() const { return sectionCount_; }
    float getVelocity() const { return velocity_; }
    const std::vector<int>& getCombination() const { return combination_; }
    const std::vector<int>& getPositions() const { return positions_; }
    void setPositions(std::vector<int> positions) { positions_ = std::move(positions); }

private:
    bool spinning_ = false;
    bool stakeChosen_ = false;
    bool unpaid_ = false;
    float velocity_ = 500;
    int reelCount_ = 3;
    float reelHeight_ = 360;
    float sectionHeight_ = 120;
    int sectionCount_ = 3;
    int stake_ = 0;
    int seven_ = 0;
    std::vector<int> combination_;
    std::vector<int> positions_;
    std::vector<bool> strips_;
    std::map<std::string, int> payouts_;
    Text* reward_ = nullptr;
    IntrusivePtr<eng::KeyboardListener> backKey_;
};
