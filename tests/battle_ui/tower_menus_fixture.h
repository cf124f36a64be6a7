#pragma once
// A battle scene on a fixture catalog, for the tower places and the three tower menus.
//
// Towers: T costs 100 and 150 (levels 1 and 2, of three) and sells for half; U and V cost
// 50. The laboratory has T and U at level 3 and V at 0; level 7 excludes U. The map is
// 1024 x 768 on a screen of the same size, so map points are screen points. Places: an
// active one at (300, 400), an active one near the bottom at (700, 20), an inactive one
// at (500, 400). Dig cost 30. The layouts are small ones of the test's own: every button
// is 40 x 40, with a text "cost"; the build buttons stand left of, right of and below the
// place: T at (-60, -20), U at (60, 60), V at (0, -60).
#include <stb_image_write.h>

#include <string>
#include <vector>

#include "battle_ui/game_layer.h"
#include "battle_ui/game_scene.h"
#include "battle_ui/menu_create_tower.h"
#include "battle_ui/menu_dig.h"
#include "battle_ui/menu_tower.h"
#include "battle_ui/tutorial_manager.h"
#include "board/score_counter.h"
#include "engine/label.h"
#include "markup/user_data.h"
#include "tests/board/board_fixture.h"
#include "units/ml_towers_info.h"

class TowerMenusTest : public BoardTest {
protected:
    static inline const eng::Vec2 kPlace{300, 400}, kBottomPlace{700, 20}, kDigPlace{500, 400};

    void SetUp() override {
        BoardTest::SetUp();
        director().setFrameSize({1024, 768});
        director().setDesignResolution({1024, 768}, eng::ResolutionPolicy::ShowAll);
        Config::shared().set("levelMapSize", "1024x768");
        Config::shared().set("resourceGameSceneFolder", "images/gamescene/");
        Config::shared().set("isometricValue", "0.5");
        image("images/button.png", 40, 40);
        image("images/gamescene/circle.png", 200, 100);
        image("images/gamescene/menucreatetower/menu_lock2.png", 40, 40);
        image("images/map.png", 1024, 768);
        writeCatalog();
        writeLayouts();
        write("ini/maps/map7.xml", R"(<level bg="images/map.png">
            <normal startscore="500" healths="20" exclude="U"/>
            <routes><route name="0" type="earth"><main><p x="0" y="700"/><p x="1000" y="700"/></main></route></routes>
            <towerplaces><place x="300" y="400" active="yes"/><place x="700" y="20" active="yes"/>
                <place x="500" y="400"/></towerplaces>
            <waves><wave defaultname="creep" defaulthealthrate="1" defaultdelay="100000"><c/><c/></wave></waves></level>)");
        UserData::shared().tower_upgradeLevel("T", 3);
        UserData::shared().tower_upgradeLevel("U", 3);
    }
    void TearDown() override {
        scene.reset();
        BoardTest::TearDown();
    }

    void writeCatalog() {
        write("ini/towers.xml", R"(<towers digcost="30">
            <tower name="T"><cost value="100,150"/><sell value="0.5"/><desc value="T_desc"/></tower>
            <tower name="U"><cost value="50"/><sell value="0.5"/></tower>
            <tower name="V"><cost value="50"/><sell value="0.5"/><minlevel value="5"/></tower></towers>)");
        for (int level = 1; level <= 3; ++level)
            write("ini/units/T" + std::to_string(level) + ".xml",
                  "<unit type=\"unit\" unittype=\"tower\" maxlevel=\"3\" radius=\"" +
                      std::to_string(50 * level + 50) + "\"/>");
        write("ini/units/U1.xml", R"(<unit type="unit" unittype="tower" maxlevel="1" radius="80"/>)");
        write("ini/units/V1.xml", R"(<unit type="unit" unittype="tower" maxlevel="1" radius="80"/>)");
    }

