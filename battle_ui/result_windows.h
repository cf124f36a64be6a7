#pragma once
// The windows of later folders that the pause and result windows open: the final screen
// after the last level, the question that leads to the shop, the level's leaderboard.
//
// Their folders sit above this one and install the factories at launch
// (`ResultWindows::shared()`). A factory left unset opens nothing and logs once, so the
// windows work without them (closing goes back to the map instead of the final screen).
#include <functional>
#include <string>

#include "engine/scene.h"
#include "markup/intrusive_ptr.h"
#include "markup/singlton.h"

class GameScene;

class ResultWindows : public Singlton<ResultWindows> {
public:
    // The final screen; null when it cannot be made (shown once already, or no layout).
    using FinalFactory = std::function<IntrusivePtr<eng::Layer>(GameScene* scene)>;
    // The yes/no question from that file that opens the shop on (layout, tab); false when
    // nothing opened.
    using ShopDialog = std::function<bool(const std::string& file, int layout, int tab)>;
    using LeaderboardOpener = std::function<void(int level)>;

    FinalFactory finalLayer;
    ShopDialog shopDialog;
    LeaderboardOpener leaderboard;

    IntrusivePtr<eng::Layer> makeFinalLayer(GameScene* scene) const;
    bool showShopDialog(const std::string& file, int layout, int tab) const;
    void openLeaderboard(int level) const;
};
