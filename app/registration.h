#pragma once
// Registers the game's own type names with the object factory (markup/factory.h) at
// launch: battle events, heroes, the home base, awards and the meta screens' widgets, each
// booked here when its class is built.
#include "battle_ui/tutorial_manager.h"
#include "board/board_registration.h"
#include "markup/factory.h"
#include "meta/daily_reward_windows.h"
#include "meta/hero_room2_windows.h"
#include "meta/laboratory_tower_item.h"
#include "meta/laboratory_windows.h"
#include "meta/shop_registration.h"
#include "services/analytics.h"
#include "units/unit_registration.h"

inline void registration() {
    Factory::shared();  // the generic names are booked when the factory is made
    registerUnitTypes();
    registerBoardEvents();
    Factory::shared().book<LaboratoryTowerItem>(LaboratoryTowerItem::kFactoryName);
    installLaboratoryWindows();
    installDailyRewardWindows();
    installHeroWindows();
    // The end of the first level's hints is a marketing event.
    TutorialManager::setFinishSink([](const ParamCollection& event) {
        facebook::logEvent(event);
        appsflyer::logEvent(event);
        firebase::logEvent(event);
    });
    registerShops();
}
