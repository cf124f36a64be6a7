// The main menu: preloading, the way to the map, the agreement, the developer code field,
// and the settings and about windows.
#include "meta/main_gs.h"
#include "battle_ui/application_exit.h"
#include "battle_ui/game_pause_layer.h"
#include "engine/text_field.h"
#include "markup/audio_engine.h"
#include "markup/debug_ids.h"
#include "menu_fixture.h"
#include "meta/about_layer.h"
#include "meta/eula_layer.h"
#include "meta/settings_layer.h"

namespace {

// Holds the menu's two outward effects, loading images and closing the application, in the hands
// of the test: the first waits for finishLoading(), the second is merely counted.
class MainMenu : public MenuTest {
protected:
    void SetUp() override {
        MenuTest::SetUp();
        writeMenu();
        // Nothing is loaded here. The requested names and the completion callback are kept, so a
        // test can act while the menu still believes that it is loading.
        MainGS::setLoaderFactory([this](const std::vector<std::string>& textures,
                                        const std::vector<MainGS::Atlas>& atlases, MainGS::Done done) {
            ++loaders;
            loaded = std::move(done);
            loadedTextures = textures;
            loadedAtlases = atlases;
            IntrusivePtr<NodeExt_> loader = NodeExt_::create();
            // The local pointer and the returned one share the count stored inside the node, so
            // the node outlives this lambda.
            return IntrusivePtr<eng::Node>(loader.get());
        });
        ApplicationExit::setCloser([this] { ++ends; });
    }
    void TearDown() override {
        // The closer captures this fixture, so it is dropped before the fixture is destroyed.
        ApplicationExit::setCloser(nullptr);
        MenuTest::TearDown();
    }
    // Runs the menu's scene; the menu, or null.
    MainGS* openMenu() {
        // Configuration entries that a test sets itself have to be in place before this call, as
        // the menu is built from them here.
        prepareServices();
        scene = MainGS::scene();
        if (!scene) return nullptr;
        director().runWithScene(scene);
        // No time passes in this step, so the delayed agreement window is not open yet when a test
        // receives the menu.
        step();
        return dynamic_cast<MainGS*>(scene->getMainLayer());
    }
    // The loader ends its work.
    void finishLoading() {
        // A failed ASSERT leaves this helper but not the calling test, which goes on with its next
        // statement.
        ASSERT_TRUE(loaded);
        // The callback is taken out and the member cleared before the call. If done() started
        // another loader, its new callback would be stored in the member and must not be wiped
        // afterwards.
        auto done = std::move(loaded);
        loaded = nullptr;
        done();
        step();
    }
    std::string runningName() const { return director().getRunningScene()->getName(); }
    // Keeps the menu's own notes in the order they ran. rfind with position 0 is a prefix test, so
    // "showLogo" stays while "about show" is left out.
    static std::vector<std::string> menuNotes() {
        std::vector<std::string> out;
        for (const auto& n : MapNoteEvent::notes)
            if (n == "oncreate" || n.rfind("show", 0) == 0 || n.rfind("resourcesloaded", 0) == 0)
                out.push_back(n);
        return out;
    }

    // Calls of the loader factory and of the closer. They begin at zero because the test framework
    // makes a new fixture object for each test.
    int loaders = 0, ends = 0;
    // Set while a loader is pending, empty once finishLoading() has used it.
    MainGS::Done loaded;
    std::vector<std::string> loadedTextures;
    std::vector<MainGS::Atlas> loadedAtlases;
};

}  // namespace

TEST_F(MainMenu, TheMenuWaitsForItsImagesBehindTheLoader) {
    MainGS* menu = openMenu();
    ASSERT_NE(menu, nullptr);
    EXPECT_EQ(scene->getName(), "TitleScene");
    EXPECT_EQ(loadedTextures, std::vector<std::string>{"images/square.png"});
    EXPECT_EQ(loadedAtlases, (std::vector<MainGS::Atlas>{{"images/menu.plist", "menu"}}));
    eng::Node* loader = menu->getChildByTag(MainGS::kLoaderTag);
    ASSERT_NE(loader, nullptr);
    // Preloading by itself keeps the loader out of sight, yet the buttons stay disabled until it
    // ends.
    EXPECT_FALSE(loader->isVisible());
    EXPECT_EQ(loader->getLocalZOrder(), 999);
    EXPECT_FALSE(menu->getMainMenu()->isEnabled());
    EXPECT_TRUE(menu->getChildByName("menupromo")->isVisible());
    finishLoading();
    EXPECT_TRUE(menu->getMainMenu()->isEnabled());
    EXPECT_EQ(menu->getChildByTag(MainGS::kLoaderTag), nullptr);
    EXPECT_TRUE(menu->isLoadedResources());
}

