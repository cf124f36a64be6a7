/*
 * Exercises the commands a layer can be given as text, such as closing itself or pushing another
 * layer, and the event lists that run as it appears, leaves or gets the back key. A main layer
 * sits in a running scene; dialogs are loaded from text and pushed over it, and callbacks are
 * looked up by description and called as a button would call them. Removals and pushes are mostly
 * checked after a step, because closing is deferred to the next one. The second half opens a
 * dialog from the content folder through the same path.
 */
#include "markup/layer_ext.h"

#include "engine/audio.h"
#include "engine/menu.h"
#include "engine/sprite.h"
#include "markup/node_path.h"

#include "tests/markup/node_ext_fixture.h"

namespace {

class LayerExtTest : public NodeExtTest {
protected:
    void SetUp() override {
        NodeExtTest::SetUp();
        main = LayerExt::create();
        main->setName("main");
        scene = runScene(main.get());
    }
    // Looks the callback up and calls it with the layer as sender. The assertion leaves only this
    // helper when the lookup gives nothing, so the calling test goes on.
    static void press(LayerExt* layer, const std::string& description) {
        MenuCallback callback = layer->get_callback_by_description(description);
        ASSERT_TRUE(callback) << description;
        callback(layer);
    }
    // A dialog from a file, pushed on the scene.
    IntrusivePtr<LayerExt> push(const std::string& text) {
        auto dialog = loadText<LayerExt>(text);
        scene->pushLayer(dialog.get(), true);
        // The step lets the scene take the new layer in before the caller looks at it or presses
        // anything.
        step();
        return dialog;
    }

