/*
 * Drives the hint manager through small hint files written by each test. A dispatched event is
 * looked up in the "close" list for the open hint and in the "run" list for hints to open; a
 * stored counter per hint goes up at both moments and limits how often it is shown. The later
 * tests create single hints to check what their layout attributes do to the gold, the position and
 * the player's data. The last one plays the first level's chain on the demo content.
 */
#include "battle_ui/tutorial_manager.h"

#include <algorithm>

#include "board/score_counter.h"
#include "engine/director.h"
#include "markup/layer_ext.h"
#include "markup/user_data.h"
#include "units/hero_exp.h"

#include "tests/markup/node_ext_fixture.h"

namespace {

// A running battle-like scene, a hint file written per test and a plain hint layout.
class TutorialTest : public NodeExtTest {
protected:
    // The layer is named "main" because hint layouts address nodes by paths such as "main/holder".
    // The shared hint.xml leaves a note when it enters and exits, so tests can see both moments.
    void SetUp() override {
        NodeExtTest::SetUp();
        director().setDesignResolution({1024, 768}, eng::ResolutionPolicy::ShowAll);
        main = LayerExt::create();
        main->setName("main");
        scene = runScene(main.get());
        write("hint.xml", R"(<hint type="layerext"><events><list name="onenter"><note id="enter"/></list>
            <list name="onexit"><note id="exit"/></list></events></hint>)");
    }
    // Writes the hint file with these hints and events, and has the manager read it.
    void hints(const std::string& list, const std::string& run, const std::string& close = "") {
        write(kTutorialsFile, "<tutorials><tutorial><list>" + list + "</list><events><run>" + run +
                                  "</run><close>" + close + "</close></events></tutorial></tutorials>");
        // The tests write the same file name again with other contents, so the cached copy has to
        // go before the manager loads.
        xmlLoader::clearFileCache();
        manager().load();
    }
    static TutorialManager& manager() { return TutorialManager::shared(); }
    // Gives an empty string when no hint is open, so tests can compare names without checking for
    // null.
    static std::string current() {
        Tutorial* hint = manager().getCurrent();
        return hint ? hint->getName() : "";
    }
    // One touch that begins and ends at the same point with the same id, which makes it a tap and
    // not a drag.
    static void tap() {
        director().eventDispatcher().injectTouchBegan(1, {10, 10});
        director().eventDispatcher().injectTouchEnded(1, {10, 10});
    }

