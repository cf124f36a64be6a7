/*
 * Prepares a small, self-contained world for the hero screen tests. Set-up writes short layouts,
 * tiny pictures and a progress table into the test's folder, where the screens find them by path,
 * and opens player data beside them. It also puts recorders in place of the reports, the videos
 * and the shop, which tests read after driving a screen. The recorders are members of the fixture,
 * so tear-down has to unhook them before the fixture is destroyed. Names and paths in the layouts
 * must agree with those used by the set-up and the tests.
 */
#include "tests/meta/hero_room2_fixture.h"

#include "markup/factory.h"
#include "markup/macros.h"
#include "meta/heroes_squad_node.h"
#include "meta/map_windows.h"
#include "tests/engine/texture_test_support.h"

namespace {

// One list item: the head (a name 100 wide, a level 40 wide), the squad marks, the
// training and video buttons, the experience and the fight parameters.
const char* kItem = R"(<item type="menuitem" size="400x100">
  <paramcollection always_show_exp="##showexp##"/>
  <children>
    <node type="node" name="head"><children>
      <node type="node" name="name" size="100x20" pos="0x60"/>
      <node type="node" name="level" size="40x20"><children><node type="label" name="level" text="0"/></children></node>
      <node type="label" name="desc" text=""/>
    </children></node>
    <node type="node" name="command_in"/><node type="node" name="command_out"/><node type="node" name="new"/>
    <node type="node" name="menu_train"/>
    <node type="node" name="menu_hp"><children>
      <node type="node" name="hp"><children><node type="label" name="text" text=""/><node type="node" name="bar"/></children></node>
      <node type="node" name="watchvideo"/><node type="node" name="train"/><node type="label" name="text" text=""/>
    </children></node>
    <node type="node" name="fightparams"><children>
      <node type="label" name="attack" text=""/><node type="label" name="armor" text=""/>
      <node type="label" name="speed" text=""/><node type="label" name="health" text=""/>
    </children></node>
  </children>
</item>)";

// The list takes its items from template_item, which must be the path where SetUp writes kItem;
// the grid cell matches the item's 400x100 size.
const char* kRoom = R"(<room>
  <paramcollection template_item="ini/heroroom2/item.xml"/>
  <children><node type="scrollmenu" name="heroes" gridsize="400x100" cols="1"/></children>
  <events>
    <list name="opencard"><note id="opencard"/></list>
    <list name="closecard"><note id="closecard"/></list>
  </events>
</room>)";

// The slot number, from 0, gives the button its name, its pictures and its callback: slot 1
// becomes "1" with n1.png, s1.png and "skill:1". Tests recognise a selected skill by the s
// picture.
std::string skillButton(int slot) {
    std::string k = std::to_string(slot);
    return "<node type=\"menuitem\" name=\"" + k + "\" imageN=\"images/h/n" + k +
           ".png\" imageS=\"images/h/s" + k + ".png\" callback=\"skill:" + k +
           "\"><children><node type=\"label\" name=\"points\" text=\"\"/></children></node>";
}

// The card reuses the list item's layout as its head, so a hero's level is found at
// "card/head/level/level". The level-up button has a cost label in both its normal and its
// disabled look.
std::string card() {
    std::string buttons;
    // Five buttons, matching the five skill levels the tests set for a hero and the five picture
    // pairs SetUp writes.
    for (int k = 0; k < 5; ++k) buttons += skillButton(k);
    return R"(<card>
  <children>
    <node type="menuitem" name="card" template="ini/heroroom2/item.xml"/>
    <node type="node" name="info"><children>
      <node type="node" name="menu_squad"><children>
        <node type="node" name="insquad"/><node type="node" name="button_insquad"/>
        <node type="node" name="outsquad"/><node type="node" name="button_outsquad"/>
      </children></node>
      <node type="menu" name="skills"><children>)" +
           buttons + R"(
        <node type="node" name="reset"><children><node type="label" name="points" text=""/></children></node>
        <node type="node" name="desc"><children>
          <node type="label" name="name" text=""/><node type="label" name="desc" text=""/><node type="sprite" name="icon"/>
        </children></node>
      </children></node>
      <node type="menu" name="menu"><children>
        <node type="menuitem" name="levelup" imageN="images/h/n0.png" imageD="images/h/s0.png" callback="levelup">
          <children>
            <node path="normal"><children><node type="label" name="cost" text=""/></children></node>
            <node path="disabled"><children><node type="label" name="cost" text=""/></children></node>
          </children>
        </node>
        <node type="label" name="levelnumbertext" text="" visible="no"/>
      </children></node>
    </children></node>
  </children>