    IntrusivePtr<LayerExt> main;
    IntrusivePtr<SmartScene> scene;
};

TEST_F(LayerExtTest, CloseWithoutADisappearanceListRemovesTheLayerAtTheNextStep) {
    auto dialog = push(R"(<d type="layerext"/>)");
    press(dialog.get(), "close");
    EXPECT_EQ(dialog->getParent(), scene.get());  // not inside the caller
    step();
    EXPECT_EQ(dialog->getParent(), nullptr);
    EXPECT_TRUE(main->isRunning());  // the scene noticed the layer leave
}

TEST_F(LayerExtTest, CloseAndDisappearanceRunTheListWhichRemovesTheLayer) {
    // Both descriptions must lead to the same list, so each round uses a fresh dialog and an empty
    // record.
    for (const char* description : {"close", "disappearance"}) {
        ListNoteEvent::notes.clear();
        auto dialog = push(
            R"(<d type="layerext"><actions><a name="out" value="Sequence[FadeOut[0.2],RemoveSelf[]]"/></actions>
            <events><list name="disappearance"><note id="bye"/><runaction action="out"/></list></events></d>)");
        press(dialog.get(), description);
        // The note is there without a step: the list starts inside the call, and only the fade
        // needs time.
        EXPECT_EQ(notes(), (std::vector<std::string>{"bye"}));
        step(0.1f);
        EXPECT_EQ(dialog->getParent(), scene.get()) << "still fading";
        // Now 0.3 s have passed, beyond the 0.2 s fade; the further step leaves time for the
        // removal that follows it in the sequence.
        step(0.2f);
        step();
        EXPECT_EQ(dialog->getParent(), nullptr) << description;
    }
}

TEST_F(LayerExtTest, RunEventRunsTheNamedListAndAnUnknownNameNothing) {
    auto dialog =
        push(R"(<d type="layerext"><events><list name="shake"><note id="shake"/></list></events></d>)");
    press(dialog.get(), "runevent:shake");
    press(dialog.get(), "runevent:missing");
    EXPECT_EQ(notes(), (std::vector<std::string>{"shake"}));
    EXPECT_FALSE(dialog->get_callback_by_description("unknown"));
    // Without a colon and a list name there is no callback at all, while a name that no list has
    // still gives one that does nothing.
    EXPECT_FALSE(dialog->get_callback_by_description("runevent"));
}

TEST_F(LayerExtTest, PushLayerLoadsAFreshLayerAtEachPress) {
    write(
        "ini/pushed.xml",
        R"(<d type="layerext" name="pushed"><events><list name="appearance"><note id="in"/></list></events></d>)");
    write("ini/plain.xml", R"(<d type="node" name="plain"/>)");
    // One callback is kept and called twice, so two different layers show that loading happens at
    // the call and not at the lookup. It also accepts a null sender.
    MenuCallback open = main->get_callback_by_description("pushlayer:ini/pushed.xml");
    open(nullptr);
    step();
    open(nullptr);
    step();
    // A file whose root is a plain node, like a file that does not exist, must leave the scene as
    // it was.
    press(main.get(), "pushlayer:ini/plain.xml");
    press(main.get(), "pushlayer:ini/missing.xml");
    step();
    std::vector<eng::Node*> pushed;
    for (auto& child : scene->getChildren())
        if (child->getName() == "pushed") pushed.push_back(child.get());
    ASSERT_EQ(pushed.size(), 2u);
    EXPECT_NE(pushed[0], pushed[1]);
    EXPECT_EQ(scene->getChildByName("plain"), nullptr);
    // The main layer and the two pushed ones; the two failed pushes left no empty group behind.
    EXPECT_EQ(scene->getGroupCount(), 3u);
    EXPECT_EQ(notes(), (std::vector<std::string>{"in", "in"}));  // each appears once
    EXPECT_FALSE(main->isRunning());

    // A layer outside a SmartScene pushes nothing.
    auto loose = LayerExt::create();
    press(loose.get(), "pushlayer:ini/pushed.xml");
    // The count stays at the two earlier notes, so no third layer has appeared.
    EXPECT_EQ(notes().size(), 2u);
}

TEST_F(LayerExtTest, OpenUrlOpensTheConfiguredAddressReadWhenTheButtonIsMade) {
    macros::set("urlRate", "https://example.org/rate");
    // The address is read here, so the later change of the macro does not reach this callback.
    MenuCallback rate = main->get_callback_by_description("openurl:urlRate");
    macros::set("urlRate", "https://example.org/changed");
    rate(nullptr);
    EXPECT_EQ(eng::Platform::instance().openedUrls(), (std::vector<std::string>{"https://example.org/rate"}));
}

TEST_F(LayerExtTest, PopScenePopsTheRunningScene) {
    auto top = SmartScene::create(LayerExt::create().get());
    // The scene change takes a step, both here and after the pop, before the running scene can be
    // compared.
    director().pushScene(top);
    step();
    press(dynamic_cast<LayerExt*>(top->getMainLayer()), "popscene");
    step();
    EXPECT_EQ(director().getRunningScene(), scene.get());
}

TEST_F(LayerExtTest, AppearanceRunsOnceOnTheFirstEntry) {
    auto dialog = loadText<LayerExt>(
        R"(<d type="layerext"><events><list name="appearance"><note id="in"/></list></events></d>)");
    EXPECT_TRUE(notes().empty());  // not running yet
    scene->pushLayer(dialog.get(), true);
    auto cover = push(R"(<d type="layerext"/>)");  // the dialog leaves the running state...
    EXPECT_FALSE(dialog->isRunning());
    cover->removeFromParent();  // ...and comes back
    EXPECT_TRUE(dialog->isRunning());
    dialog->removeFromParent();
    // The same object enters the scene a second time, and the list still does not run again: once
    // holds for the layer's life, not for each push.
    scene->pushLayer(dialog.get(), true);
    EXPECT_EQ(notes(), (std::vector<std::string>{"in"}));
}

TEST_F(LayerExtTest, TheBackKeyClosesOnlyTheTopRunningLayer) {
    main->setDispatchBackButton(true);
    // With a disappearance list the main layer runs that list on the back key, so the note shows
    // exactly when its turn comes.
    main->getEventsList("disappearance").push_back(ListNoteEvent::create().get());
    auto lower = push(R"(<d type="layerext" dispatchbackbutton="yes" name="lower"/>)");
    auto upper = push(R"(<d type="layerext" dispatchbackbutton="yes" name="upper"/>)");
    auto deaf = LayerExt::create();  // does not listen to the back key
    scene->pushLayer(deaf.get(), true);
    step();
    back();
    step();
    // The key reaches no one: the top layer does not listen, and those below listen but are not
    // running.
    EXPECT_EQ(deaf->getParent(), scene.get());
    deaf->removeFromParent();
    back();
    step();
    EXPECT_EQ(upper->getParent(), nullptr);
    EXPECT_EQ(lower->getParent(), scene.get());
    back();
    step();
    EXPECT_EQ(lower->getParent(), nullptr);
    // Three presses so far and none reached the main layer, which was covered each time.
    EXPECT_TRUE(notes().empty());
    back();
    EXPECT_EQ(notes().size(), 1u);  // the main layer last
}

TEST_F(LayerExtTest, DialogsWithoutTheirOwnBackKeyRunOnExit) {
    auto dialog =
        push(R"(<d type="layerext"><events><list name="onexit"><note id="exit"/></list></events></d>)");
    // The dialog has not switched on its own back key, so this call connects it, and the key then
    // runs its "onexit" list. Nothing in that list removes the layer, hence the parent check
    // below.
    setKeyDispatcherBackButton(dialog.get());
    back();
    EXPECT_EQ(notes(), (std::vector<std::string>{"exit"}));
    EXPECT_EQ(dialog->getParent(), scene.get());
}

TEST_F(LayerExtTest, TheBlockLayerHoldsOffTouchesForItsDurationAndIsPushedOnce) {
    write("images/wait.png", "");  // not an image: the block layer works without its icon
    main->initBlockLayer("images/wait.png");
    LayerExt* block = main->getBlockLayer();
    ASSERT_NE(block, nullptr);
    main->pushBlockLayer(true, 1);
    step(0.6f);
    // The new second counts from here: pushed at 0 s and again at 0.6 s, the layer is due to go at
    // 1.6 s. It is still there at 1.2 s and gone after 1.7 s.
    main->pushBlockLayer(true, 1);  // restarts the wait, adds nothing
    // The main layer's group and one for the block layer, although it was pushed twice.
    EXPECT_EQ(scene->getGroupCount(), 2u);
    EXPECT_FALSE(main->isRunning());
    step(0.6f);
    EXPECT_EQ(block->getParent(), scene.get());  // 1.2 s after the first push
    step(0.5f);
    step();
    EXPECT_EQ(block->getParent(), nullptr);
    EXPECT_TRUE(main->isRunning());

    // Popped early: the timed removal is cancelled and does not hit a later push.
    main->pushBlockLayer(false, 1);
    step(0.5f);
    main->popBlockLayer();
    EXPECT_EQ(block->getParent(), nullptr);
    main->pushBlockLayer(false, 2);
    // The first push would have ended 0.5 s after the second one began. At 1.2 s the layer is past
    // that moment but short of its own 2 s, so a leftover removal would show here.
    step(0.6f);
    step(0.6f);
    EXPECT_EQ(block->getParent(), scene.get());
}

}  // namespace

