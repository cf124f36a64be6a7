// The survival, storage, sharing and rate-me windows the map opens.
#include "board/bonus_items_storage.h"
#include "menu_fixture.h"
#include "meta/rate_me_layer.h"
#include "meta/share_layer.h"
#include "meta/storage_layer.h"
#include "meta/survival_layer.h"

using SurvivalWindow = MenuTest;
using StorageWindow = MenuTest;
using ShareWindow = MenuTest;
using RateMeWindow = MenuTest;

namespace {

// The names come in child order, so comparing the result also checks the order of the children. A
// null node gives an empty list.
std::vector<std::string> childNames(eng::Node* node) {
    std::vector<std::string> names;
    if (node)
        for (auto& child : node->getChildren()) names.push_back(child->getName());
    return names;
}

}  // namespace

// A placeholder's name is a position in the level list, counted from 1, while the panel carries
// the number of the level found there. Names 1, 2 and 3 lead to levels 4, 5 and 6, so the names
// "1" and "3" give {4, 6}. A name of 0, a word, or a position past the end of the list makes no
// panel.
TEST_F(SurvivalWindow, PlaceholdersPickListedLevelsAndSkipNamesOutsideTheList) {
    struct Case {
        const char* placeholders;
        std::vector<std::string> panels;
        std::vector<int> numbers;
    };
    const Case cases[] = {
        {R"(<node type="node" name="1" pos="100x200"/><node type="node" name="3" pos="300x200"/>)",
         {"1", "3"},
         {4, 6}},
        {R"(<node type="node" name="0"/><node type="node" name="x"/><node type="node" name="4"/>
            <node type="node" name="2" pos="50x60"/>)",
         {"2"},
         {5}},
    };
    prepareServices();
    for (const Case& c : cases) {
        // The placeholders have to be in place before create(), since the window builds its panels
        // there.
        survivalPlaceholders(c.placeholders);
        IntrusivePtr<SurvivalLayer> window = SurvivalLayer::create();
        ASSERT_NE(window, nullptr);
        eng::Node* levels = window->getChildByName("levels");
        EXPECT_EQ(childNames(levels), c.panels);
        std::vector<int> numbers;
        // The cast result is used unchecked, so this loop relies on every child of "levels" being
        // a SurvivalLevelPanel.
        for (auto& child : levels->getChildren())
            numbers.push_back(dynamic_cast<SurvivalLevelPanel*>(child.get())->getLevel().number);
        EXPECT_EQ(numbers, c.numbers);
    }
    // The three are "0", "x" and "4" of the second case; the first case adds none. The count is
    // taken before the create() below, which goes through the same placeholders again.
    EXPECT_EQ(logged("names no listed level"), 3);
    // The panel takes its placeholder's place.
    EXPECT_EQ(SurvivalLayer::create()->getChildByName("levels")->getChildByName("2")->getPosition(),
              eng::Vec2(50, 60));
}

// The level's values reach the panel's layout as macros, so they can be checked through the name
// of a child that the layout builds from them. That name starts with 4, the number of the level
// behind placeholder "1".
TEST_F(SurvivalWindow, APanelIsItsLayoutWithTheLevelsMacros) {
    prepareServices();
    IntrusivePtr<SurvivalLayer> window = SurvivalLayer::create();
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(notesOf("survival show"), 1);
    auto* panel = dynamic_cast<SurvivalLevelPanel*>(window->getChildByName("levels")->getChildByName("1"));
    ASSERT_NE(panel, nullptr);
    EXPECT_NE(panel->getChildByName("4_5_20_50_play_no"), nullptr);
    ASSERT_NE(panel->getScoreNode(), nullptr);
    EXPECT_EQ(dynamic_cast<Text*>(panel->getScoreNode())->getString(), "0");
    // The macros live only while the panels are being built; one left defined could leak into a
    // layout loaded later.
    EXPECT_FALSE(macros::isDefined("level_count"));
    EXPECT_EQ(window->getPrice(5), 70);
    // The listed levels are 4, 5 and 6, so 7 has no price and the answer is -1 rather than 0,
    // which could pass for a free level.
    EXPECT_EQ(window->getPrice(7), -1);
    // Any other description runs the window's list of that name.
    window->get_callback_by_description("custom")(nullptr);
    EXPECT_EQ(notesOf("survival custom"), 1);
}

