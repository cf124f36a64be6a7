#pragma once
// The rate-me window: "ini/ratemelayer.xml" while the rating award is unpaid. "rateme" pays
// 200 gold once and opens the game's store page 0.1 s later; "close" runs "onexit". Once the
// award is paid the window is not created at all.
#include <functional>

#include "markup/intrusive_ptr.h"
#include "markup/layer_ext.h"

class RateMeLayer : public LayerExt {
public:
    // Null once "award_for_rate" is set, or without the layout.
    static IntrusivePtr<RateMeLayer> create() { return createAndInit<RateMeLayer>(); }
    bool init() override;
    MenuCallback get_callback_by_description(const std::string& description) override;

    void rateMe();

    // How the host opens the store page; without one the request is logged.
    static void setStorePageOpener(std::function<void()> opener);
    static void openStorePage();

    static constexpr const char* kFile = "ini/ratemelayer.xml";
    static constexpr int kAward = 200;
    static constexpr float kStoreDelay = 0.1f;
};