namespace {

// The demo pack's dialog, opened from a screen as the showcase opens it.
class ShowcaseDialogTest : public LayerExtTest {
protected:
    void SetUp() override {
        LayerExtTest::SetUp();
        // Set after the base class has prepared its own folder, so that the paths below are found
        // in the real content.
        eng::FileService::instance().setResourceRoot(std::string(REDOUBT_CONTENT_DIR) + "/");
        // The dialog's sound is named through this macro, which has to exist before the file is
        // loaded.
        macros::set("sound_star", "audio/sound/star.mp3");
    }
    // Answers null when no layer of that name was pushed, so callers assert before using it. The
    // child is looked up by the name "dialog" after one step.
    LayerExt* open() {
        press(main.get(), "pushlayer:ini/showcase/dialog.xml");
        step();
        return dynamic_cast<LayerExt*>(scene->getChildByName("dialog"));
    }
};

TEST_F(ShowcaseDialogTest, FadesInWithASoundAndAnAnimationAndClosesOnTheBackKeyOrItsButton) {
    LayerExt* dialog = open();
    ASSERT_NE(dialog, nullptr);
    EXPECT_FALSE(main->isRunning());
    const auto& plays = eng::AudioPlayer::instance().records();
    ASSERT_FALSE(plays.empty());
    EXPECT_EQ(plays.front().path, "audio/sound/star.mp3");

    auto* slot = dynamic_cast<eng::Sprite*>(getNodeByPath(dialog, "panel/slot"));
    ASSERT_NE(slot, nullptr);
    // Kept before time moves on, to be compared once the animation has changed the frame.
    eng::SpriteFrame* before = slot->getSpriteFrame();
    step(0.15f);
    // Strictly between the ends: the fade is under way, neither waiting to start nor skipped.
    EXPECT_GT(dialog->getOpacity(), 0);
    EXPECT_LT(dialog->getOpacity(), 255);
    step(0.3f);
    EXPECT_EQ(dialog->getOpacity(), 255);
    EXPECT_NE(slot->getSpriteFrame(), before);  // the tower place pulses through its frames

    back();
    step(0.3f);
    step();
    EXPECT_EQ(scene->getChildByName("dialog"), nullptr);
    EXPECT_TRUE(main->isRunning());

    dialog = open();
    ASSERT_NE(dialog, nullptr);
    // Lets the fade in finish before the button is used.
    step(0.5f);
    auto* close = dynamic_cast<eng::MenuItem*>(getNodeByPath(dialog, "menu/close"));
    ASSERT_NE(close, nullptr);
    close->activate();
    step(0.3f);
    step();
    EXPECT_EQ(scene->getChildByName("dialog"), nullptr);
}

}  // namespace