TEST_F(MainMenu, PlayPressedWhileLoadingShowsTheMapWhenTheSameLoaderEnds) {
    MainGS* menu = openMenu();
    ASSERT_NE(menu, nullptr);
    menu->pushGame();
    // The second press must neither start another loader nor queue another map; the counts below
    // check both.
    menu->pushGame();
    step();
    EXPECT_EQ(runningName(), "TitleScene");
    finishLoading();
    step();
    EXPECT_EQ(loaders, 1);
    EXPECT_EQ(runningName(), "MapScene");
    // Two scenes are the title and one map above it. Two pushes would give three.
    EXPECT_EQ(director().getSceneCount(), 2u);
    EXPECT_EQ(menu->getChildByTag(MainGS::kLoaderTag), nullptr);
    EXPECT_EQ(menuNotes(),
              (std::vector<std::string>{"oncreate", "showLogo", "resourcesloaded2", "resourcesloaded"}));
}

TEST_F(MainMenu, TwoQuickTapsOnPlayPushOneMap) {
    MainGS* menu = openMenu();
    ASSERT_NE(menu, nullptr);
    finishLoading();
    auto play = menu->get_callback_by_description("pushGame");
    play(nullptr);
    EXPECT_FALSE(menu->getMainMenu()->isEnabled());
    // The callback is called directly, past the disabled menu, so it has to refuse the second tap
    // by itself.
    play(nullptr);
    step();
    EXPECT_EQ(runningName(), "MapScene");
    EXPECT_EQ(director().getSceneCount(), 2u);
}

TEST_F(MainMenu, TheLoadedEventsRunOnceInOrderAlsoOnASecondEntry) {
    for (const char* hide : {"no", "yes"}) {
        // The notes are static and would otherwise carry over from the first round into the
        // second.
        MapNoteEvent::notes.clear();
        Config::shared().set("hideMoreButton", hide);
        Config::shared().set("hideMainLogo", hide);
        MainGS* menu = openMenu();
        ASSERT_NE(menu, nullptr);
        finishLoading();
        // The map is entered, left and entered again. The expected list still holds the loaded
        // events once, so the second entry must not run them anew.
        menu->pushGame();
        step();
        director().popScene();
        step();
        menu->pushGame();
        step();
        EXPECT_EQ(runningName(), "MapScene") << hide;
        // Both settings change together: "yes" replaces showLogo with showTitle and drops
        // resourcesloaded2, leaving three notes instead of four.
        const bool hidden = std::string(hide) == "yes";
        std::vector<std::string> expected = {"oncreate", hidden ? "showTitle" : "showLogo"};
        if (!hidden) expected.push_back("resourcesloaded2");
        expected.push_back("resourcesloaded");
        EXPECT_EQ(menuNotes(), expected) << hide;
        // Leaves the map so that the next round does not begin with it on top.
        director().popScene();
        step();
    }
}

TEST_F(MainMenu, TheAgreementOpensAfterATenthOfASecondUntilAccepted) {
    MainGS* menu = openMenu();
    ASSERT_NE(menu, nullptr);
    step(0.05f);
    EXPECT_EQ(topWindow(), nullptr);
    // 0.05 + 0.06 makes 0.11 seconds, just past the tenth of a second.
    step(0.06f);
    auto* eula = dynamic_cast<EulaLayer*>(topWindow());
    ASSERT_NE(eula, nullptr);
    eula->get_callback_by_description("yes")(nullptr);
    EXPECT_TRUE(user().get<bool>("eula_accept"));
    // A new process reads it back from the file: no agreement any more.
    const std::string path = user().path();
    // The scene is released while the engine state it belongs to still exists, in the same order
    // as in the fixture's TearDown.
    scene.reset();
    eng::resetProcessState();
    // The reset took the set-up with it, so the folders, the "note" event, the player file and the
    // closer are put back before the menu opens again.
    eng::FileService::instance().setResourceRoot(root.string() + "/");
    eng::FileService::instance().setWritablePath((root / "write").string() + "/");
    Factory::shared().book<MapNoteEvent>("note");
    UserData::shared().open(path);
    ApplicationExit::setCloser([this] { ++ends; });
    ASSERT_NE(openMenu(), nullptr);
    // Twice the delay, so a missing window means acceptance and not a timer that is still running.
    step(0.2f);
    EXPECT_EQ(topWindow(), nullptr);
    EXPECT_EQ(EulaLayer::create(), nullptr);
}

