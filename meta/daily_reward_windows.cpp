/*
 * Fills the registries that the map and the battle draw their windows and widgets from; windows
 * are stored as builders, so none is created until it is asked for.
 */
#include "meta/daily_reward_windows.h"

#include "battle_ui/battle_windows.h"
#include "battle_ui/game_scene.h"
#include "engine/director.h"
#include "markup/factory.h"
#include "markup/smart_scene.h"
#include "meta/chosen_bonuses_node.h"
#include "meta/daily_reward.h"
#include "meta/map_layer.h"
#include "meta/map_windows.h"
#include "meta/roulete_activator_node.h"
#include "meta/roulete_layer.h"
#include "meta/slot_machine_layer.h"
#include "meta/user_gifts.h"

namespace {

// The builder ignores its string argument, so a window installed this way opens the same whatever
// is passed with it. The result is wrapped again as a plain layer pointer while the temporary from
// `create()` still holds the object.
template <class T>
MapWindows::Builder builder() {
    return [](const std::string&) { return IntrusivePtr<eng::Layer>(T::create().get()); };
}

// Looks at the running scene when called, not at install time. With neither a battle nor a map as
// the main layer, nothing opens.
void openShopBeneath() {
    eng::Scene* running = eng::Director::instance().getRunningScene();
    if (auto* battle = dynamic_cast<GameScene*>(running)) {
        battle->openShop(nullptr, false);
        return;
    }
    auto* scene = dynamic_cast<SmartScene*>(running);
    if (auto* map = scene ? dynamic_cast<MapLayer*>(scene->getMainLayer()) : nullptr)
        map->cb_shop(nullptr, 1, 1);
}

}  // namespace

void installDailyRewardWindows() {
    MapWindows::install(MapWindows::kDailyRewardInstant, builder<DailyRewardInstant>());
    MapWindows::install(MapWindows::kDailyRewardRoulette, builder<DailyRewardRoulette>());
    MapWindows::install(MapWindows::kRoulette, builder<RouleteLayer>());
    MapWindows::install(MapWindows::kSlotMachine, builder<SlotMachineLayer>());
    BattleWindows::shared().userGifts = [](GameScene*) {
        return IntrusivePtr<eng::Layer>(UserGifts::create().get());
    };
    Factory::shared().book<RouleteActivatorNode>(RouleteActivatorNode::kFactoryName);
    Factory::shared().book<ChosenBonusesNode>(ChosenBonusesNode::kFactoryName);
    SlotMachineLayer::setShopOpener(openShopBeneath);
}
