// The store pays only sound answers to its own requests, once each, with our own figures.
#include <gtest/gtest.h>
#include <thread>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <unistd.h>

#include "board/score_counter.h"
#include "engine/director.h"
#include "engine/file_service.h"
#include "engine/http.h"
#include "engine/platform.h"
#include "engine/service.h"
#include "markup/smart_scene.h"
#include "markup/user_data.h"
#include "services/ads_plugin.h"
#include "services/answer_window.h"
#include "services/stand_in_video.h"
#include "services/store.h"

namespace {

// Drives StorePurchases and AdsPlugin through requests and answers, and checks what reaches the
// player's gold or the video observers. The fixture writes a small product file and two window
// layouts to a temporary folder, then installs a store that merely notes what it was asked, so a
// test plays the store's part by calling answer() or cancel() itself. Later tests put in
// StandInStore or StandInVideo instead and press the buttons of the window it opens. Calling
// restart() drops the state in memory and keeps the folder, which shows what was really saved.
class ScriptedStore : public Store {
public:
    void request(const ShopProduct& product) override { asked.push_back(product.name); }
    std::vector<std::string> asked;
};

class StoreTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Process id and test name keep tests that run side by side out of each other's files.
        root = std::filesystem::temp_directory_path() /
               ("redoubt_store_" + std::to_string(::getpid()) + "_" +
                ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::remove_all(root);
        // Saves go to a subfolder of the resource root, apart from the ini files written below.
        std::filesystem::create_directories(root / "write");
        write("ini/shop/default_params.xml", R"(<shop><products>
            <p name="gold_pack_small" price="0.99 EUR" value="500"/>
            <p name="no_ads" price="2.99 EUR" value="100" consumable="no"/>
            <p name="free_gold" value="25"/>
        </products></shop>)");
        write("ini/store/standin.xml", R"(<w type="layerext"><children>
            <node type="label" name="product" text="##product##"/>
            <node type="label" name="price" text="##price##"/>
            <node type="menu" name="menu"><children>
                <node type="menuitem" name="buy" callback="store_buy"/>
                <node type="menuitem" name="cancel" callback="store_cancel"/>
            </children></node>
        </children></w>)");
        write("ini/ads/standin_video.xml", R"(<w type="layerext"><children>
            <node type="menu" name="menu"><children>
                <node type="menuitem" name="watched" callback="video_watched"/>
                <node type="menuitem" name="skip" callback="video_skip"/>
            </children></node>
        </children></w>)");
        // Comes last, so the product file and layouts are in place before the services are pointed
        // at the folder.
        restart();
    }
    void TearDown() override {
        // The state is reset while the folder it refers to still exists, and nothing is carried
        // into the next test.
        eng::resetProcessState();
        std::filesystem::remove_all(root);
    }
    // A new process on the same files.
    void restart() {
        // The reset has to come first: the paths, frame size and store set below belong to the new
        // state.
        eng::resetProcessState();
        auto& files = eng::FileService::instance();
        files.setResourceRoot(root.string() + "/");
        files.setWritablePath((root / "write").string() + "/");
        eng::Director::instance().setFrameSize({1136, 640});
        // A fresh object starts with an empty list, so after a restart asked holds just the
        // requests made since then.
        store = std::make_shared<ScriptedStore>();
        StorePurchases::shared().setStore(store);
    }
    void write(const std::string& name, const std::string& text) {
        auto path = root / name;
        // An ofstream creates no folders, so without this the write would silently produce no
        // file.
        std::filesystem::create_directories(path.parent_path());
        std::ofstream(path) << text;
    }
    static int gold() { return ScoreCounter::shared().getMoney(ScoreCounter::kGold); }

    std::filesystem::path root;
    std::shared_ptr<ScriptedStore> store;
};

TEST_F(StoreTest, PaysTheProductsOwnValueOnceForTheRequestInFlight) {
    StorePurchases& purchases = StorePurchases::shared();
    const int start = gold();
    // The result kPaid does not mean that gold has moved yet. The total after buy() and answer()
    // is start + 500, and the next test, which reads its start after buy(), sees the whole 500
    // come from the answer.
    EXPECT_EQ(purchases.buy("gold_pack_small"), StorePurchases::kPaid);
    EXPECT_EQ(store->asked, std::vector<std::string>{"gold_pack_small"});
    // The answer's own figure is ignored: the file's value is paid.
    EXPECT_EQ(purchases.answer({"gold_pack_small", "T-1", "1000000"}), StorePurchases::kPaid);
    EXPECT_EQ(gold(), start + 500);
    // Nothing is in flight any more.
    EXPECT_EQ(purchases.answer({"gold_pack_small", "T-2", ""}), StorePurchases::kNotAsked);
    EXPECT_EQ(gold(), start + 500);
}