TEST_F(MainMenu, DecliningTheAgreementOrTheBackKeyEndsTheApplication) {
    MainGS* menu = openMenu();
    ASSERT_NE(menu, nullptr);
    step(0.2f);
    auto* eula = dynamic_cast<EulaLayer*>(topWindow());
    ASSERT_NE(eula, nullptr);
    eula->get_callback_by_description("no")(nullptr);
    // Declining ends the application and stores nothing, so the question would come up again.
    EXPECT_EQ(ends, 1);
    EXPECT_FALSE(user().get<bool>("eula_accept"));
    menu->get_callback_by_description("exit")(nullptr);
    // The closer only counts, which lets the test continue after the first end and see the total
    // rise to 2.
    EXPECT_EQ(ends, 2);
}

TEST_F(MainMenu, MissingLayoutsOpenNoWindow) {
    MainGS* menu = openMenu();
    ASSERT_NE(menu, nullptr);
    step(0.2f);
    ASSERT_NE(topWindow(), nullptr);
    // The agreement is taken away first, so it cannot disturb the group count compared below.
    topWindow()->removeFromParent();
    step();
    for (const char* file : {"ini/eula.xml", "ini/about.xml", "ini/settings_ui.xml"})
        std::filesystem::remove(root / file);
    // The files were deleted behind the file service's back; without this it could still answer
    // from its cache.
    eng::FileService::instance().purgeCache();
    // The agreement has not been accepted in this test, so null comes from the missing layout and
    // not from an earlier "yes".
    EXPECT_EQ(EulaLayer::create(), nullptr);
    EXPECT_EQ(AboutLayer::create(), nullptr);
    EXPECT_EQ(SettingsLayer::create(), nullptr);
    // An unchanged count proves that pressing the button pushed no empty group either.
    const size_t groups = scene->getGroupCount();
    menu->get_callback_by_description("about")(nullptr);
    EXPECT_EQ(scene->getGroupCount(), groups);
}

TEST_F(MainMenu, LinksOpenTheConfiguredAddressOrTheEmptyOne) {
    MainGS* menu = openMenu();
    ASSERT_NE(menu, nullptr);
    // The text after "openurl:" selects the address. Both presses reach the platform and are
    // recorded in order.
    menu->get_callback_by_description("openurl:linkX")(nullptr);
    menu->get_callback_by_description("openurl:linkNone")(nullptr);
    EXPECT_EQ(eng::Platform::instance().openedUrls(), (std::vector<std::string>{"http://x.example/", ""}));
}

TEST_F(MainMenu, TheMenusSettingsAreThePauseWindowWithoutPriceOrCurrencyBar) {
    // The node's name is built from the two macros, so looking it up by name shows what they held
    // when the layout was read.
    write("ini/maings/settings.xml", R"(<settings>
        <children><node type="node" name="price_##costgold##_##cost_currency##"/></children>
    </settings>)");
    MainGS* menu = openMenu();
    ASSERT_NE(menu, nullptr);
    // The agreement is allowed to open and is then removed, so the top window found below is the
    // settings window.
    step(0.2f);
    topWindow()->removeFromParent();
    step();
    menu->get_callback_by_description("settings")(nullptr);
    auto* settings = dynamic_cast<GamePauseLayer*>(topWindow());
    ASSERT_NE(settings, nullptr);
    // No battle, so no restart price: the macros stay unset (an unset macro reads as its name).
    EXPECT_NE(settings->getChildByName("price_costgold_cost_currency"), nullptr);
    EXPECT_FALSE(settings->getCurrencyBar().hasAdded());
}

TEST_F(MainMenu, TheAboutWindowEntersWithItsShowList) {
    MainGS* menu = openMenu();
    ASSERT_NE(menu, nullptr);
    menu->get_callback_by_description("about")(nullptr);
    // openMenu() lets no time pass, so the agreement cannot be on top here.
    EXPECT_NE(dynamic_cast<AboutLayer*>(topWindow()), nullptr);
    EXPECT_EQ(notesOf("about show"), 1);
}

// --- the developer menu

