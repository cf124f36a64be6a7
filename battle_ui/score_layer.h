#pragma once
// The currency bar: the player's gold, fuel, stars and tickets over a screen, and the time
// to the next fuel unit.
//
// Layout: "ini/scorelayer_fuel.xml" when the game uses fuel, else "ini/scorelayer.xml". The
// bar finds its labels by the parameters "pathto_gold" ("valuegold"), "pathto_fuel"
// ("valuefuel"), "pathto_fueltime" ("valuetime"), "pathto_star" ("valuestar"),
// "pathto_ticket" ("valueticket") and the extra fuel-time node by "pathto_fueltimeadvanced"
// ("fueltimeadvanced"). Without the gold, fuel, fuel-time or star label the bar is not
// built. Property "useaction" makes changed amounts count up instead of jumping.
//
// The bar follows counter keys 4 (fuel countdown), 3, 1, 5 and 6 while it exists and
// redraws its labels on the frame after a change.
#include <string>

#include "markup/intrusive_ptr.h"
#include "markup/layer_ext.h"
#include "markup/text.h"

class ScoreLayer : public LayerExt {
public:
    static IntrusivePtr<ScoreLayer> create() { return createAndInit<ScoreLayer>(); }
    ~ScoreLayer() override;
    bool init() override;

    void change_real(int gold);
    void change_fuel(int fuel);
    void change_star(int stars);
    void change_ticket(int tickets);
    // The countdown to the next fuel unit: "1m 15s" for 75, "1m " for 60, "" for 0.
    void change_time(int seconds);
    static std::string timeText(int seconds);

    // Redraws the labels from the stored amounts and clears the changed mark.
    void updateScores();
    void update(float dt) override;

    MenuCallback get_callback_by_description(const std::string& description) override;
    bool setProperty(const std::string& name, const std::string& value) override;
    using LayerExt::setProperty;

    bool isChanged() const { return changed; }
    const std::string& getFuelTimeText() const { return fuelTime; }
    Text* getGoldLabel() const { return labelGold.get(); }
    Text* getFuelLabel() const { return labelFuel.get(); }
    Text* getFuelTimeLabel() const { return labelTime.get(); }
    Text* getStarLabel() const { return labelStar.get(); }
    Text* getTicketLabel() const { return labelTicket.get(); }
    eng::Node* getFuelTimeAdvanced() const { return fuelTimeAdvanced.get(); }

    static constexpr const char* kName = "scorelayer";

private:
    // The label shows the amount, counting up to it when animated and it showed a number.
    void change(Text* label, int amount);
    Text* labelAt(const char* parameter, const char* fallback);
    void subscribe();

    bool changed = false;
    bool animate = false;
    int gold = 0, fuel = 0, stars = 0, tickets = 0;
    std::string fuelTime;
    IntrusivePtr<eng::Node> fuelTimeAdvanced;
    IntrusivePtr<Text> labelGold, labelFuel, labelTime, labelStar, labelTicket;
    bool subscribed = false;
};
