// The item shop and the shop on the map: buying bonus items, free currency for videos,
// the shop gift and "shop:" queries.
#include "battle_ui/battle_windows.h"
#include "battle_ui/score_layer.h"
#include "board/board_reports.h"
#include "meta/item_shop.h"
#include "meta/shop_layer.h"
#include "meta/shop_registration.h"
#include "services/ads_plugin.h"
#include "tests/meta/map_fixture.h"

using ::testing::ElementsAre;

namespace {

// Stands in for the real reports: events are kept in the order they arrive, and the other reports
// are dropped.
class RecordedReports : public BoardReports {
public:
    void logEvent(unsigned, const ParamCollection& params) override { events.push_back(params); }
    void processAchievement(const std::string&, int) override {}
    void fixLeaderboard(int, int) override {}
    void onStartPlay() override {}
    void onLevelFinish(int, bool) override {}
    // Joins the item, value and product of each matching event into one text, so that one
    // comparison covers all three. A video event with the value "successful" and the product
    // "free_gold" reads "successfulfree_gold"; a purchase that carries just an item reads "mine".
    std::vector<std::string> named(const std::string& event) const {
        std::vector<std::string> out;
        for (auto& e : events)
            if (e.get("event") == event) out.push_back(e.get("item") + e.get("value") + e.get("product"));
        return out;
    }
    std::vector<ParamCollection> events;
};

// A video network whose next result the test chooses.
class ScriptedVideo : public VideoNetwork {
public:
    bool isVideoAvailabled() override { return true; }
    // Starting a video only counts it. No result comes from here; the test delivers that later
    // through finishVideo, which leaves room to look at the state in between.
    bool showVideo() override {
        ++shown;
        return true;
    }
    int shown = 0;
};

// Sets up a map with small shop layouts, a scripted video network and recorded reports. Tests set
// the gold or fuel, act on a shop or a map button, and compare the counters, the notes left by
// layout events and the recorded reports.
class ShopTest : public MapTest {
protected:
    void SetUp() override {
        MapTest::SetUp();
        setBoardReports(&reports);
        configure("<shopversion>2</shopversion>");
        // Most amounts below follow from the mine's cost of 100: 120 gold leaves 20 after one
        // purchase, and 150 leaves 50.
        write("ini/bonusitems.xml", R"(<bonusitems>
            <mine default="1" cost="100"/><ice default="2" cost="500"/></bonusitems>)");
        // The free fuel is 0 here, yet a fuel video does pay: it fills the tank up to the maximum
        // of 10 set in fuel.xml below. The free gold is paid as the plain amount, 25.
        write("ini/shop/default_params.xml", R"(<shop><products>
            <p name="free_gold" value="25"/><p name="free_fuel" value="0"/>
            <p name="gift_gold" value="50"/></products></shop>)");
        write("ini/fuel.xml", R"(<fuel><max value="10"/><delay value="600"/></fuel>)");
        std::string tabs;
        // Every tab gets its own button for the same item, so a test can buy the mine and check
        // the count label on a tab that is not the open one. The pathto_count parameter names that
        // label relative to the button.
        for (int n = 1; n <= 3; ++n)
            tabs += "<node type=\"menu\" name=\"tab" + std::to_string(n) + R"("><children>
                <node type="menuitem" name="mine" imageN="images/square.png" callback="item:mine">
                    <paramcollection pathto_count="count"/>
                    <children><node type="label" name="count"/></children>
                </node></children></node>)";
        // Each event list holds one note whose id lands in MapNoteEvent::notes. That is how the
        // tests see which events the shop ran, without looking at any animation.
        write("ini/shop2/layer1.xml", R"(<shop type="layerext"><children>)" + tabs + R"(
            <node type="menu" name="menu"><children>
                <node type="menuitem" name="gift" imageN="images/square.png" callback="gift:gift_gold"/>
            </children></node></children>
            <events>
                <list name="showtab1"><note id="showtab1"/></list>
                <list name="showtab3"><note id="showtab3"/></list>
                <list name="bonusitem_purchased_mine"><note id="bonusitem_purchased_mine"/></list>
                <list name="disappearance"><note id="shop_leaves"/></list>
            </events></shop>)");
        write("ini/itemshop/itemshop.xml", R"(<itemshop type="scrollmenu"><children>
            <node type="sprite" name="bg" image="images/ui/bar.png"/></children></itemshop>)");
        write("ini/itemshop/item.xml", R"(<item type="menuitem" imageN="images/square.png"><children>
            <node type="node" name="conteiner"><children>
                <node type="node" name="main"><children>
                    <node type="sprite" name="icon"/>
                    <node type="menu" name="menu"><children>
                        <node type="menuitem" name="buy" imageN="images/square.png" imageD="images/square.png">
                            <children><node type="node" name="normal"><children>
                                <node type="label" name="cost"/></children></node></children>
                        </node></children></node>
                </children></node></children></node></children></item>)");
        write("ini/itemshop/itemfly.xml", R"(<fly type="node" name="fly_##item##"/>)");
        map = openMap();
        ASSERT_NE(map, nullptr);
        video = std::make_shared<ScriptedVideo>();
        AdsPlugin::shared().setVideoNetwork(video);
    }
    void TearDown() override {
        // The reports object is a member of the fixture, so the global pointer to it is cleared
        // before the fixture is destroyed.
        setBoardReports(nullptr);
        MapTest::TearDown();
    }
    // Creation may give null, which is passed on for the caller to assert. The step after the push
    // lets the opening events run, so their notes are already recorded when this returns.
    IntrusivePtr<ShopLayer2> openShop(int layout = 1, int tab = 1) {
        IntrusivePtr<ShopLayer2> shop = ShopLayer2::create(layout, tab);
        if (shop) scene->pushLayer(shop.get(), true);
        step();
        return shop;
    }
    // Plays the part of the network reporting back, then runs a frame before the test looks at the
    // outcome.
    void finishVideo(bool watched) {
        AdsPlugin::shared().onVideoFinihed(watched ? AdsPlugin::kRewarded : AdsPlugin::kNotRewarded, 0);
        step();
    }
    static int gold() { return counter().getMoney(ScoreCounter::kGold); }