    IntrusivePtr<LayerExt> main;
    IntrusivePtr<SmartScene> scene;
};

// The counter moves to 1 when the hint opens and to 2 when it closes. With a count of 1 those two
// steps are the whole allowance, so the last "go" is refused.
TEST_F(TutorialTest, AHintWithCountOneOpensOnceAndCountsItsOpeningAndClosing) {
    hints(R"(<a filename="hint.xml"/>)", R"(<go value="a"/>)", R"(<done value="a"/>)");
    EXPECT_FALSE(manager().dispatch("unrelated"));
    EXPECT_TRUE(manager().dispatch("go"));
    EXPECT_EQ(current(), "a");
    EXPECT_EQ(manager().getCurrent()->getParent(), scene.get());
    EXPECT_EQ(TutorialManager::counter("a"), 1);
    EXPECT_FALSE(manager().dispatch("go")) << "one hint at a time";
    EXPECT_TRUE(manager().dispatch("done"));
    EXPECT_EQ(current(), "");
    EXPECT_EQ(TutorialManager::counter("a"), 2);
    EXPECT_EQ(notes(), (std::vector<std::string>{"enter", "exit"}));
    EXPECT_FALSE(manager().dispatch("go"));
    EXPECT_EQ(current(), "");
    // Five calls, five entries: unrelated, go, go, done, go. Events that opened or closed nothing
    // are kept as well.
    EXPECT_EQ(manager().dispatchedEvents().size(), 5u);
}

// The run list names the second hint before the first for the same event. As the second has to
// wait, the search goes on to the next entry; once the first has been shown and is used up, the
// same event opens the second.
TEST_F(TutorialTest, AHintWaitsForItsAfterHint) {
    hints(R"(<first filename="hint.xml"/><second filename="hint.xml" after="first" count="5"/>)",
          R"(<go value="second"/><go value="first"/>)", R"(<done value="first"/><done value="second"/>)");
    EXPECT_FALSE(manager().checkOpening("second"));
    EXPECT_TRUE(manager().dispatch("go"));
    EXPECT_EQ(current(), "first") << "the second may not open yet, so the next in the list does";
    manager().dispatch("done");
    EXPECT_TRUE(manager().dispatch("go"));
    EXPECT_EQ(current(), "second");
}

// A stored "no" stops ordinary hints, while a forced one opens anyway. An empty value counts as no
// choice made, so hints are shown.
TEST_F(TutorialTest, ThePlayersChoiceStopsAllButForcedHints) {
    struct Case {
        const char* usetutorial;
        const char* forced;
        bool opens;
    } cases[] = {{"yes", "no", true}, {"no", "no", false}, {"no", "yes", true}, {"", "no", true}};
    for (const Case& c : cases) {
        UserData::shared().write_string("usetutorial", c.usetutorial);
        // Forgets the earlier showings of the hint. With a count of 1 it would otherwise be used
        // up after the first row and the later rows could not open it.
        UserData::shared().write_string("tutoriala", "");
        hints(std::string(R"(<a filename="hint.xml" forced=")") + c.forced + R"("/>)", R"(<go value="a"/>)");
        EXPECT_EQ(manager().checkOpening("a"), c.opens) << c.usetutorial << " forced " << c.forced;
        EXPECT_EQ(manager().dispatch("go"), c.opens);
        // Closes what this row opened, since an open hint would block the next one.
        if (manager().getCurrent()) manager().close(manager().getCurrent());
    }
}

// One call does both steps: "built" closes the first hint by the close list, and with the screen
// free it opens the second by the run list.
TEST_F(TutorialTest, OneEventClosesTheHintAndOpensTheNextFromTheRunList) {
    hints(R"(<a filename="hint.xml"/><b filename="hint.xml"/>)", R"(<go value="a"/><built value="b"/>)",
          R"(<built value="a"/>)");
    manager().dispatch("go");
    EXPECT_TRUE(manager().dispatch("built"));
    EXPECT_EQ(current(), "b");
    EXPECT_EQ(TutorialManager::counter("a"), 2);
    EXPECT_EQ(TutorialManager::counter("b"), 1);
    EXPECT_EQ(scene->getChildByName("a"), nullptr);
}

// While a hint waits for its delay it is pending: it is not current and its counter is still 0,
// but it already keeps other hints from opening.
TEST_F(TutorialTest, ADelayedHintOpensAfterItsPredelayAndCountsOneShowingAsTwoSteps) {
    hints(R"(<a filename="hint.xml" predelay="1.5" count="2"/><b filename="hint.xml"/>)",
          R"(<go value="a"/><other value="b"/>)", R"(<done value="a"/>)");
    EXPECT_TRUE(manager().dispatch("go"));
    EXPECT_EQ(manager().getPending(), "a");
    EXPECT_EQ(TutorialManager::counter("a"), 0);
    // Two steps of 0.7 make 1.4 seconds, just under the delay of 1.5. The 0.2 that follows takes
    // it to 1.6.
    step(0.7f, 2);
    EXPECT_EQ(current(), "") << "at 1.4 s";
    EXPECT_FALSE(manager().dispatch("other")) << "no other hint while one waits";
    step(0.2f);
    EXPECT_EQ(current(), "a") << "at 1.6 s";
    EXPECT_EQ(TutorialManager::counter("a"), 1);
    // The timer fires once. Left running, it would try to open the hint again.
    EXPECT_FALSE(director().scheduler().isScheduled(&manager(), kTutorialDelayedOpenTimer));
    manager().dispatch("done");
    EXPECT_EQ(TutorialManager::counter("a"), 2);
    // "count" 2: a second showing is still due.
    EXPECT_TRUE(manager().dispatch("go"));
    step(1.6f);
    EXPECT_EQ(current(), "a");
}

// Each tap takes one off the number in the layout: after two of three taps 1 is left, and the
// third closes the hint. It is counted like a closing by an event.
TEST_F(TutorialTest, TapsCloseTheHintAfterItsCount) {
    write("taps.xml", R"(<hint type="layerext" counttapforclose="3"/>)");
    hints(R"(<a filename="taps.xml"/>)", R"(<go value="a"/>)");
    manager().dispatch("go");
    ASSERT_TRUE(manager().getCurrent()->isListeningTouches());
    tap();
    tap();
    EXPECT_EQ(current(), "a");
    EXPECT_EQ(manager().getCurrent()->getTapsToClose(), 1);
    tap();
    EXPECT_EQ(current(), "");
    EXPECT_EQ(TutorialManager::counter("a"), 2);
}

// A count of 0 means the same as no count at all, so such a hint does not listen to touches.
TEST_F(TutorialTest, HintsListenToTapsOnlyWhenTheirLayoutAsks) {
    struct Case {
        const char* attributes;
        bool listens;
    } cases[] = {{"", false},
                 {R"(closebytap="yes")", true},
                 {R"(closebytap="no")", false},
                 {R"(counttapforclose="0")", false},
                 {R"(counttapforclose="2")", true}};
    for (const Case& c : cases) {
        write("h.xml", std::string("<hint type=\"layerext\" ") + c.attributes + "/>");
        // All rows use the same file name, so without this a row could be given the layout of the
        // row before.
        xmlLoader::clearFileCache();
        auto hint = Tutorial::create("h.xml");
        ASSERT_TRUE(hint);
        EXPECT_EQ(hint->isListeningTouches(), c.listens) << c.attributes;
    }
}

// The event "done" is in the close list for both hints. It closes the first, which opens the
// second by name, and the second must survive the rest of that same call.
TEST_F(TutorialTest, ClosingAHintOpensTheOneItNames) {
    write("chain.xml", R"(<hint type="layerext" nexttutorial="b"/>)");
    hints(R"(<a filename="chain.xml"/><b filename="hint.xml"/>)", R"(<go value="a"/>)",
          R"(<done value="a"/><done value="b"/>)");
    manager().dispatch("go");
    EXPECT_TRUE(manager().dispatch("done"));
    EXPECT_EQ(current(), "b") << "the next hint, not a second close in the same call";
    // The hint goes away although the result is false: it names no hint to follow it.
    EXPECT_FALSE(manager().close(manager().getCurrent()));
    EXPECT_EQ(current(), "");
}

// The event is recorded even while the manager is off, but it is not replayed: the hint opens with
// the next "go" after switching back on.
TEST_F(TutorialTest, ADisabledManagerOpensNothingButKeepsTheEvent) {
    hints(R"(<a filename="hint.xml"/>)", R"(<go value="a"/>)");
    manager().setEnabled(false);
    EXPECT_FALSE(manager().dispatch("go"));
    EXPECT_EQ(current(), "");
    EXPECT_EQ(manager().dispatchedEvents(), (std::vector<std::string>{"go"}));
    manager().setEnabled(true);
    EXPECT_TRUE(manager().dispatch("go"));
}

TEST_F(TutorialTest, AHintWhoseScreenWentAwayClosesAndTheEventGoesOn) {
    hints(R"(<a filename="hint.xml"/><b filename="hint.xml"/>)", R"(<go value="a"/><map value="b"/>)");
    manager().dispatch("go");
    auto other = SmartScene::create(LayerExt::create().get());
    director().replaceScene(other);
    // Lets the director carry out the change of scene, so the old hint is off the screen before
    // the next event arrives.
    step();
    // No close entry names "map". The old hint is closed because its scene is gone, which counts
    // as its closing, and the same event then opens the next hint in the new scene.
    EXPECT_TRUE(manager().dispatch("map"));
    EXPECT_EQ(current(), "b");
    EXPECT_EQ(manager().getCurrent()->getScene(), other.get());
    EXPECT_EQ(TutorialManager::counter("a"), 2);
}

TEST_F(TutorialTest, TheHintFileSkipsHintsByConditionAndCountsFromDefaults) {
    // Set before the file is loaded, since the condition decides at loading whether a hint is
    // kept: "no" leaves it out, so info() gives null for it.
    macros::set("online", "no");
    hints(R"(<a filename="hint.xml" dispatch="##online##"/><b filename="hint.xml" dispatch="yes"/>
             <c filename="hint.xml" count="3" forced="yes" predelay="0.5" after="b"/>)",
          "");
    EXPECT_EQ(manager().info("a"), nullptr);
    ASSERT_NE(manager().info("b"), nullptr);
    EXPECT_EQ(manager().info("b")->count, 1);
    const TutorialInfo* c = manager().info("c");
    ASSERT_NE(c, nullptr);
    EXPECT_EQ(c->count, 3);
    EXPECT_TRUE(c->forced);
    EXPECT_FLOAT_EQ(c->predelay, 0.5f);
    EXPECT_EQ(c->after, "b");
}

// A hint that cannot be built must not use up its allowance: the counter stays at 0 and the
// missing file is logged once.
TEST_F(TutorialTest, AMissingHintLayoutShowsNothingAndCostsNothing) {
    hints(R"(<a filename="nowhere.xml"/>)", R"(<go value="a"/>)");
    EXPECT_FALSE(manager().dispatch("go"));
    EXPECT_EQ(TutorialManager::counter("a"), 0);
    EXPECT_EQ(logged("nowhere.xml"), 1);
}

TEST_F(TutorialTest, TheConfirmButtonsStoreThePlayersChoiceAndClose) {
    hints(R"(<a filename="hint.xml" count="9"/>)", R"(<go value="a"/>)");
    // The order matters. A stored "no" would stop this hint, which is not forced, from opening in
    // a second round. The count of 9 leaves room for both showings.
    for (bool yes : {true, false}) {
        manager().dispatch("go");
        Tutorial* hint = manager().getCurrent();
        ASSERT_NE(hint, nullptr);
        hint->get_callback_by_description(yes ? "confirm_tutorial_yes" : "confirm_tutorial_no")(hint);
        EXPECT_EQ(current(), "");
        // The default is the opposite of what is expected, so a choice that was never stored fails
        // the check.
        EXPECT_EQ(UserData::shared().get<bool>("usetutorial", !yes), yes);
    }
}

// Two hints are opened and closed in turn, and a single message is heard: the ordinary hint sends
// none.
TEST_F(TutorialTest, TheLastFirstLevelHintTellsTheFinishSink) {
    std::vector<std::string> heard;
    TutorialManager::setFinishSink([&](const ParamCollection& p) { heard.push_back(p.get("event")); });
    hints(R"(<lvl0_bonus3 filename="hint.xml"/><a filename="hint.xml"/>)",
          R"(<go value="a"/><last value="lvl0_bonus3"/>)", R"(<done value="a"/><done value="lvl0_bonus3"/>)");
    for (const char* event : {"go", "done", "last", "done"}) manager().dispatch(event);
    EXPECT_EQ(heard, (std::vector<std::string>{"Tutorial_Finished"}));
    // The sink holds a reference to the local list and outlives this test, so it must be taken out
    // before the list is gone.
    TutorialManager::setFinishSink(nullptr);
}

// Adds nothing to the fixture; it gathers the tests of layout attributes under a suite name of
// their own.
class HintPropertiesTest : public TutorialTest {};

// Creating the hint is enough to set the gold; it need not be placed. Even a save made right after
// must not carry the 500 into the player's data.
TEST_F(HintPropertiesTest, BattleGoldIsSetButNotSaved) {
    write("gold.xml", R"(<hint type="layerext" setlevelsscore="500"/>)");
    ASSERT_TRUE(Tutorial::create("gold.xml"));
    EXPECT_EQ(ScoreCounter::shared().getMoney(ScoreCounter::kBattleGold), 500);
    UserData::shared().save();
    EXPECT_NE(UserData::shared().get_string(ScoreCounter::saveKey(0)), "500");
}

// The place's own position is used as it is: the offset (10, 20) of "main" is not added. A "pos"
// is then added on top, 300 + 5 and 200 - 5. When the node is not found, the hint goes to the
// middle of 1024 x 768.
TEST_F(HintPropertiesTest, AutoposMovesByTheNamedNodeOrCentresWithoutIt) {
    auto place = eng::Node::create();
    place->setName("towerplace0");
    place->setPosition({300, 200});
    main->setPosition({10, 20});
    main->addChild(place.get());
    struct Case {
        const char* attributes;
        eng::Vec2 at;
    } cases[] = {{R"(autopos="main/towerplace0")", {300, 200}},
                 {R"(autopos="main/towerplace0" pos="5x-5")", {305, 195}},
                 {R"(autopos="nowhere")", {512, 384}},
                 {R"(pos="5x6")", {5, 6}}};
    for (const Case& c : cases) {
        write("pos.xml", std::string("<hint type=\"layerext\" ") + c.attributes + "/>");
        xmlLoader::clearFileCache();
        auto hint = Tutorial::create("pos.xml");
        ASSERT_TRUE(hint);
        EXPECT_FLOAT_EQ(hint->getPosition().x, c.at.x) << c.attributes;
        EXPECT_FLOAT_EQ(hint->getPosition().y, c.at.y) << c.attributes;
    }
}

// The layout decides where place() puts the hint: under the named node, or as a blocking layer,
// after which the scene holds two groups.
TEST_F(HintPropertiesTest, ParentAndBlockingLayerPlaceTheHint) {
    auto holder = eng::Node::create();
    holder->setName("holder");
    main->addChild(holder.get());
    write("under.xml", R"(<hint type="layerext" parent="main/holder"/>)");
    write("modal.xml", R"(<hint type="layerext" asblockinglayer="yes"/>)");
    auto under = Tutorial::create("under.xml");
    ASSERT_TRUE(under && under->place());
    EXPECT_EQ(under->getParent(), holder.get());
    auto modal = Tutorial::create("modal.xml");
    ASSERT_TRUE(modal && modal->place());
    EXPECT_EQ(scene->getGroupCount(), 2u);
}

// Heroes are counted from zero in the attributes but from one in the names: the value 1 selects
// index 1 and resets the skills of "hero2".
TEST_F(HintPropertiesTest, PlayerDataPropertiesWriteThePlayersProgress) {
    write("data.xml", R"(<hint type="layerext" shopgift="gift3" selecthero="1" resetheroskills="1"/>)");
    UserData::shared().setHeroSelectionLimits({0, 3});
    // Some skills are above zero beforehand, so the reset has something to undo.
    HeroExp::shared().setSkills("hero2", {1, 2, 3, 0, 0});
    ASSERT_TRUE(Tutorial::create("data.xml"));
    EXPECT_EQ(UserData::shared().get_string("shopgift"), "gift3");
    std::vector<int> selected = UserData::shared().hero_getSelected();
    EXPECT_NE(std::find(selected.begin(), selected.end(), 1), selected.end());
    EXPECT_EQ(HeroExp::shared().skills("hero2"), (std::vector<unsigned>{0, 0, 0, 0, 0}));
}

}  // namespace

