#pragma once
// Shot effects under test: a running map layer, frames that exist only for the names the
// test lets exist, and units on the recording board.
#include <map>
#include <set>
#include <string>
#include <vector>

#include "engine/scene.h"
#include "engine/texture.h"
#include "markup/action_loader.h"
#include "tests/units/units_fixture.h"
#include "units/effect_frames.h"
#include "units/shoots_effects.h"
#include "units/target_rules.h"

class EffectsTest : public UnitsTest {
protected:
    void SetUp() override {
        UnitsTest::SetUp();
        setIsometricValue("1");
        map = eng::Layer::create();
        scene = runScene(map.get());
        sheet = eng::Texture::create(512, 64);
        // Every frame is 128 x 32 and its own object, so a test sees which one shows.
        action_text::setFrameLookup([this](const std::string& name) -> IntrusivePtr<eng::SpriteFrame> {
            asked.push_back(name);
            if (missing.count(name) || missingAll) return nullptr;
            auto& frame = known[name];
            if (!frame) frame = eng::SpriteFrame::create(sheet.get(), eng::Rect(0, 0, 128, 32));
            return frame;
        });
    }
    void TearDown() override {
        scene.reset();
        map.reset();
        UnitsTest::TearDown();
    }

    static void setIsometricValue(const std::string& value) {
        Config::shared().set("isometricValue", value);
        reloadIsometricValue();
    }

    // A creep with 100 health at the point, on the map; `inner` goes inside its element.
    IntrusivePtr<Unit> creep(eng::Vec2 position, const std::string& inner = "",
                             const std::string& name = "creep") {
        auto unit = unitFrom("<unit health=\"100\">" + inner + "</unit>", name);
        unit->setPosition(position);
        map->addChild(unit.get());
        return unit;
    }
    // An attacker whose hits carry these positive effects, facing `angle`.
    IntrusivePtr<Unit> attacker(const std::string& positive, unsigned angle = 0,
                                const std::string& name = "tower") {
        auto unit =
            unitFrom("<unit radius=\"100\"><effects><positive " + positive + "/></effects></unit>", name);
        unit->getMover().setCurrentAngle(angle);
        map->addChild(unit.get());
        return unit;
    }
    // The effect's nodes, added to the map as the battle layer adds them.
    std::vector<IntrusivePtr<eng::Node>> effect(Unit* from, Unit* to, const std::string& description) {
        auto nodes = ShootsEffectsCreate(from, to, description);
        for (auto& node : nodes) map->addChild(node.get(), node->getLocalZOrder());
        return nodes;
    }
    // Frames of the director: units first (their elements count down), then effects.
    void frames(int count, float dt, std::vector<Unit*> units = {}) {
        for (int i = 0; i < count; ++i) {
            for (Unit* unit : units) unit->update(dt);
            step(dt);
        }
    }
    static bool onMap(const IntrusivePtr<eng::Node>& node) { return node->getParent() != nullptr; }

    IntrusivePtr<eng::Layer> map;
    IntrusivePtr<SmartScene> scene;
    IntrusivePtr<eng::Texture> sheet;
    std::map<std::string, IntrusivePtr<eng::SpriteFrame>> known;
    std::set<std::string> missing;
    bool missingAll = false;
    std::vector<std::string> asked;
};
