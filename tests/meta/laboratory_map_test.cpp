// The laboratories opened from the level map, and the map's shop for a player short of gold.
#include <gtest/gtest.h>

#include "meta/laboratory.h"
#include "meta/laboratory2.h"
#include "meta/laboratory_shop.h"
#include "meta/laboratory_windows.h"
#include "tests/meta/map_fixture.h"

// One map serves both versions: the setting is changed before each press of the laboratory button,
// and the window is removed again before the next case.
TEST_F(MapTest, TheMapOpensTheLaboratoryOfItsVersionAndLendsItsShop) {
    struct Case {
        const char* version;
        bool second;
    };
    MapLayer* map = openMap();
    ASSERT_NE(map, nullptr);
    installLaboratoryWindows();
    for (const Case c : {Case{"1", false}, Case{"2", true}}) {
        SCOPED_TRACE(c.version);
        Config::shared().set("labversion", c.version);
        map->cb_lab(nullptr);
        step(0.1f, 3);
        eng::Layer* window = topWindow();
        EXPECT_NE(window, nullptr);
        // Both casts are checked, so each version must open its own class and not the other; a
        // null window casts to null.
        EXPECT_EQ(dynamic_cast<Laboratory2*>(window) != nullptr, c.second);
        EXPECT_EQ(dynamic_cast<Laboratory*>(window) != nullptr, !c.second);
        // Cleared so that each case sees only its own request to the map's shop.
        asked.clear();
        laboratoryShop().openShop();
        EXPECT_EQ(asked, std::vector<std::string>{"shop(1,1)"});
        EXPECT_FALSE(laboratoryShop().openShopFromLaboratory());
        if (window) window->removeFromParent();
        step(0.1f, 3);
    }
}
