/*
 * Registers builders for two map windows and books the squad widget with the layout factory;
 * nothing is created until a builder runs, and each run makes a new window, ignoring its string
 * argument.
 */
#include "meta/hero_room2_windows.h"

#include "markup/factory.h"
#include "meta/hero_room2.h"
#include "meta/heroes_squad_node.h"
#include "meta/map_windows.h"
#include "meta/select_hero.h"

void installHeroWindows() {
    MapWindows::install(MapWindows::kSelectHero, [](const std::string&) {
        return IntrusivePtr<eng::Layer>(SelectHero::create().get());
    });
    MapWindows::install(MapWindows::kHeroRoom2, [](const std::string&) {
        return IntrusivePtr<eng::Layer>(HeroRoom2::create().get());
    });
    Factory::shared().book<HeroesSquadNode>(HeroesSquadNode::kFactoryName);
}
