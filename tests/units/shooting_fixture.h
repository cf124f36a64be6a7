#pragma once
// Shooting under test: a content folder of the test's own, a fixed seed, an attack ellipse
// squeezed by 1, and a board that writes down what shooters and bullets ask of it.
#include <algorithm>
#include <string>
#include <vector>

#include "markup/config.h"
#include "markup/random.h"
#include "markup/values.h"
#include "tests/markup/node_ext_fixture.h"
#include "tests/units/units_fixture.h"
#include "units/bullet.h"
#include "units/target_rules.h"
#include "units/unit.h"

// The recording board, with the route a trap may lie on chosen by the test.
class ShotBoard : public RecordingBoard {
public:
    bool checkPointOnRoute(const eng::Vec2& point, float, int) const override { return onRoute(point); }

    // The bullets on the board.
    std::vector<Bullet*> bullets() const {
        std::vector<Bullet*> found;
        for (const auto& unit : added)
            if (auto* bullet = dynamic_cast<Bullet*>(unit.get())) found.push_back(bullet);
        return found;
    }

    bool (*onRoute)(const eng::Vec2&) = [](const eng::Vec2&) { return true; };
};

// A unit whose facing and rage a test may set.
class ProbeUnit : public Unit {
public:
    void face(int degrees) { lastDirection_ = degrees; }
    void rage(float rate) { rageRate_ = rate; }
};

class ShootingTest : public NodeExtTest {
protected:
    // A bullet flying at 100 points a second, hitting within 5 points, dying for 0.2 s.
    static constexpr const char* kBullet = R"(<unit velocity="100" radius="5" %s>
        <machine_unit start_state="readyfire">
            <transitions><readyfire die="death"/><death stop="sleep"/></transitions>
            <params><state_readyfire havetarget="no"/><state_death duration="0.2"/></params>
        </machine_unit>
        <events><list name="on_die"><note id="bullet died"/></list></events>
    </unit>)";

    void SetUp() override {
        NodeExtTest::SetUp();
        Config::shared().set("isometricValue", "1");
        reloadIsometricValue();
        seedRandom(3);
    }

    // Writes "ini/units/<name>.xml"; `attributes` go into the root element of a template
    // that holds "%s".
    void define(const std::string& name, const std::string& text, const std::string& attributes = "") {
        std::string body = text;
        auto at = body.find("%s");
        if (at != std::string::npos) body.replace(at, 2, attributes);
        write("ini/units/" + name + ".xml", body);
        xmlLoader::clearFileCache();
    }
    template <class T = ProbeUnit>
    IntrusivePtr<T> unit(const std::string& file = "", eng::Vec2 position = {}) {
        IntrusivePtr<T> made = IntrusivePtr<T>::adopt(new T());
        made->init(&board, "", file);
        made->setPosition(position);
        return made;
    }
    // A creep with 100 health at the point.
    IntrusivePtr<ProbeUnit> creep(eng::Vec2 position) {
        auto made = unit(std::string(), position);
        made->setProperty("health", "100");
        return made;
    }
    // A tower with a bullet (and the given extra properties) facing 0, aiming at `target`.
    IntrusivePtr<ProbeUnit> tower(const std::string& properties, eng::Vec2 position = {}) {
        std::string radius = properties.find("radius=") == std::string::npos ? "radius=\"500\" " : "";
        define("tower", "<unit unittype=\"tower\" damage=\"10\" " + radius + properties + "/>");
        auto made = unit("ini/units/tower.xml", position);
        made->face(0);
        return made;
    }
    static void frames(Unit* unit, int count, float dt = 0.1f) {
        for (int i = 0; i < count; ++i) unit->update(dt);
    }
    // Runs the bullet until it has left the board or `limit` frames have passed; the
    // frames run.
    int flyOut(Bullet* bullet, int limit = 200, float dt = 0.1f) {
        IntrusivePtr<Bullet> keep(bullet);
        int count = 0;
        while (count < limit && board.count("removeBullet") == 0) {
            bullet->update(dt);
            ++count;
        }
        return count;
    }

    ShotBoard board;
};