// The two amounts lie on either side of what the level asks for: one press is refused and one
// starts the level. The window closes in both cases, and neither press takes gold from the
// counter.
TEST_F(SurvivalWindow, PlayClosesTheWindowAndStartsTheLevelOnlyWithEnoughGold) {
    MapLayer* map = openMap();
    ASSERT_NE(map, nullptr);
    for (int gold : {40, 60}) {
        setGold(gold);
        IntrusivePtr<SurvivalLayer> window = SurvivalLayer::create();
        ASSERT_NE(window, nullptr);
        scene->pushLayer(window.get(), true, false, false);
        step();
        auto* panel = window->getChildByName("levels")->getChildByName("1");
        // Pressing play takes the window out of the scene while the panel's own callback is still
        // running, so an extra reference holds the panel until the checks are done.
        IntrusivePtr<eng::Node> keep(panel);
        dynamic_cast<NodeExt*>(panel)->get_callback_by_description("play")(nullptr);
        EXPECT_EQ(window->getParent(), nullptr) << gold;
        EXPECT_EQ(counter().getMoney(1), gold);
    }
    // Two presses leave a single start. The entry holds level number 4, not the panel's name "1".
    ASSERT_EQ(started.size(), 1u);
    EXPECT_EQ(started[0], std::make_pair(4, kGameModeSurvival));
}

TEST_F(SurvivalWindow, AMissingFileMeansNoWindow) {
    prepareServices();
    for (const char* file : {"ini/survival/levels.xml", "ini/survival/base_ui.xml"}) {
        // Both files are written anew on each pass, so only the one removed next is absent. The
        // cache is purged after the removal; otherwise a copy read earlier could stand in for the
        // missing file.
        writeWindows();
        std::filesystem::remove(root / file);
        eng::FileService::instance().purgeCache();
        EXPECT_EQ(SurvivalLayer::create(), nullptr) << file;
    }
}

// The steps build on each other: the selection goes from {1} to {1, 2}, refuses 3 because there
// are two slots, and ends at {1} again. Moving a step changes what the later ones start from.
TEST_F(StorageWindow, ItemsMoveBetweenTheMenusAsTheSlotsAllow) {
    prepareServices();
    BonusItemsStorage& storage = BonusItemsStorage::shared();
    // Kind 1 is selected before the window exists, so the window opens with it in the selected
    // menu and the other two kinds in the unselected one.
    storage.selectItem(1);
    IntrusivePtr<StorageLayer> window = StorageLayer::create();
    ASSERT_NE(window, nullptr);
    ScrollMenu* selected = window->getSelectedMenu();
    ScrollMenu* unselected = window->getUnselectedMenu();
    ASSERT_NE(selected, nullptr);
    ASSERT_NE(unselected, nullptr);
    ASSERT_EQ(selected->getItemsCount(), 1);
    ASSERT_EQ(unselected->getItemsCount(), 2);
    // An item's tag is its kind. The null result for a kind that is not in the menu is what the
    // absence checks below rely on.
    auto item = [&](ScrollMenu* menu, int kind) -> DraggableItem* {
        for (int i = 0; i < menu->getItemsCount(); ++i)
            if (menu->getItem(i)->getTag() == kind) return dynamic_cast<DraggableItem*>(menu->getItem(i));
        return nullptr;
    };
    // The drop points are given in world coordinates, but the window expects them in the space of
    // the dragged item's parent, so they are converted first. The assertion leaves only this
    // lambda, not the whole test.
    auto drop = [&](DraggableItem* dragged, eng::Vec2 world) {
        ASSERT_NE(dragged, nullptr);
        window->onItemDragEnded(dragged, dragged->getParent()->convertToNodeSpace(world));
    };
    // One point over each menu and one outside both.
    const eng::Vec2 onSelected(250, 400), onUnselected(250, 100), elsewhere(900, 600);

    // A free slot takes kind 2.
    drop(item(unselected, 2), onSelected);
    EXPECT_EQ(storage.getSelectedItems(), (std::set<int>{1, 2}));
    EXPECT_NE(item(selected, 2), nullptr);
    EXPECT_EQ(item(unselected, 2), nullptr);
    // The selection is also stored in the user data, as a list with a comma after each kind.
    EXPECT_EQ(user().get_string("selectedbonusitems"), "1,2,");
    // Both slots are taken: kind 3 stays where it was.
    drop(item(unselected, 3), onSelected);
    EXPECT_EQ(storage.getSelectedItems(), (std::set<int>{1, 2}));
    EXPECT_NE(item(unselected, 3), nullptr);
    // Dropped elsewhere, an item goes back to its place in its menu.
    DraggableItem* one = item(selected, 1);
    // The item is shifted by (77, 33) to stand in for a drag, so the later check proves that the
    // drop put it back and not merely that it never moved.
    const eng::Vec2 home = one->getPosition();
    one->setPosition(home + eng::Vec2(77, 33));
    drop(one, elsewhere);
    EXPECT_EQ(item(selected, 1), one);
    EXPECT_EQ(one->getPosition(), home);
    // And back from the selection.
    drop(item(selected, 2), onUnselected);
    EXPECT_EQ(storage.getSelectedItems(), (std::set<int>{1}));
    EXPECT_NE(item(unselected, 2), nullptr);
}