    RecordedReports reports;
    MapLayer* map = nullptr;
    std::shared_ptr<ScriptedVideo> video;
};

TEST_F(ShopTest, TheItemShopBuysWhilePricePaidAndOpensTheMapsShopWhenShort) {
    counter().setMoney(ScoreCounter::kGold, 120, true);
    IntrusivePtr<ItemShop> shop = ItemShop::create();
    ASSERT_NE(shop, nullptr);
    scene->pushLayer(shop.get(), true);
    step();
    ASSERT_NE(shop->getCard("mine"), nullptr);
    shop->cb_buy("mine");
    EXPECT_EQ(user().bonusitem_count(1), 1);
    EXPECT_EQ(gold(), 20);
    // The purchase must reach the saved data as well as the counter in memory.
    EXPECT_EQ(user().get_int(ScoreCounter::saveKey(ScoreCounter::kGold)), 20);
    EXPECT_THAT(reports.named("BonusitemPurchase"), ElementsAre("mine"));
    EXPECT_TRUE(wasDispatched("itemshop_buy"));
    EXPECT_NE(scene->getChildByName("fly_mine"), nullptr);

    // Cleared so that the list below holds only what the second, unaffordable purchase asks for.
    asked.clear();
    shop->cb_buy("mine");
    EXPECT_EQ(user().bonusitem_count(1), 1);
    EXPECT_EQ(gold(), 20);
    EXPECT_THAT(asked, ElementsAre("shop(1,1)"));
    // The event is sent for both presses, including the one that bought nothing, so it counts
    // attempts and not purchases.
    EXPECT_EQ(std::count(dispatched().begin(), dispatched().end(), "itemshop_buy"), 2);
}

TEST_F(ShopTest, AShopOverASceneWithoutACurrencyBarAddsOneAndTakesItAway) {
    // A scene around an empty layer has no currency bar of its own, unlike the map, so the shop
    // has to bring one and remember that it did.
    IntrusivePtr<SmartScene> bare = SmartScene::create(eng::Layer::create().get());
    director().runWithScene(bare);
    step();
    IntrusivePtr<ItemShop> items = ItemShop::create();
    bare->pushLayer(items.get(), true);
    step();
    EXPECT_TRUE(items->addedCurrencyBar());
    EXPECT_NE(bare->getChildByName(ScoreLayer::kName), nullptr);
    items->cb_close();
    // The bar goes at once on closing, while the shop itself needs the following 0.8 seconds to
    // slide out.
    EXPECT_EQ(bare->getChildByName(ScoreLayer::kName), nullptr);
    step(0.1f, 8);  // it slides away and leaves
    EXPECT_EQ(items->getParent(), nullptr);

    IntrusivePtr<ShopLayer2> shop = ShopLayer2::create(1, 1);
    bare->pushLayer(shop.get(), true);
    step();
    EXPECT_NE(bare->getChildByName(ScoreLayer::kName), nullptr);
    // Here the shop is removed directly and not through its close button; the bar it added must go
    // this way too.
    shop->removeFromParent();
    EXPECT_EQ(bare->getChildByName(ScoreLayer::kName), nullptr);
}

TEST_F(ShopTest, TheShopBuysItemsOrOpensItsGoldTabOrAsksADialog) {
    IntrusivePtr<ShopLayer2> shop = openShop();
    ASSERT_NE(shop, nullptr);
    // Opening has already left a "showtab1" note, so without clearing the check below would find
    // two.
    MapNoteEvent::notes.clear();
    counter().setMoney(ScoreCounter::kGold, 50, true);
    shop->purchaseItem("mine");
    // 50 gold does not cover the cost of 100, so the shop turns to its first tab and gives no
    // item.
    EXPECT_THAT(MapNoteEvent::notes, ElementsAre("showtab1"));
    EXPECT_EQ(user().bonusitem_count(1), 0);

    counter().setMoney(ScoreCounter::kGold, 150, true);
    MapNoteEvent::notes.clear();
    shop->purchaseItem("mine");
    EXPECT_EQ(gold(), 50);
    EXPECT_EQ(user().bonusitem_count(1), 1);
    EXPECT_THAT(MapNoteEvent::notes, ElementsAre("bonusitem_purchased_mine"));
    // The shop opened on tab 1, so this shows that a purchase refreshes the count on the other
    // tabs as well.
    auto* count = dynamic_cast<Text*>(shop->getChildByPath("tab3/mine/count"));
    ASSERT_NE(count, nullptr);
    EXPECT_EQ(count->getString(), "x1");
    // An unknown item name must cost nothing and must not fail.
    shop->purchaseItem("nothing_like_it");
    EXPECT_EQ(gold(), 50);
}

TEST_F(ShopTest, InDialogModeShortGoldAsksTheGoldDialog) {
    Config::shared().set("useDialogs", "yes");
    std::vector<std::string> dialogs;
    ShopDialog::install([&](const std::string& file, int a, int b) {
        dialogs.push_back(file + " " + std::to_string(a) + "," + std::to_string(b));
    });
    IntrusivePtr<ShopLayer2> shop = openShop();
    ASSERT_NE(shop, nullptr);
    // The dialog mode is switched on in the config and on this shop; the purchase then asks a
    // dialog where it would otherwise turn to the gold tab.
    shop->setProperty("useDialog", "yes");
    counter().setMoney(ScoreCounter::kGold, 50, true);
    shop->purchaseItem("mine");
    EXPECT_THAT(dialogs, ElementsAre("ini/dialogs/shop_gold.xml 1,1"));
}

TEST_F(ShopTest, AVideoPaysTheFreeAmountUpToTheFuelLimit) {
    struct Case {
        int fuel, paid;
    };
    // The limit is 10, so 8 fuel gets only the missing 2. At 10 nothing is paid, and 12 stays 12
    // and is not cut down to the limit; in both cases the player gets a message box.
    for (Case c : {Case{0, 10}, Case{8, 2}, Case{10, 0}, Case{12, 0}}) {
        IntrusivePtr<ShopLayer2> shop = openShop();
        counter().setMoney(ScoreCounter::kFuel, c.fuel, true);
        // Message boxes add up over the cases, so each case compares with the number before its
        // own video.
        const size_t boxes = eng::Platform::instance().messageBoxes().size();
        ShopLayer2::video("fuel", shop.get());
        finishVideo(true);
        EXPECT_EQ(counter().getMoney(ScoreCounter::kFuel), c.fuel + c.paid) << c.fuel;
        EXPECT_EQ(eng::Platform::instance().messageBoxes().size(), boxes + (c.paid ? 0 : 1)) << c.fuel;
        shop->removeFromParent();
    }
}

TEST_F(ShopTest, AVideoForGoldPaysWhenWatchedAndReportsBoth) {
    IntrusivePtr<ShopLayer2> shop = openShop();
    counter().setMoney(ScoreCounter::kGold, 0, true);
    ShopLayer2::video("gold", shop.get());
    // While the result is pending the block layer is in the scene.
    EXPECT_NE(shop->getBlockLayer()->getParent(), nullptr);
    finishVideo(true);
    EXPECT_EQ(gold(), 25);
    ShopLayer2::video("gold", shop.get());
    finishVideo(false);
    EXPECT_EQ(gold(), 25);
    EXPECT_THAT(reports.named("Video"), ElementsAre("successfulfree_gold", "failedfree_gold"));
    // A currency the shop does not know starts no video, so the count stays at the two gold ones.
    ShopLayer2::video("diamonds", shop.get());
    EXPECT_EQ(video->shown, 2);
}

TEST_F(ShopTest, ALaterVideoOfAnotherScreenPaysTheShopNothing) {
    IntrusivePtr<ShopLayer2> shop = openShop();
    counter().setMoney(ScoreCounter::kGold, 0, true);
    ShopLayer2::video("gold", shop.get());
    finishVideo(true);
    ASSERT_EQ(gold(), 25);
    // Another screen asks for its own video; its result is none of the shop's business.
    int heard = 0;
    // This observer proves that the second result was delivered. Without it, unchanged gold could
    // also mean that no result had arrived at all.
    AdsPlugin::shared().observerVideoResult.add(99999, [&](bool) { ++heard; });
    AdsPlugin::shared().showVideo();
    finishVideo(true);
    EXPECT_EQ(heard, 1);
    EXPECT_EQ(gold(), 25);
}

TEST_F(ShopTest, TheMapsVideoButtonsPayWithoutAShop) {
    counter().setMoney(ScoreCounter::kGold, 0, true);
    // A precondition: with no shop opened in this test, the payment can only come from the map's
    // own button.
    ASSERT_EQ(ShopLayer2::latestShopId(), 0);
    map->get_callback_by_description("video:gold")(nullptr);
    EXPECT_EQ(video->shown, 1);
    finishVideo(true);
    EXPECT_EQ(gold(), 25);
    map->get_callback_by_description("video:diamonds")(nullptr);
    EXPECT_EQ(video->shown, 1);
}

TEST_F(ShopTest, ShopQueriesOnTheMap) {
    MapNoteEvent::notes.clear();
    // The fixture sets shop version 2, so a query for version 1 opens nothing. In the next query
    // the index picks the layout and the tab the page shown first.
    map->get_callback_by_description("shop:1,index:1,tab:3")(nullptr);
    EXPECT_EQ(scene->getChildByName(ShopLayer2::kName), nullptr);
    map->get_callback_by_description("shop:2,index:1,tab:3")(nullptr);
    step();
    auto* shop = dynamic_cast<ShopLayer2*>(scene->getChildByName(ShopLayer2::kName));
    ASSERT_NE(shop, nullptr);
    EXPECT_EQ(shop->getLayout(), 1);
    EXPECT_THAT(MapNoteEvent::notes, ElementsAre("showtab3"));
    EXPECT_TRUE(wasDispatched("map_openshop"));

    // With a shop open only its tab changes.
    MapNoteEvent::notes.clear();
    map->get_callback_by_description("shop:2,index:1,tab:3")(nullptr);
    step();
    EXPECT_THAT(MapNoteEvent::notes, ElementsAre("showtab3"));
    // The same pointer shows that the second query reused the open shop and did not put another on
    // top.
    EXPECT_EQ(scene->getChildByName(ShopLayer2::kName), shop);
}

TEST_F(ShopTest, TheShopGiftPaysOnceAndTheShopLeaves) {
    // The stored name says which gift is pending. It is written before the shop opens, and the
    // macro reads as active until the gift is paid.
    user().write_string("shopgift", "gift_gold");
    counter().setMoney(ScoreCounter::kGold, 0, true);
    IntrusivePtr<ShopLayer2> shop = openShop();
    EXPECT_EQ(macros::parse("##gift_gold_actived##"), boolToStr(true));
    MapNoteEvent::notes.clear();
    shop->gift("gift_gold");
    EXPECT_EQ(gold(), 50);
    EXPECT_EQ(user().get_string("shopgift"), "");
    EXPECT_EQ(macros::parse("##gift_gold_actived##"), "no");
    // Paying also starts the shop's disappearance, seen here through its note.
    EXPECT_THAT(MapNoteEvent::notes, ElementsAre("shop_leaves"));
    // The first payment emptied the stored name, so this gift is no longer pending and the gold
    // stays at 50.
    shop->gift("gift_gold");  // a tap during the disappearance
    EXPECT_EQ(gold(), 50);
    // A "gift:" button for a gift that is not pending pays nothing either.
    user().write_string("shopgift", "gift_fuel");
    shop->gift("gift_gold");
    EXPECT_EQ(gold(), 50);
}

TEST_F(ShopTest, TheFirstShopVariantNeverOpens) {
    EXPECT_EQ(ShopLayer::create(false, true, false, true), nullptr);
    registerShops();
    // The version is read on each createShop call: "1" gives null and "2" the tabbed shop, with no
    // new registration in between.
    Config::shared().set("shopversion", "1");
    EXPECT_EQ(map->createShop(1, 1), nullptr);
    Config::shared().set("shopversion", "2");
    EXPECT_NE(dynamic_cast<ShopLayer2*>(map->createShop(1, 2).get()), nullptr);
    // The battle's shops: the first variant opens nothing, the tabbed one its layout.
    EXPECT_EQ(BattleWindows::shared().makeShop(nullptr, false, false, true, true), nullptr);
    EXPECT_NE(dynamic_cast<ShopLayer2*>(BattleWindows::shared().makeShop2(nullptr, 1, 3).get()), nullptr);
}

}  // namespace
