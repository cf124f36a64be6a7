/*
 * Writes the layout files that the menu and its windows are built from, shaped so that a test can
 * read the outcome from node names and notes. SetUp() prepares the map's files first and then the
 * windows'; writeMenu() is left for the test to call before it creates the menu. Layouts carry ##
 * placeholders inside names, so a value filled in by the program becomes a child's name that can
 * be looked up. The static helpers count notes, pass time and set the gold.
 */
#pragma once
// The map's campaign with the menu's and the windows' layouts beside it: the survival list
// and panels, the storage window with three bonus item kinds and two slots, the sharing,
// rate-me, settings, agreement and about windows. Their event lists write notes.
#include <string>

#include "map_fixture.h"
#include "markup/xml_loader.h"

class MenuTest : public MapTest {
protected:
    // The base comes first, since writeWindows() relies on the configure() and write() it
    // provides.
    void SetUp() override {
        MapTest::SetUp();
        writeWindows();
    }

    void writeWindows() {
        configure(
            "<shareAward>30</shareAward><bonusItemsSlotsCount>2</bonusItemsSlotsCount>"
            "<linkX>http://x.example/</linkX><useEula>yes</useEula>");
        // Number, lives and price differ from level to level, so a panel filled from the wrong
        // level shows at once.
        write("ini/survival/levels.xml", R"(<survival><levels>
            <level number="4" lives="20" price="50"/>
            <level number="5" lives="10" price="70"/>
            <level number="6" lives="5" price="90"/>
        </levels></survival>)");
        // There are places named 1 and 3 but none named 2, against three levels in the list above.
        // A test that needs other places calls the function again.
        survivalPlaceholders(
            R"(<node type="node" name="1" pos="100x200"/><node type="node" name="3" pos="300x200"/>)");
        // The node's name joins six values with underscores, so one lookup checks them together
        // and in order.
        write("ini/survival/level_panel_ui.xml", R"(<panel>
            <children>
                <node type="label" name="score" text="##level_score##"/>
                <node type="node" name="##level_count##_##level_count_plus_one##_##lives_count##_##level_price##_##level_type##_##level_locked##"/>
            </children>
        </panel>)");
        write("ini/bonusitems.xml", R"(<items>
            <bomb default="1" cost="10"/><ice default="2" cost="20"/><heal default="3" cost="30"/>
        </items>)");
        // The capacity keys are out of order and have gaps, and the entries for 0 and 9 share the
        // value 7, so that value alone does not tell which entry was used.
        write("ini/storage/layer.xml", R"(<storage>
            <paramcollection bonusitem_capacity_2="5" bonusitem_capacity_0="7" bonusitem_capacity_9="7"/>
            <children>
                <node type="scrollmenu" name="unselected" pos="0x0" size="500x200" cols="3" gridsize="100x100"/>
                <node type="scrollmenu" name="selected" pos="0x300" size="500x200" cols="3" gridsize="100x100"/>
            </children>
        </storage>)");
        for (const char* kind : {"1", "2", "3"})
            write(std::string("ini/storage/item") + kind + ".xml", R"(<item imageN="images/square.png"/>)");
        // Each list writes a note with its own name, so a test can tell the awarded variant from
        // the plain one.
        write("ini/sharelayer.xml", R"(<share>
            <children><node type="node" name="award_##share_award##"/></children>
            <events>
                <list name="friends"><note id="friends"/></list>
                <list name="awarded_friends"><note id="awarded_friends"/></list>
            </events>
        </share>)");
        write("ini/ratemelayer.xml", R"(<rateme>
            <events>
                <list name="onenter"><note id="onenter"/></list>
                <list name="showaward"><note id="showaward"/></list>
                <list name="onexit"><note id="onexit"/></list>
            </events>
        </rateme>)");
    }
    // The main menu: one texture and one sheet to preload, the play button, a promo node.
    void writeMenu() {
        // SetUp() does not run this. The five event lists at the end come from noteLists() and
        // record the order in which the menu goes through its stages.
        write("ini/maings/mainlayer.xml",
              R"(<main>
            <resources>
                <textures><t path="images/square.png"/></textures>
                <atlases><a path="images/menu.plist" name="menu"/></atlases>
            </resources>
            <children>
                <node type="menu" name="mainmenu"><children>
                    <node type="menuitem" name="play" imageN="images/square.png" callback="pushGame"/>
                </children></node>
                <node type="node" name="menupromo" visible="no"/>
            </children>
            <events>)" +
                  noteLists({"oncreate", "showLogo", "showTitle", "resourcesloaded", "resourcesloaded2"}) +
                  R"(</events>
        </main>)");
        write("ini/eula.xml", R"(<eula><children><node type="node" name="text"/></children></eula>)");
        // Several windows have a list called show, so each note carries its window's name: about
        // show, settings show, survival show.
        write("ini/about.xml",
              R"(<about><events><list name="show"><note id="about show"/></list></events></about>)");
        // Both sound values go into one name, so a test sees them together and notices when they
        // do not exclude each other.
        write("ini/settings_ui.xml", R"(<settings>
            <children><node type="node" name="sound_##sound_enabled##_##sound_disabled##"/></children>
            <events><list name="show"><note id="settings show"/></list>)" +
                                         noteLists({"sound_on", "sound_off", "other"}) +
                                         R"(</events>
        </settings>)");
    }
    void survivalPlaceholders(const std::string& placeholders) {
        write("ini/survival/base_ui.xml", R"(<survival>
            <children><node type="node" name="levels"><children>)" +
                                              placeholders + R"(</children></node></children>
            <events><list name="show"><note id="survival show"/></list>
                    <list name="custom"><note id="survival custom"/></list></events>
        </survival>)");
        // The layout may have been read already, and both caches could then hand out the old text,
        // so they are emptied after the new file is written.
        xmlLoader::clearFileCache();
        eng::FileService::instance().purgeCache();
    }
    // Event lists that write their own names.
    static std::string noteLists(std::initializer_list<const char*> names) {
        // A call with just "other" gives one list named other that holds one note with the id
        // other. Names go in unescaped, so they must not contain quotes or angle brackets.
        std::string lists;
        for (const char* name : names)
            lists += std::string("<list name=\"") + name + "\"><note id=\"" + name + "\"/></list>";
        return lists;
    }
    // Counts exact matches of the id, so "show" does not find "survival show".
    static int notesOf(const std::string& id) {
        return int(std::count(MapNoteEvent::notes.begin(), MapNoteEvent::notes.end(), id));
    }
    // Runs the director `seconds` long in 0.05 s frames.
    static void wait(float seconds) {
        // The small margin keeps rounding in the summed time from adding a frame: 0.1 s takes two
        // frames. A remainder is rounded up, so 0.12 s runs three, and zero runs none.
        for (float t = 0; t < seconds - 1e-4f; t += 0.05f) step(0.05f);
    }
    // Adds the difference, which may be negative: with 70 in hand, setGold(30) adds -40.
    static void setGold(int gold) { counter().addMoney(1, gold - counter().getMoney(1), false); }
};