namespace {

// The demo pack's hints for the first level, on the built pack.
class DemoTutorialTest : public TutorialTest {
protected:
    // The base set-up comes first, then the content folder is switched to the built pack. The
    // cache is cleared before loading, so the hints come from the pack and not from the files of
    // the fixture.
    void SetUp() override {
        TutorialTest::SetUp();
        eng::FileService::instance().setResourceRoot(REDOUBT_CONTENT_DIR);
        xmlLoader::clearFileCache();
        manager().load();
    }
};

// Each event closes the hint on screen and opens the next one, up to the start of the wave, which
// closes the last. That call still returns true, because closing counts as a result too.
TEST_F(DemoTutorialTest, TheFirstLevelGuidesFromAPlaceToATowerToTheWave) {
    EXPECT_TRUE(manager().dispatch("level0_enter"));
    // The first hint does not open at once, so time has to pass before it is current.
    step(1.1f);
    EXPECT_EQ(current(), "lvl0_place");
    for (const char* hint : {"lvl0_place", "lvl0_build", "lvl0_wave"})
        EXPECT_TRUE(eng::FileService::instance().exists(manager().info(hint)->filename)) << hint;
    EXPECT_TRUE(manager().dispatch("level0_selectplace"));
    EXPECT_EQ(current(), "lvl0_build");
    EXPECT_TRUE(manager().dispatch("level0_buildtower"));
    EXPECT_EQ(current(), "lvl0_wave");
    EXPECT_TRUE(manager().dispatch("level0_startwave"));
    EXPECT_EQ(current(), "");
    EXPECT_FALSE(manager().dispatch("level0_enter")) << "shown once";
}

}  // namespace