</card>)";
}

std::string selectHero() {
    std::string heroes, skills, marks;
    // Heroes are numbered from 1, as in the player-data names, while the skills below are numbered
    // from 0.
    for (int n = 1; n <= 5; ++n)
        heroes += "<node type=\"menuitem\" name=\"hero" + std::to_string(n) +
                  "\" imageN=\"images/h/n0.png\" callback=\"hero" + std::to_string(n) +
                  "\"><children><node type=\"node\" name=\"select\"/></children></node>";
    // Each skill needs two nodes of the same name: a button in the menu and a group of marks under
    // "skills", with one degree mark for each of the three points a skill can hold.
    for (int k = 0; k < 5; ++k) {
        skills +=
            "<node type=\"menuitem\" name=\"skill" + std::to_string(k) + "\" imageN=\"images/h/n0.png\"/>";
        marks += "<node type=\"node\" name=\"skill" + std::to_string(k) +
                 "\"><children>"
                 "<node type=\"sprite\" name=\"degree0\"/><node type=\"sprite\" name=\"degree1\"/>"
                 "<node type=\"sprite\" name=\"degree2\"/><node type=\"sprite\" "
                 "name=\"level\"/></children></node>";
    }
    return R"(<selecthero>
  <children><node type="node" name="content"><children>
    <node type="label" name="level" text=""/>
    <node type="progresstimer" name="level_timer"/>
    <node type="label" name="points" text=""/>
    <node type="sprite" name="skin"/>
    <node type="menu" name="menu"><children>)" +
           heroes + skills + R"(
      <node type="menuitem" name="train" imageN="images/h/n0.png"/>
      <node type="menuitem" name="select" imageN="images/h/n0.png"/>
      <node type="menuitem" name="unselect" imageN="images/h/n0.png"/>
      <node type="menuitem" name="buylevel" imageN="images/h/n0.png"/>
      <node type="menuitem" name="freelevel" imageN="images/h/n0.png"/>
    </children></node>
    <node type="node" name="skills"><children>)" +
           marks + R"(</children></node>
  </children></node></children>
</selecthero>)";
}

}  // namespace

