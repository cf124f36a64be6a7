/*
 * Gives a test its own folder of layouts, level data and images, points the engine at it and
 * removes it afterwards. SetUp resets the engine and writes the default content; a test may then
 * overwrite files before it calls openMap(), which prepares the services, builds the scene and
 * runs one frame. What the map does comes back through recorders: notes for event lists, asked for
 * windows, started for levels. Most layouts put macros into node names, so a test can read a
 * macro's value by looking up a child.
 */
#pragma once
// A small campaign of its own for each map test: three levels and a survival location, the
// flag and window layouts the map reads, a fresh engine on a 1136 x 640 screen, windows
// that record that they were asked for, and a launcher that records the levels started.
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <stb_image_write.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <vector>

#include <unistd.h>

#include "battle_ui/tutorial_manager.h"
#include "board/score_by_time.h"
#include "board/score_counter.h"
#include "engine/director.h"
#include "engine/file_service.h"
#include "engine/platform.h"
#include "engine/service.h"
#include "markup/config.h"
#include "markup/event_base.h"
#include "markup/factory.h"
#include "markup/launch_macros.h"
#include "markup/macros.h"
#include "markup/smart_scene.h"
#include "markup/user_data.h"
#include "meta/map_layer.h"
#include "meta/map_windows.h"

// Writes down its "id" (macros expanded when the layout was read) each time it runs.
class MapNoteEvent : public EventBase {
public:
    static eng::RefPtr<MapNoteEvent> create() { return eng::make<MapNoteEvent>(); }
    // "id" is kept here; any other attribute goes to the base class.
    void setParam(const std::string& name, const std::string& value) override {
        if (name == "id")
            id = value;
        else
            EventBase::setParam(name, value);
    }
    void execute(NodeExt*) override { notes.push_back(id); }
    std::string id;
    // Shared by all events, because layouts create them and a test holds no pointer to them. The
    // order is the order in which they ran.
    static inline std::vector<std::string> notes;
};

class MapTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The reset comes before the other steps, which would be lost if they were made earlier.
        eng::resetProcessState();
        // Process number and test name together keep tests that run in parallel out of each
        // other's folders.
        root = std::filesystem::temp_directory_path() /
               ("redoubt_map_" + std::to_string(::getpid()) + "_" +
                ::testing::UnitTest::GetInstance()->current_test_info()->name());
        // Clears what a crashed run with the same process number may have left behind.
        std::filesystem::remove_all(root);
        std::filesystem::create_directories(root / "write");
        auto& files = eng::FileService::instance();
        files.setResourceRoot(root.string() + "/");
        // The writable folder lies inside root, so saved player data disappears along with it in
        // TearDown.
        files.setWritablePath((root / "write").string() + "/");
        auto& director = eng::Director::instance();
        // Frame and design size are equal, so the scale is 1 and layout coordinates are screen
        // coordinates.
        director.setFrameSize({1136, 640});
        director.setDesignResolution({1136, 640}, eng::ResolutionPolicy::ShowAll);
        Factory::shared().book<MapNoteEvent>("note");
        // The list is static and still holds the notes of the previous test in this process.
        MapNoteEvent::notes.clear();
        writeContent();
        // Records the level and mode instead of starting a battle.
        MapLayer::setLevelLauncher([this](int level, GameMode mode) { started.push_back({level, mode}); });
        for (const char* name : {MapWindows::kShop, MapWindows::kDailyRewardInstant, MapWindows::kRateMe,
                                 MapWindows::kLaboratory, MapWindows::kLaboratory2, MapWindows::kLogin,
                                 MapWindows::kNoFuelDialog})
            MapWindows::install(name, [this, name](const std::string& argument) {
                // Written as the bare name, or with the argument in brackets: "3" is recorded as
                // the name followed by "(3)". The name is captured by value because the loop
                // variable moves on.
                asked.push_back(std::string(name) + (argument.empty() ? "" : "(" + argument + ")"));
                IntrusivePtr<LayerExt> window = LayerExt::create();
                window->setName(name);
                return IntrusivePtr<eng::Layer>(window.get());
            });
    }
    void TearDown() override {
        // The scene goes first, while the engine it uses still exists; the files go last.
        scene.reset();
        eng::resetProcessState();
        std::filesystem::remove_all(root);
    }

    // --- content
    void write(const std::string& name, const std::string& text) {
        auto path = root / name;
        std::filesystem::create_directories(path.parent_path());
        // An existing file is replaced. The unnamed stream closes at the end of the statement, so
        // the text is on disk before anything reads it.
        std::ofstream(path) << text;
    }
    void image(const std::string& name, int w, int h) {
        std::filesystem::create_directories((root / name).parent_path());
        // An opaque white picture with four bytes per pixel: 20x20 takes 1600 bytes in rows of 80.
        // The sizes are widened before multiplying, so the product is not computed in int.
        std::vector<uint8_t> pixels(size_t(w) * size_t(h) * 4, 255);
        stbi_write_png((root / name).string().c_str(), w, h, 4, pixels.data(), w * 4);
    }
    // The configuration with these entries added (later ones win).
    void configure(const std::string& entries) {
        // The whole file is written each time, so entries from an earlier call are not kept.
        write("ini/config.xml",
              "<config><useFuel>yes</useFuel><launchversion>2</launchversion>"
              "<useDailyReward>yes</useDailyReward><useRateMe>yes</useRateMe>" +
                  entries + "</config>");
    }
    void writeContent() {
        configure("");
        // The levels differ on purpose: level_1 has a hard mode with its own stars and tickets,
        // level_3 costs no fuel but carries gold, and level_4 belongs to the survival location,
        // which follows the three normal ones.
        write("ini/levels.xml", R"(<levels>
            <level_1 star1="10" star2="20" star3="30" tickets="1" ticketshard="2" starhard="60" fuel="2" fuelhard="3"/>
            <level_2 star1="10" star2="20" star3="40" tickets="1" fuel="2" fuelhard="3"/>
            <level_3 star1="10" star2="20" star3="50" fuel="0" gold="50"/>
            <level_4 star1="10" star2="20" star3="50" fuel="1"/>
        </levels>)");
        write("ini/scorelayer.xml", kScoreLayer);
        write("ini/scorelayer_fuel.xml", kScoreLayer);
        image("images/map/point.png", 20, 20);
        image("images/map/pointred.png", 20, 20);
        image("images/map/flag.png", 80, 100);
        image("images/square.png", 8, 8);
        image("images/loading.png", 8, 8);
        image("images/ui/bar.png", 200, 20);
        // The second location asks for 5 stars and has its own lock position, picture and text;
        // the survival location names level 10 as its condition.
        mapFile(R"(<l pos="100x100" controlA="140x100" controlB="180x100"/>
                   <l pos="220x100" controlA="240x150" controlB="260x200" poslock="230x90" stars="5"
                      unlockframe="images/lock.png" unlocktext="five_stars"/>
                   <l pos="400x300"/>)",
                R"(<l pos="900x300" survival="yes" afterlevel="10"/>)");
        // The names of the children reveal which flag file was used, along with the delay and
        // image it was given.
        const char* flag = R"(<flag type="menuitem" imageN="images/map/flag.png" pos="##flag_position##">
            <children>
                <node type="node" name="layout_%s"/>
                <node type="node" name="delay_##flag_delay_appearance##"/>
                <node type="node" name="image_##flag_image##"/>
            </children>
            <events>
                <list name="star0_show"><note id="star0_show"/></list>
                <list name="star0"><note id="star0"/></list>
                <list name="star2_show"><note id="star2_show"/></list>
                <list name="star2"><note id="star2"/></list>
            </events>
        </flag>)";
        for (const char* name : {"flag", "flag2", "flag_locked", "flag_survival"}) {
            // A fresh copy each time, since the replacement uses up the "%s". The third file, for
            // example, gets a node called "layout_flag_locked".
            std::string text = flag;
            text.replace(text.find("%s"), 2, name);
            write(std::string("ini/map/") + name + ".xml", text);
        }
        // Both buttons exist side by side, but the gray one has no callback.
        write("ini/map/unlock.xml", R"(<unlock type="layerext">
            <children>
                <node type="sprite" name="progress_frame" image="images/ui/bar.png"/>
                <node type="label" name="progress_text"/>
                <node type="menu" name="menu">
                    <children>
                        <node type="menuitem" name="unlock" imageN="images/square.png" text="x" callback="unlock"/>
                        <node type="menuitem" name="unlock_gray" imageN="images/square.png" text="x"/>
                    </children>
                </node>
            </children>
            <events>
                <list name="onexit"><note id="unlock onexit"/></list>
            </events>
        </unlock>)");
        // One layout serves four windows. "normal" and "hard" appear twice, at the top and below
        // "caption", so tests have to address the inner ones by path, as in "caption/normal".
        const char* window = R"(<w type="layerext">
            <children>
                <node type="node" name="level_##levelindex##"/>
                <node type="node" name="after_##unlock_after_level##"/>
                <node type="node" name="normal"/>
                <node type="node" name="hard"/>
                <node type="node" name="caption"><children>
                    <node type="node" name="normal"/><node type="node" name="hard"/>
                </children></node>
            </children>
        </w>)";
        for (const char* name : {"level_locked", "multiplayer_locked", "choose2", "choose2_survival"})
            write(std::string("ini/map/") + name + ".xml", window);
    }
    // The map file with these normal, survival and extra locations.
    void mapFile(const std::string& normal, const std::string& survival, const std::string& mapNode = "",
                 const std::string& extra = "") {
        // Without a map node of its own, the map is 2272 wide, exactly two screens of 1136, which
        // leaves room to scroll.
        write("ini/map/maplayer.xml",
              "<maplayer><children>" +
                  (mapNode.empty() ? std::string(R"(<node type="node" name="map" size="2272x640"/>)")
                                   : mapNode) +
                  "</children><locations>" + normal + "</locations><locations_survival>" + survival +
                  "</locations_survival><locations_extra>" + extra + "</locations_extra></maplayer>");
    }

    // --- running
    void prepareServices() {
        // The player data and the configuration defaults come before the fuel clock, which works
        // on them.
        UserData::shared();
        applyConfigurationDefaults();
        // The fuel clock fills the tank on a first start; amounts set after it stay.
        ScoreByTime::shared();
    }
    // Builds and runs the map scene; the map layer, or null.
    MapLayer* openMap() {
        prepareServices();
        scene = MapLayer::scene();
        // Null means that the scene could not be built. The cast below also gives null if the main
        // layer is of another type.
        if (!scene) return nullptr;
        director().runWithScene(scene);
        step();
        return dynamic_cast<MapLayer*>(scene->getMainLayer());
    }
    static eng::Director& director() { return eng::Director::instance(); }
    // By default one frame in which no time passes. step(0.1f, 3) runs three frames, 0.3 seconds
    // in total.
    static void step(float dt = 0, int frames = 1) {
        for (int i = 0; i < frames; ++i) director().step(dt);
    }
    static UserData& user() { return UserData::shared(); }
    static ScoreCounter& counter() { return ScoreCounter::shared(); }
    static const std::vector<std::string>& dispatched() {
        return TutorialManager::shared().dispatchedEvents();
    }
    static bool wasDispatched(const std::string& event) {
        // The whole event name has to match, unlike in logged(), where a part of the line is
        // enough.
        return std::count(dispatched().begin(), dispatched().end(), event) != 0;
    }
    static int logged(const std::string& part) {
        const auto& lines = eng::Platform::instance().logLines();
        // Counts lines, so a line that contains the text twice counts once.
        return int(std::count_if(lines.begin(), lines.end(),
                                 [&](const std::string& l) { return l.find(part) != std::string::npos; }));
    }
    // The window the map pushed last, or null.
    eng::Layer* topWindow() const {
        // The first group is the map itself, so fewer than two groups means that no window is
        // open.
        if (!scene || scene->getGroupCount() < 2) return nullptr;
        // The last layer of the last group. The scene keeps ownership, so the pointer is valid
        // only while the window stays in it.
        return scene->getStack().back().back().get();
    }

    static constexpr const char* kScoreLayer = R"(<bar type="layerext">
        <children>
            <node type="label" name="valuegold"/>
            <node type="label" name="valuefuel"/>
            <node type="label" name="valuetime"/>
            <node type="label" name="valuestar"/>
            <node type="label" name="valueticket"/>
            <node type="node" name="fueltimeadvanced"/>
            <node type="menu" name="menu"><children>
                <node type="menuitem" name="shop" imageN="images/square.png"/>
            </children></node>
        </children>
    </bar>)";

    // Deleted with everything in it, both before and after a test.
    std::filesystem::path root;
    // Keeps the scene alive between frames and has to be released before the engine is reset.
    IntrusivePtr<SmartScene> scene;
    // Level and mode of each launch, in order.
    std::vector<std::pair<int, GameMode>> started;
    // Windows requested so far, with their arguments, including ones closed since.
    std::vector<std::string> asked;
};