class DeveloperMenu : public MainMenu {
protected:
    void SetUp() override {
        MainMenu::SetUp();
        // This has to be set before the menu is opened, because the menu decides while it is built
        // whether it gets developer buttons.
        Config::shared().set("allowAllDevicesToTest", "yes");
    }
    MainGS* openDevMenu() {
        MainGS* menu = openMenu();
        if (menu && menu->getDevMenu()) {
            // The buttons are found by their position in the developer menu, 0 and 2, so
            // reordering them there breaks these tests. The cast gives null for a child that is no
            // menu item.
            face = dynamic_cast<eng::MenuItem*>(menu->getDevMenu()->getChildren().at(0).get());
            clearUD = dynamic_cast<eng::MenuItem*>(menu->getDevMenu()->getChildren().at(2).get());
        }
        return menu;
    }
    void tap(int times) {
        // Needs a menu opened through openDevMenu(), which fills in the button.
        for (int i = 0; i < times; ++i) face->activate();
    }
    // These pointers do not own the buttons. They belong to the menu opened last and are replaced
    // by the next openDevMenu() that finds a developer menu.
    eng::MenuItem* face = nullptr;
    eng::MenuItem* clearUD = nullptr;
};

TEST_F(DeveloperMenu, TheTenthTapOpensTheCodeFieldAndTheRightCodeSwitchesTestModeOn) {
    MainGS::setDeveloperCode("1234");
    // Accepted in advance, so no agreement window opens during the 0.11 seconds that this test
    // lets pass.
    user().write("eula_accept", true);
    MainGS* menu = openDevMenu();
    ASSERT_NE(menu, nullptr);
    ASSERT_NE(face, nullptr);
    eng::TextField* field = menu->getCodeField();
    ASSERT_NE(field, nullptr);
    // The menu is present but fully transparent until test mode is on, when its opacity becomes
    // 255.
    EXPECT_EQ(menu->getDevMenu()->getOpacity(), 0);
    // 1 << 30 is 1073741824, far above the 999 of the loader.
    EXPECT_EQ(field->getLocalZOrder(), 1 << 30);
    tap(9);
    EXPECT_FALSE(field->isAttachedWithIME());
    EXPECT_FALSE(field->isVisible());
    tap(1);
    EXPECT_TRUE(field->isAttachedWithIME());
    EXPECT_TRUE(field->isVisible());
    eng::TextInput::instance().insertText("12");
    // The code arrives in two pieces, so the field's whole text is what must match, not the last
    // input.
    eng::TextInput::instance().insertText("34");
    // The field closes with a delay: still open after 0.05 seconds, closed after 0.11.
    step(0.05f);
    EXPECT_TRUE(field->isAttachedWithIME());
    step(0.06f);
    EXPECT_FALSE(field->isAttachedWithIME());
    EXPECT_FALSE(field->isVisible());
    EXPECT_TRUE(isTestModeActive());
    EXPECT_EQ(menu->getDevMenu()->getOpacity(), 255);
    EXPECT_TRUE(clearUD->isEnabled());
}

TEST_F(DeveloperMenu, AWrongCodeOrAnEmptySettingLeavesTestModeOff) {
    struct Case {
        const char* code;
        const char* typed;
    };
    for (Case c : {Case{"1234", "99"}, Case{"", ""}}) {
        MainGS::setDeveloperCode(c.code);
        // Test mode starts switched on, so finding it off afterwards is the work of the refused
        // code and not just the default.
        setTestModeActive(true);
        MainGS* menu = openDevMenu();
        ASSERT_NE(menu, nullptr);
        tap(10);
        eng::TextField* field = menu->getCodeField();
        ASSERT_TRUE(field->isAttachedWithIME());
        eng::TextInput::instance().insertText(c.typed);
        // Closing the keyboard is enough to have the text judged; no further frame is run before
        // the checks.
        eng::TextInput::instance().closeKeyboard();
        EXPECT_FALSE(isTestModeActive()) << c.code;
        EXPECT_EQ(menu->getDevMenu()->getOpacity(), 0) << c.code;
    }
}

TEST_F(DeveloperMenu, DeletingEverythingClosesTheField) {
    MainGS::setDeveloperCode("1234");
    MainGS* menu = openDevMenu();
    ASSERT_NE(menu, nullptr);
    tap(10);
    eng::TextField* field = menu->getCodeField();
    eng::TextInput::instance().insertText("ab");
    eng::TextInput::instance().deleteBackward();
    step();
    // "ab" minus one letter leaves "a", so the field stays open. The next deletion empties it and
    // closes it.
    EXPECT_TRUE(field->isAttachedWithIME());
    eng::TextInput::instance().deleteBackward();
    step();
    EXPECT_EQ(field->getText(), "");
    EXPECT_FALSE(field->isAttachedWithIME());
}

