#pragma once
// Units under test: a content folder of the test's own holding the definitions of
// tests/units/data, a fixed seed, and a board that writes down what units ask of it.
#include <filesystem>
#include <string>
#include <vector>

#include "markup/config.h"
#include "markup/random.h"
#include "tests/markup/node_ext_fixture.h"
#include "units/unit.h"

// Writes every call down as one line ("damage 12 -> 7: 5.00"), and runs passive skills as
// the battle board does: an executing skill holds its unit and the others wait.
class RecordingBoard : public UnitBoard {
public:
    bool updateUnitSkills(Unit* unit, float dt) override { return updatePassiveSkills(unit, dt); }
    void onDamage(Unit* attacker, Unit* target, float damage) override {
        calls.push_back("damage " + floatToStr(damage));
    }
    void onKill(Unit* attacker, Unit* target) override { calls.push_back("kill"); }
    void death(Unit* unit) override { calls.push_back("death"); }
    void applyDamageBySector(Unit* shooter) override {
        calls.push_back("sector");
        sectorAt.push_back(shooter->getPosition());
    }
    void createEffect(Unit* attacker, Unit* target, const std::string& description) override {
        calls.push_back("effect " + description);
    }
    void addObject(eng::Node* node, int zOrder) override { calls.push_back("addObject"); }
    void removeObject(eng::Node* node) override { calls.push_back("removeObject"); }
    void getTargetsByRadius(Unit*, std::vector<IntrusivePtr<Unit>>& out, const eng::Vec2&, float) override {
        out.insert(out.end(), inRadius.begin(), inRadius.end());
    }
    void addUnit(const IntrusivePtr<Unit>& unit) override { added.push_back(unit); }
    void removeBullet(Unit* bullet) override {
        calls.push_back("removeBullet");
        auto it = std::find_if(added.begin(), added.end(),
                               [bullet](const auto& unit) { return unit.get() == bullet; });
        if (it != added.end()) added.erase(it);
    }
    IntrusivePtr<Unit> createActiveSkillUnit(const std::string& name, const eng::Vec2& point, float lifetime,
                                             int count) override {
        calls.push_back("skillunit " + name + " at " + floatToStr(point.x) + "," + floatToStr(point.y) +
                        " for " + floatToStr(lifetime) + " x" + std::to_string(count));
        return nullptr;
    }
    bool checkPointOnRoute(const eng::Vec2&, float, int) const override { return onRoute; }
    bool isAutoPlayerRunning() const override { return autoPlay; }
    int getStartHealth() const override { return 20; }
    void setHealth(int lives) override { calls.push_back("lives " + std::to_string(lives)); }
    void setWaitAfterLose(bool wait) override { calls.push_back(wait ? "wait" : "nowait"); }
    void shake(float) override { calls.push_back("shake"); }

    int count(const std::string& call) const { return int(std::count(calls.begin(), calls.end(), call)); }

    std::vector<std::string> calls;
    std::vector<IntrusivePtr<Unit>> inRadius;
    std::vector<IntrusivePtr<Unit>> added;
    std::vector<eng::Vec2> sectorAt;  // where each sector damage was dealt
    bool onRoute = true;
    bool autoPlay = false;
};

class UnitsTest : public NodeExtTest {
protected:
    void SetUp() override {
        NodeExtTest::SetUp();
        seedRandom(7);
        std::filesystem::path data = std::filesystem::path(REDOUBT_SOURCE_DIR) / "tests/units/data";
        std::filesystem::copy(data, root, std::filesystem::copy_options::recursive);
    }

    // A unit on the recording board from a definition written as "ini/units/<name>.xml".
    IntrusivePtr<Unit> unitFrom(const std::string& text, const std::string& name = "probe") {
        write("ini/units/" + name + ".xml", text);
        // Node files are cached by path; a test may write the same name again.
        xmlLoader::clearFileCache();
        return Unit::create(&board, "ini/units", name + ".xml");
    }
    // A unit of one of the definitions in tests/units/data/ini/units.
    IntrusivePtr<Unit> unitNamed(const std::string& name) {
        return Unit::create(&board, "ini/units", name + ".xml");
    }

    // Frames of `dt` seconds.
    static void run(Unit* unit, float dt, int frames) {
        for (int i = 0; i < frames; ++i) unit->update(dt);
    }

    RecordingBoard board;
};