TEST_F(StoreTest, UnsoundAnswersPayNothing) {
    struct Case {
        const char* what;
        std::string product, id;
        StorePurchases::Outcome outcome;
    };
    // 64 characters is the longest id taken. The table tries 65, and the end of the test tries
    // exactly 64, so both sides of the limit are covered.
    const std::string longest(64, 'a');
    // The last id is split into two literals because a hex escape takes in every hex digit that
    // follows: written in one piece, the 1 would become part of the \xa9 escape.
    const Case cases[] = {
        {"unknown product", "gold_pack_huge", "T-9", StorePurchases::kUnknownProduct},
        {"not asked for", "no_ads", "T-9", StorePurchases::kNotAsked},
        {"empty id", "gold_pack_small", "", StorePurchases::kBadTransaction},
        {"65 characters", "gold_pack_small", longest + "a", StorePurchases::kBadTransaction},
        {"control character", "gold_pack_small", "T\n1", StorePurchases::kBadTransaction},
        {"byte above ASCII", "gold_pack_small", "T\xc3\xa9" "1", StorePurchases::kBadTransaction},
    };
    StorePurchases& purchases = StorePurchases::shared();
    // This one request stays open through the whole table, so each refusal comes from the answer
    // itself and not from a missing request.
    ASSERT_EQ(purchases.buy("gold_pack_small"), StorePurchases::kPaid);
    const int start = gold();
    for (const Case& c : cases) {
        // The large figure would show up in the gold at once if a refused answer were paid.
        EXPECT_EQ(purchases.answer({c.product, c.id, "1000000"}), c.outcome) << c.what;
        EXPECT_EQ(gold(), start) << c.what;
    }
    // A malformed answer leaves the request open for the real one; 64 characters are fine.
    EXPECT_EQ(purchases.answer({"gold_pack_small", longest, ""}), StorePurchases::kPaid);
    EXPECT_EQ(gold(), start + 500);
}

TEST_F(StoreTest, CancelPaysNothingAndClosesTheRequest) {
    StorePurchases& purchases = StorePurchases::shared();
    const int start = gold();
    purchases.buy("gold_pack_small");
    EXPECT_EQ(purchases.cancel("gold_pack_small"), StorePurchases::kCancelled);
    EXPECT_FALSE(purchases.isInFlight("gold_pack_small"));
    // An answer that comes after the cancel finds no open request, and neither does a second
    // cancel.
    EXPECT_EQ(purchases.answer({"gold_pack_small", "T-1", ""}), StorePurchases::kNotAsked);
    EXPECT_EQ(purchases.cancel("gold_pack_small"), StorePurchases::kNotAsked);
    EXPECT_EQ(gold(), start);
}

TEST_F(StoreTest, ARepeatedTransactionIdPaysNothingAlsoAfterARestart) {
    StorePurchases::shared().buy("gold_pack_small");
    ASSERT_EQ(StorePurchases::shared().answer({"gold_pack_small", "T-1", ""}), StorePurchases::kPaid);
    const int paid = gold();
    // A new request is needed for the repeated id to be reached: with nothing in flight the answer
    // would be kNotAsked rather than kRepeated. The same holds after the restart below.
    StorePurchases::shared().buy("gold_pack_small");
    EXPECT_EQ(StorePurchases::shared().answer({"gold_pack_small", "T-1", ""}), StorePurchases::kRepeated);

    restart();
    EXPECT_EQ(gold(), paid);  // saved with the credit
    StorePurchases::shared().buy("gold_pack_small");
    EXPECT_EQ(StorePurchases::shared().answer({"gold_pack_small", "T-1", ""}), StorePurchases::kRepeated);
    EXPECT_EQ(gold(), paid);
}

TEST_F(StoreTest, ANonConsumableIsBoughtOncePerPlayer) {
    StorePurchases::shared().buy("no_ads");
    ASSERT_EQ(StorePurchases::shared().answer({"no_ads", "T-1", ""}), StorePurchases::kPaid);
    const int paid = gold();
    restart();
    EXPECT_TRUE(StorePurchases::shared().isOwned("no_ads"));
    EXPECT_EQ(StorePurchases::shared().buy("no_ads"), StorePurchases::kOwned);
    // The owned product is turned down before the store hears of it. The list belongs to the store
    // made by restart(), so the first purchase is not in it.
    EXPECT_TRUE(store->asked.empty());
    EXPECT_EQ(gold(), paid);
}