TEST_F(DeveloperMenu, ClearingThePlayerDataAnswersOnlyInTestMode) {
    MainGS* menu = openDevMenu();
    ASSERT_NE(menu, nullptr);
    ASSERT_NE(clearUD, nullptr);
    user().write("progress", 7);
    // Outside test mode the press has no effect and the 7 survives.
    clearUD->activate();
    EXPECT_EQ(user().get_int("progress"), 7);
    setTestModeActive(true);
    // The menu is built again with test mode already on, and the button pointer now refers to the
    // new menu's item.
    ASSERT_NE(openDevMenu(), nullptr);
    clearUD->activate();
    EXPECT_EQ(user().get_int("progress"), 0);
}

TEST_F(DeveloperMenu, AnOrdinaryDeviceHasNoDeveloperMenu) {
    // Overrides the "yes" from SetUp in time, since the menu has not been built yet.
    Config::shared().set("allowAllDevicesToTest", "no");
    MainGS* menu = openMenu();
    ASSERT_NE(menu, nullptr);
    EXPECT_EQ(menu->getDevMenu(), nullptr);
}

// --- the settings window

using SettingsWindow = MainMenu;

TEST_F(SettingsWindow, TheSoundSwitchesAndTheSharingRewardPaidOnceASecondLater) {
    prepareServices();
    // The stored switches, as the application keeps them (static: the hooks outlive the test).
    static bool music, sound;
    // Assigned here and not where they are declared, because a static is initialised once per
    // process and a repeated run has to start with both switches on.
    music = sound = true;
    AudioEngine::Hooks& hooks = AudioEngine::hooks();
    hooks.isMusicEnabled = [] { return music; };
    hooks.isSoundEnabled = [] { return sound; };
    hooks.setMusicEnabled = [](bool on) { music = on; };
    hooks.setSoundEnabled = [](bool on) { sound = on; };
    setGold(0);
    IntrusivePtr<SettingsLayer> window = SettingsLayer::create();
    ASSERT_NE(window, nullptr);
    // The name carries two macros: "yes" then "no" with the sound on, the reverse once it is off.
    EXPECT_NE(window->getChildByName("sound_yes_no"), nullptr);
    EXPECT_EQ(notesOf("settings show"), 1);
    // The window runs as the main layer of a scene, so that its delayed reward receives frame
    // time.
    director().runWithScene(SmartScene::create(window.get()));
    step();
    auto share = window->get_callback_by_description("fb_share_store100");
    share(nullptr);
    // Two presses before the payment must give 100 and not 200. The digits at the end of the
    // description are the amount, and the part before them is the key under which the reward is
    // remembered.
    share(nullptr);
    wait(0.9f);
    EXPECT_EQ(counter().getMoney(1), 0);
    // 0.9 + 0.2 makes 1.1 seconds, past the one-second delay.
    wait(0.2f);
    EXPECT_EQ(counter().getMoney(1), 100);
    share(nullptr);
    wait(1.2f);
    EXPECT_EQ(counter().getMoney(1), 100);
    EXPECT_TRUE(user().get<bool>("fb_share_store"));
    // The link opens at each of the three presses, though the reward is paid once.
    EXPECT_EQ(eng::Platform::instance().openedUrls().size(), 3u);

    window->get_callback_by_description("sound_off")(nullptr);
    EXPECT_FALSE(AudioEngine::shared().isMusicEnabled());
    EXPECT_FALSE(AudioEngine::shared().isSoundEnabled());
    // Besides changing both switches, the button runs the event list of the same name.
    EXPECT_EQ(notesOf("sound_off"), 1);
    // A new window is needed: the names are fixed when a layout is read, so the old window keeps
    // "sound_yes_no".
    EXPECT_NE(SettingsLayer::create()->getChildByName("sound_no_yes"), nullptr);
    window->get_callback_by_description("sound_on")(nullptr);
    EXPECT_TRUE(AudioEngine::shared().isMusicEnabled());
    // A description without a meaning of its own still runs the event list with that name.
    window->get_callback_by_description("other")(nullptr);
    EXPECT_EQ(notesOf("other"), 1);
    window->get_callback_by_description("mailto:team@example.org")(nullptr);
    EXPECT_EQ(eng::Platform::instance().openedUrls().back(), "mailto:team@example.org");
    // Puts the default hooks back for later tests. A failed ASSERT above returns before this line
    // and leaves the lambdas installed.
    hooks = AudioEngine::Hooks();
}