TEST_F(StorageWindow, TheLayoutSetsCapacitiesOfExistingKindsOnly) {
    prepareServices();
    // Creating the window is what applies the capacities, so this has to come before the checks.
    ASSERT_NE(StorageLayer::create(), nullptr);
    EXPECT_EQ(BonusItemsStorage::shared().getCapacity(2), 5);
    EXPECT_EQ(UserData::shared().get_string("bonusitemcapacity2"), "5");
    // The user data is opened again from its file, so the second check shows that the capacity was
    // saved and not just held in memory.
    UserData::shared().open(user().path());
    EXPECT_EQ(UserData::shared().get_string("bonusitemcapacity2"), "5");
    // Kinds 0 and 9 do not exist; each is logged once instead of getting a capacity.
    EXPECT_EQ(logged("bonusitem_capacity_0"), 1);
    EXPECT_EQ(logged("bonusitem_capacity_9"), 1);
}

// The first press pays 30 on top of 100, and the second pays nothing, yet both open the link and
// run the award list. The flag "shared_friends" in the user data records that the network has been
// shared.
TEST_F(ShareWindow, SharingPaysOnceAndTheMapHidesTheNetworksButton) {
    prepareServices();
    setGold(100);
    IntrusivePtr<ShareLayer> window = ShareLayer::create("friends");
    ASSERT_NE(window, nullptr);
    EXPECT_NE(window->getChildByName("award_30"), nullptr);
    EXPECT_FALSE(macros::isDefined("share_award"));
    EXPECT_EQ(notesOf("friends"), 1);
    auto press = window->get_callback_by_description("openurl:linkX");
    press(nullptr);
    press(nullptr);
    EXPECT_EQ(counter().getMoney(1), 130);
    EXPECT_EQ(notesOf("awarded_friends"), 2);
    EXPECT_EQ(eng::Platform::instance().openedUrls(),
              (std::vector<std::string>{"http://x.example/", "http://x.example/"}));
    EXPECT_TRUE(user().get<bool>("shared_friends"));

    // The map under the window stops offering the network.
    mapFile(R"(<l pos="100x100"/>)", "",
            R"(<node type="node" name="map" size="2272x640"/>
               <node type="node" name="menu_add"><children>
                   <node type="node" name="friends"/><node type="node" name="club"/>
               </children></node>)");
    // Clearing the flag before the map opens makes the network count as not yet shared: its button
    // is visible and the award can be paid again, which takes the gold from 130 to 160.
    user().write("shared_friends", false);
    MapLayer* map = openMap();
    ASSERT_NE(map, nullptr);
    eng::Node* friends = map->getChildByPath("menu_add/friends");
    ASSERT_NE(friends, nullptr);
    EXPECT_TRUE(friends->isVisible());
    IntrusivePtr<ShareLayer> again = ShareLayer::create("friends");
    // The window goes onto the scene that holds the map before the link is pressed, so the press
    // can reach the map's button.
    scene->pushLayer(again.get(), true, false, false);
    again->get_callback_by_description("openurl:linkX")(nullptr);
    EXPECT_FALSE(friends->isVisible());
    EXPECT_TRUE(map->getChildByPath("menu_add/club")->isVisible());
    EXPECT_EQ(counter().getMoney(1), 160);
}

TEST_F(RateMeWindow, RatingPaysOnceOpensTheStorePageAndIsNotOfferedAgain) {
    MapLayer* map = openMap();
    ASSERT_NE(map, nullptr);
    int pages = 0;
    // The opener only counts calls. It captures a local variable by reference, so it is taken out
    // again at the end of the test, before that variable goes away.
    RateMeLayer::setStorePageOpener([&] { ++pages; });
    setGold(0);
    IntrusivePtr<RateMeLayer> window = RateMeLayer::create();
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(notesOf("onenter"), 1);
    EXPECT_TRUE(window->getDispatchBackButton());
    auto rate = window->get_callback_by_description("rateme");
    rate(nullptr);
    rate(nullptr);
    EXPECT_EQ(counter().getMoney(1), 200);
    EXPECT_EQ(notesOf("showaward"), 2);
    // The page does not open within the press itself but a little later. After the wait at least
    // one call is required, because the exact number for two presses is left open.
    EXPECT_EQ(pages, 0);
    wait(0.15f);
    EXPECT_GE(pages, 1);
    window->get_callback_by_description("close")(nullptr);
    EXPECT_EQ(notesOf("onexit"), 1);
    // Paid: no window, so nothing locks the map.
    const size_t scenes = director().getSceneCount();
    EXPECT_EQ(RateMeLayer::create(), nullptr);
    EXPECT_EQ(director().getSceneCount(), scenes);
    RateMeLayer::setStorePageOpener(nullptr);
}