    static std::string button(const std::string& tag, const std::string& name, const std::string& pos) {
        return "<" + tag + " name=\"" + name + "\" imageN=\"images/button.png\" pos=\"" + pos +
               "\"><children><node type=\"label\" name=\"cost\"/></children></" + tag + ">";
    }
    static std::string events(const std::vector<std::string>& names) {
        std::string text = "<events>";
        for (const std::string& name : names)
            text += "<list name=\"" + name + "\"><note id=\"" + name + "\"/></list>";
        return text + "</events>";
    }
    static std::string description() {
        return R"(<node type="node" name="desc" pos="100x0"><children><node type="label" name="name"/>
            <node type="label" name="text"/><node type="label" name="dmg"/><node type="label" name="rng"/>
            <node type="label" name="spd"/></children></node>)";
    }
    void writeLayouts() {
        // Four slots for three towers: the last stays bare text and is hidden.
        write("ini/gamescene/menucreatetower.xml",
              "<menu type=\"scrollmenu\"><children><node type=\"node\" name=\"preview\"/>" + description() +
                  "<node type=\"node\" name=\"T_preview\"/></children><items>" +
                  button("t1", "##tower_name_1##", "-60x-20") +
                  button("t1un", "##tower_name_1##_un", "-60x-20") +
                  button("t2", "##tower_name_2##", "60x60") + button("t2un", "##tower_name_2##_un", "60x60") +
                  button("t3", "##tower_name_3##", "0x-60") + button("t3un", "##tower_name_3##_un", "0x-60") +
                  button("t4", "##tower_name_4##", "0x120") + button("ok", "confirm", "0x0") +
                  button("no", "confirm_un", "0x0") + "</items>" +
                  events({"appearance", "disappearance", "onclick", "onclickby_T", "onconfirm"}) + "</menu>");
        write("ini/gamescene/menutower.xml",
              "<menu type=\"scrollmenu\"><children>" + description() + "</children><items>" +
                  button("u", "upgrade", "0x60") + button("uu", "upgrade_un", "0x60") +
                  button("s", "sell", "0x-60") + button("l", "lock", "0x60") +
                  button("ok", "confirm", "0x0") + button("no", "confirm_un", "0x0") + "</items>" +
                  events({"appearance", "disappearance", "onclick"}) + "</menu>");
        write("ini/gamescene/menudig.xml",
              "<menu type=\"scrollmenu\"><items>" + button("d", "dig", "0x60") +
                  button("du", "dig_un", "0x60") + button("ok", "confirm", "0x0") +
                  button("no", "confirm_un", "0x0") + "</items>" +
                  events({"appearance", "disappearance", "onclick", "onconfirm"}) + "</menu>");
    }

    // A white PNG of that size in the test's content folder.
    void image(const std::string& name, int w, int h) {
        std::vector<uint8_t> pixels(size_t(w) * size_t(h) * 4, 255);
        std::filesystem::create_directories((root / name).parent_path());
        stbi_write_png((root / name).string().c_str(), w, h, 4, pixels.data(), w * 4);
    }

    // The battle on level 7, running.
    GameLayer& play() {
        scene = GameScene::create(7, kGameModeNormal, false);
        EXPECT_TRUE(scene);
        director().runWithScene(scene);
        step();
        return *scene->getGameLayer();
    }
    GameLayer& layer() { return *scene->getGameLayer(); }
    MenuCreateTower& build() { return *layer().getMenuCreateTower(); }
    MenuTower& towerMenu() { return *layer().getMenuTower(); }
    MenuDig& dig() { return *layer().getMenuDig(); }
    GameBoard& board() { return *layer().getGameBoard(); }
    TowerPlace* placeAt(eng::Vec2 at) { return layer().getTowerPlaceInLocation(at); }

    static int gold() { return ScoreCounter::shared().getMoney(ScoreCounter::kBattleGold); }
    static void setGold(int amount) {
        ScoreCounter::shared().setMoney(ScoreCounter::kBattleGold, amount, false);
    }
    static eng::Director& director() { return eng::Director::instance(); }
    static void step(int frames = 1) {
        for (int i = 0; i < frames; ++i) director().step(0);
    }
    // The screen point of a menu's button (its middle).
    static eng::Vec2 centre(const eng::Node* button) {
        return button->getParent()->convertToWorldSpace(button->getPosition());
    }
    static std::string cost(const eng::Node* button) {
        auto* label = dynamic_cast<eng::Label*>(button->getChildByName("cost"));
        return label ? label->getString() : "(no cost text)";
    }
    static bool visible(const eng::Node* node) { return node && node->isVisible(); }
    // Taps with the mouse's touch at the screen point.
    static void tap(eng::Vec2 at) {
        director().eventDispatcher().injectTouchBegan(0, at);
        director().eventDispatcher().injectTouchEnded(0, at);
    }
    // A tap and the frame after it.
    static void press(eng::Vec2 at) {
        tap(at);
        step();
    }
    // Opens the build or dig menu on the place there, as a tap on it does.
    void openOn(eng::Vec2 at) {
        layer().markTowerPlaceOnLocation(at);
        step();
    }
    // Opens the tower menu, as a tap on the tower does.
    void openOn(Unit* tower) {
        layer().onClickByObject(tower);
        step();
    }
    // A tower built for nothing on the place there.
    IntrusivePtr<Unit> buildOn(eng::Vec2 at, const std::string& tower) {
        return board().createTower(tower, placeAt(at), false);
    }
    Unit* onlyTower() {
        const auto& towers = board().getParty(GameBoard::kPartyDefenders);
        return towers.size() == 1 ? towers.front().get() : nullptr;
    }
    std::vector<std::string> tutorialEvents() const { return TutorialManager::shared().dispatchedEvents(); }

    IntrusivePtr<GameScene> scene;
};
