/*
 * Builds the window of one social network and turns its "openurl:" buttons into a share that pays
 * gold once. The network name kept by init picks the event run at the start, the event run after
 * each share and the player data flag that marks the award as paid. The first paid share also
 * makes the map layer refresh its share buttons.
 */
#include "meta/share_layer.h"

#include "board/score_counter.h"
#include "engine/file_service.h"
#include "engine/platform.h"
#include "markup/config.h"
#include "markup/macros.h"
#include "markup/smart_scene.h"
#include "markup/user_data.h"
#include "markup/values.h"
#include "meta/map_layer.h"

bool ShareLayer::init(const std::string& network) {
    if (!eng::FileService::instance().exists(kFile) || !LayerExt::init()) return false;
    // The macro is in force only around load(), so layouts loaded later do not inherit it.
    macros::set("share_award", toStr(Config::shared().get<int>("shareAward")));
    load(kFile);
    macros::erase("share_award");
    networkName = network;
    runEvent(networkName);
    return true;
}

MenuCallback ShareLayer::get_callback_by_description(const std::string& description) {
    static const std::string prefix = "openurl:";
    if (description.compare(0, prefix.size(), prefix) == 0)
        return [this, key = description.substr(prefix.size())](eng::Ref*) { share(key); };
    return LayerExt::get_callback_by_description(description);
}

void ShareLayer::share(const std::string& key) {
    eng::Platform::instance().openUrl(Config::shared().get(key));
    runEvent("awarded_" + networkName);
    UserData& data = UserData::shared();
    const std::string flag = "shared_" + networkName;
    // The award is for the first share; later shares only open the page.
    if (data.get<bool>(flag, false)) return;
    ScoreCounter::shared().addMoney(1, Config::shared().get<int>("shareAward"), true);
    // Gold and flag go into the same save, so a restart does not pay again.
    data.write(flag, true);
    data.save();
    // The map under the window stops offering this network.
    if (SmartScene* scene = getSmartScene())
        if (auto* map = dynamic_cast<MapLayer*>(scene->getMainLayer())) map->refreshShareButtons();
}