void HeroScreensTest::SetUp() {
    NodeExtTest::SetUp();
    director().setFrameSize({1136, 640});
    director().setDesignResolution({1136, 640}, eng::ResolutionPolicy::ShowAll);
    // These values repeat in code below: five heroes are marked as bought and the selection limits
    // are set to 0 and 2, so a change here has to be made there too.
    Config::shared().set("heroesCount", "5");
    Config::shared().set("heroesCountSelectMin", "0");
    Config::shared().set("heroesCountSelectMax", "2");
    Config::shared().set("resourceHeroRoomFolder", "images/heroroom/");
    applyConfigurationDefaults();
    // Fills the ##showexp## that kItem names.
    macros::set("showexp", "no");
    // The folder must exist before the player data is opened in it; saved() reads this same file.
    std::filesystem::create_directories(root / "write");
    UserData::shared().open((root / "write" / "player.xml").string());
    UserData::shared().setHeroSelectionLimits({0, 2});
    writeLevels();
    write("ini/heroroom2/item.xml", kItem);
    write("ini/heroroom2/layer.xml", kRoom);
    write("ini/heroroom2/heroinfo.xml", card());
    // ##level## and ##points## are written to the files as they stand, as macros to be filled in
    // when the layouts are loaded.
    write("ini/heroroom2/actions/increase_level.xml",
          R"(<node type="label" name="levelup" text="##level##"/>)");
    write("ini/heroroom2/actions/increase_skillpoint.xml",
          R"(<node type="label" name="pointup" text="##points##"/>)");
    write("ini/selecthero/layer.xml", selectHero());
    std::filesystem::create_directories(root / "images/h");
    // Real files, since the layouts name them: n0 to n4 and s0 to s4, only 4x4 pixels each.
    for (int k = 0; k < 5; ++k) {
        eng::test::writePng((root / "images/h").string(), "n" + std::to_string(k) + ".png", 4, 4);
        eng::test::writePng((root / "images/h").string(), "s" + std::to_string(k) + ".png", 4, 4);
    }
    // Lets layouts create the squad widget by its factory name.
    Factory::shared().book<HeroesSquadNode>(HeroesSquadNode::kFactoryName);
    // Notes the argument and returns an empty pointer, so a test sees that the shop was asked for
    // without a shop window being built. The lambda holds `this` and must not outlive the fixture.
    MapWindows::install(MapWindows::kShop, [this](const std::string& argument) {
        shops.push_back(argument);
        return IntrusivePtr<eng::Layer>();
    });
    setBoardReports(&reports);
    setHeroVideos(&videos);
    // Written directly, so a test can still change the progress table before its first use.
    for (int hero = 1; hero <= 5; ++hero)
        UserData::shared().write("hero_boughthero" + std::to_string(hero), true);
}

void HeroScreensTest::TearDown() {
    // The scene goes first, while the recorders and the shop opener that its layers may call are
    // still in place.
    scene.reset();
    // From here each hook that points into this fixture is cleared, so the next test cannot reach
    // a destroyed object.
    MapWindows::install(MapWindows::kShop, nullptr);
    setHeroVideos(nullptr);
    setBoardReports(nullptr);
    NodeExtTest::TearDown();
}

// Only the costs vary; the thresholds stay at 100, 300 and 600, so a shorter list leaves the upper
// levels without a price. Call it before the progress table is first used.
void HeroScreensTest::writeLevels(const std::string& costs) {
    std::string entries;
    size_t from = 0;
    // For "50,80" the pieces are cut at 0 to 2 and 3 to 5, then `from` becomes 6 and the loop
    // ends. The <= lets an empty text through once, which adds no entry.
    while (from <= costs.size()) {
        size_t comma = costs.find(',', from);
        // The last piece has no comma after it, so the end of the text stands in for one.
        if (comma == std::string::npos) comma = costs.size();
        // Empty pieces, as in "50,,80", are skipped, so the costs after them move down one level.
        if (comma > from) entries += "<l exp=\"" + costs.substr(from, comma - from) + "\"/>";
        from = comma + 1;
    }
    std::string heroes;
    for (int hero = 1; hero <= 5; ++hero) heroes += "<h name=\"hero" + std::to_string(hero) + "\"/>";
    write(kHeroLevelsFile,
          "<herolevels><params><exp><l exp=\"100\"/><l exp=\"300\"/><l exp=\"600\"/></exp>"
          "<levels/><upgradecost>" +
              entries + "</upgradecost><heroesparams>" + heroes + "</heroesparams></params></herolevels>");
}

std::string HeroScreensTest::saved(const std::string& key) const {
    // A separate object reads the file anew, so changes held only in UserData::shared() do not
    // show up here.
    UD file;
    file.open((root / "write" / "player.xml").string());
    // Copied into a string of its own, so the result does not depend on `file`, which ends with
    // this call.
    return std::string(file.value(key));
}
