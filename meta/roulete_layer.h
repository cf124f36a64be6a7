#pragma once
// The prize wheel: 5 tickets a spin, one of several weighted awards a spin.
//
// The layout is "ini/roulete/layer.xml"; its element "wheel" ("radius", "velocity",
// "damping") holds "awards", one child per award with "type" (the award's factory name),
// "probability" (its weight) and the award's own attributes. Each award is drawn from
// "ini/roulete/award_crystals.xml" (currency), "award_towerpoint.xml" or
// "award_heropoint.xml" around the node "wheel". A spin runs "ini/roulete/spin_action.xml"
// on the wheel with the macros "angle" (where it stops: the award's place, index × 360 / n
// degrees), "angleTime" (angle / 180) and "loopTime" (2), plays ticks dense in the middle of
// the spin, then opens "ini/roulete/congratulation.xml" whose "get" pays the award once.
// Short of tickets it opens "ini/roulete/noenought.xml" instead.
//
// While a spin runs the wheel ignores "spin" and "close". A spin draws only from awards
// still on the wheel with a weight above 0, and takes no tickets when there is none.
#include <string>
#include <vector>

#include "board/awards.h"
#include "engine/events.h"
#include "markup/intrusive_ptr.h"
#include "markup/layer_ext.h"

class RouleteLayer : public LayerExt {
public:
    static constexpr const char* kFolder = "ini/roulete/";
    static constexpr int kSpinCost = 5;

    static IntrusivePtr<RouleteLayer> create() { return createAndInit<RouleteLayer>(); }
    bool init() override;
    bool loadXmlEntity(const std::string& tag, const pugi::xml_node& element) override;
    bool setProperty(const std::string& name, const std::string& value) override;
    using LayerExt::setProperty;
    MenuCallback get_callback_by_description(const std::string& description) override;

    void buildWheel();
    // Refused while spinning; short of tickets it shows the not-enough window.
    void spin();
    // The index drawn by weight among the awards still on the wheel; -1 when none can win.
    int generateAward();
    void stop();
    void showCongratulationMessage();
    // Pays the award of the finished spin once and takes it off the wheel.
    void getAward();
    void showNotEnoughtMessage();
    void closeNotEnought();
    void disappearance() override;

    // Waits between the ticks of a spin of `duration` seconds, each from the previous tick
    // (the first from the start): sparse at both ends, dense in the middle. None for a spin
    // too short for two ticks.
    static std::vector<float> tickWaits(float duration);
    // The weighted list of `generateAward` over those weights (a removed award weighs 0).
    static std::vector<int> weightedList(const std::vector<int>& weights);

    bool isSpinning() const { return spinning_; }
    int getChosenAward() const { return chosen_; }
    const std::vector<IntrusivePtr<Award>>& getAwards() const { return awards_; }
    const std::vector<int>& getWeights() const { return weights_; }
    LayerExt* getCongratulation() const { return congratulation_.get(); }
    LayerExt* getNotEnought() const { return notEnought_.get(); }

private:
    std::vector<int> liveWeights() const;

    bool spinning_ = false;
    bool useDialog_ = false;
    float velocity_ = 1.0f, damping_ = 0.1f, radius_ = 0;
    int chosen_ = -1;
    bool unpaid_ = false;
    std::vector<IntrusivePtr<Award>> awards_;
    std::vector<int> weights_;
    IntrusivePtr<LayerExt> congratulation_;
    IntrusivePtr<LayerExt> notEnought_;
    IntrusivePtr<eng::KeyboardListener> backKey_;
};