TEST_F(StoreTest, TheStandInAsksThroughItsOwnWindowAndContactsNothing) {
    auto scene = SmartScene::create(eng::Layer::create().get());
    eng::Director::instance().runWithScene(scene);
    eng::Director::instance().step(1.0f / 60);
    // Replaces the fixture's ScriptedStore, so buy() now opens a window in the running scene.
    StorePurchases::shared().setStore(std::make_shared<StandInStore>());
    const int start = gold();

    StorePurchases::shared().buy("gold_pack_small");
    // Null both when there is no such window and when the child is of another type.
    auto* window = dynamic_cast<AnswerWindow*>(scene->getChildByName(StandInStore::kWindowName));
    ASSERT_NE(window, nullptr);
    window->press("store_buy");
    window->press("store_buy");  // a second tap during its disappearance
    // 500 and not 1000: the second press finds the window already answered. It is still a child of
    // the scene until the next frame, which is why the pointer may be used for that press but not
    // after the step.
    EXPECT_EQ(gold(), start + 500);
    eng::Director::instance().step(1.0f / 60);
    EXPECT_EQ(scene->getChildByName(StandInStore::kWindowName), nullptr);

    StorePurchases::shared().buy("gold_pack_small");
    auto* second = dynamic_cast<AnswerWindow*>(scene->getChildByName(StandInStore::kWindowName));
    ASSERT_NE(second, nullptr);
    // The second window must start unanswered, or the cancel would be swallowed like the second
    // tap above.
    ASSERT_FALSE(second->isAnswered());
    second->press("store_cancel");
    EXPECT_EQ(gold(), start + 500);
    EXPECT_FALSE(StorePurchases::shared().isInFlight("gold_pack_small"));

    // A window that leaves unanswered cancels: the product can be asked for again.
    eng::Director::instance().step(1.0f / 60);
    StorePurchases::shared().buy("gold_pack_small");
    auto* third = scene->getChildByName(StandInStore::kWindowName);
    ASSERT_NE(third, nullptr);
    // No button is pressed and no frame is stepped: leaving the scene is enough to close the
    // request.
    third->removeFromParent();
    EXPECT_FALSE(StorePurchases::shared().isInFlight("gold_pack_small"));
    EXPECT_EQ(gold(), start + 500);

    EXPECT_TRUE(eng::Platform::instance().openedUrls().empty());
    EXPECT_EQ(eng::HttpClient::current(), nullptr);
}

TEST_F(StoreTest, VideoResultsFromAnotherThreadArriveInOrderOnTheNextFrame) {
    std::vector<std::string> heard;
    AdsPlugin& ads = AdsPlugin::shared();
    ads.observerVideoStarted.add(1, [&] { heard.push_back("started"); });
    ads.observerVideoResult.add(1, [&](bool ok) { heard.push_back(ok ? "rewarded" : "not rewarded"); });
    std::thread host([&] {
        ads.onVideoStarted();
        ads.onVideoFinihed(AdsPlugin::kRewarded, 0);
        ads.onVideoFinihed(AdsPlugin::kNotRewarded, 0);
    });
    // After the join all three calls have been made, so an empty list proves that they were queued
    // and not delivered on the host thread. It also means heard is never touched by two threads at
    // once.
    host.join();
    EXPECT_TRUE(heard.empty());
    eng::Director::instance().runWithScene(SmartScene::create(eng::Layer::create().get()));
    // The queue is emptied by the frame step, on the thread that runs the director.
    eng::Director::instance().step(1.0f / 60);
    EXPECT_EQ(heard, (std::vector<std::string>{"started", "rewarded", "not rewarded"}));

    // With no network the answer is false at once.
    heard.clear();
    ads.showVideo();
    // No step is needed here, since showVideo() calls the observer before it returns.
    EXPECT_EQ(heard, std::vector<std::string>{"not rewarded"});
}

TEST_F(StoreTest, TheStandInVideosWindowGivesTheResult) {
    auto scene = SmartScene::create(eng::Layer::create().get());
    eng::Director::instance().runWithScene(scene);
    eng::Director::instance().step(1.0f / 60);
    AdsPlugin& ads = AdsPlugin::shared();
    ads.setVideoNetwork(std::make_shared<StandInVideo>());
    std::vector<bool> heard;
    ads.observerVideoResult.add(1, [&](bool ok) { heard.push_back(ok); });
    for (const char* button : {"video_watched", "video_skip"}) {
        ads.showVideo();
        auto* window = dynamic_cast<AnswerWindow*>(scene->getChildByName(StandInVideo::kWindowName));
        ASSERT_NE(window, nullptr) << button;
        window->press(button);
        // The step lets the answered window leave, so the next lookup by the same name finds the
        // new one.
        eng::Director::instance().step(1.0f / 60);
    }
    // Closed with the back key, the video counts as skipped.
    ads.showVideo();
    auto* window = dynamic_cast<AnswerWindow*>(scene->getChildByName(StandInVideo::kWindowName));
    ASSERT_NE(window, nullptr);
    // The window goes without a press, which adds the last false: watched, skipped, closed gives
    // true, false, false.
    window->removeFromParent();
    eng::Director::instance().step(1.0f / 60);
    EXPECT_EQ(heard, (std::vector<bool>{true, false, false}));
}

}  // namespace
