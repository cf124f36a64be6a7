/*
 * Writes the small catalog, the unit sheets and the pictures the laboratory tests run on, and
 * reads back what a card shows. SetUp writes them into the test's folder before it first asks for
 * the tower information. The readers look a node up by its path and answer a fallback when it is
 * missing or of another type, so a wrong path ends in a failed comparison and not in a crash.
 */
#include "tests/meta/laboratory_fixture.h"

#include <algorithm>

#include "battle_ui/tutorial_manager.h"
#include "markup/node_path.h"
#include "markup/text.h"
#include "tests/engine/texture_test_support.h"

int LaboratoryTest::dispatched(const std::string& event) {
    const auto& events = TutorialManager::shared().dispatchedEvents();
    return int(std::count(events.begin(), events.end(), event));
}

// "(none)" also stands for a node that is no label, which keeps it apart from a label with an
// empty text.
std::string LaboratoryTest::textAt(eng::Node* root, const std::string& path) {
    auto* label = dynamic_cast<Text*>(getNodeByPath(root, path));
    return label ? label->getString() : "(none)";
}

// False means hidden or absent alike, so a check for false says more beside a check for true on
// the same path.
bool LaboratoryTest::visibleAt(eng::Node* root, const std::string& path) {
    eng::Node* node = getNodeByPath(root, path);
    return node && node->isVisible();
}

// The level is part of the file name: level 3 of the gun is ini/units/gun3.xml. With a charge of
// one and no delay, the charging time alone is the seconds per shot.
void LaboratoryTest::writeLevel(const std::string& tower, int level, int damage, int radius, int seconds) {
    write("ini/units/" + tower + std::to_string(level) + ".xml",
          "<unit type=\"unit\" unittype=\"tower\" maxlevel=\"5\" radius=\"" + std::to_string(radius) +
              "\"><machine_unit><params><state_readyfire charge_volume=\"1\" delay=\"0\"/>"
              "<state_charging duration=\"" +
              std::to_string(seconds) + "\"/></params></machine_unit><effects><positive damage=\"" +
              std::to_string(damage) + "\"/></effects></unit>");
}

void LaboratoryTest::writeCatalog() {
    write("ini/towers.xml", R"(<towers default_playable="gun,rocket,cannon,ice">
    <tower name="gun"><cost value="10,20,30,40,50"/><costlab value="100,200,300,400,500"/><desc value="gun_desc"/></tower>
    <tower name="rocket"><cost value="10,20,30,40,50"/><costlab value="100,200"/></tower>
    <tower name="cannon"><cost value="10,20,30,40,50"/><costlab value="100,200,300,400,500"/><price value="500"/></tower>
    <tower name="ice"><cost value="10,20,30,40,50"/><costlab value="100,200,300,400,500"/></tower>
    <tower name="tesla"><cost value="10,20,30,40,50"/><costlab value="100,200,300,400,500"/><minlevel value="99"/></tower>
</towers>)");
    // Bars are measure / largest x 10 + 1: the ice tower's 100 damage, 100 radius, 10 s.
    const int gun[5][3] = {{10, 30, 5}, {20, 30, 5}, {40, 30, 4}, {60, 40, 3}, {80, 50, 2}};
    // The gun's level 2 has 20 damage of the largest 100, so its bar is 20 / 100 x 10 + 1 = 3.
    // Changing the ice tower's numbers shifts the bars of all the towers.
    for (int level = 1; level <= 5; ++level) {
        writeLevel("gun", level, gun[level - 1][0], gun[level - 1][1], gun[level - 1][2]);
        writeLevel("ice", level, 100, 100, 10);
        for (const char* other : {"rocket", "cannon", "tesla"}) writeLevel(other, level, 10, 10, 1);
    }
}

// The prefix ends in a separator, so only files inside the root are shortened; a picture from
// elsewhere keeps its full path.
std::string LaboratoryTest::pictureAt(eng::Node* node, const std::string& path) const {
    auto* sprite = dynamic_cast<eng::Sprite*>(getNodeByPath(node, path));
    if (!sprite || !sprite->getTexture()) return "";
    std::string full = sprite->getTexture()->path();
    std::string prefix = (root / "").string();
    return full.compare(0, prefix.size(), prefix) == 0 ? full.substr(prefix.size()) : full;
}

void LaboratoryTest::writePictures() {
    // The buy button's price sits on its normal image, which exists only with its file.
    std::filesystem::create_directories(root / "images/ui");
    for (const char* state : {"n", "s", "d"})
        eng::test::writePng((root / "images/ui").string(),
                            std::string("button_small_green_") + state + ".png", 8, 4);
    std::filesystem::create_directories(root / "images/laboratory/icons");
    std::string folder = (root / "images/laboratory").string();
    // The level pictures are named by tower and level, such as gun3.png, and their paths are what
    // pictureAt() answers.
    for (const char* tower : {"gun", "rocket", "cannon", "ice", "tesla"}) {
        eng::test::writePng(folder, std::string("icon_") + tower + ".png", 4, 4);
        for (int level = 1; level <= 5; ++level)
            eng::test::writePng(folder + "/icons", tower + std::to_string(level) + ".png", 2, 2);
    }
}
