// Heroes: the return countdown, regeneration, skills by slot level, walking over the lanes
// and fighting beside a creep.
#include <gtest/gtest.h>

#include "tests/units/units_fixture.h"
#include "units/hero.h"
#include "units/hero_exp.h"

namespace {
// Drives a hero made from this template through death and return, regeneration, skill choice,
// walking and target capture. The ## marks are filled in by the fixture's hero(), which writes the
// file and creates the hero on the fixture's own board. Tests then call the hero directly and step
// it with update; state changes such as the return to life may need a further frame. Results are
// read from the hero, its observers and the board's log, and lanes must be set on the board before
// a hero is told to walk.
const char* kHero = R"(<unit type="hero" name="hero1" unittype="hero" health="200" velocity="100"
        regeneration="##regeneration##" handradius="60" handradiussector="30" radius="100">
    <machine_unit start_state="sleep">
        <transitions>
            <sleep move="move"/><sleep stop="stop"/><sleep die="death"/>
            <move stop="stop"/><move die="death"/><stop move="move"/><stop die="death"/>
            <death stop="stop"/><stop live="sleep"/>
        </transitions>
        <params><state_death duration="##death##"/></params>
    </machine_unit>
    <events><list name="on_die_finish"><note id="on_die_finish"/></list></events>
    <active_skills>
        <createunits skillname="desant" name="desant_a" unitskill="0" unitskilllevel="1"/>
        <createunits skillname="desant" name="desant_b" unitskill="0" unitskilllevel="2"/>
        <createunits skillname="desant" name="desant_c" unitskill="7" unitskilllevel="0"/>
        <other/>
    </active_skills>
</unit>)";

// A board with lanes that hands skill levels out as (2, 3) by level and writes down the
// count of every skill unit placed.
class HeroBoard : public RecordingBoard {
public:
    const std::vector<TripleRoute>& getCreepsRoutes() const override { return routes; }
    bool getSkillLevel(const std::string&, int level, int& count, float& lifetime) const override {
        // Answers for any skill name. Level 1 gives 3 units and other levels 2, so the count in
        // the log tells which level was asked for.
        count = level == 1 ? 3 : 2;
        lifetime = 5;
        return true;
    }
    IntrusivePtr<Unit> createActiveSkillUnit(const std::string& name, const eng::Vec2&, float,
                                             int count) override {
        calls.push_back("skillunit " + name + " x" + std::to_string(count));
        // No unit is made; the log entry is all the test needs, and the skill must finish without
        // one.
        return nullptr;
    }
    std::vector<TripleRoute> routes;
};

TripleRoute lane(std::vector<eng::Vec2> points) {
    TripleRoute route;
    route.main = std::move(points);
    return route;
}

class HeroTest : public UnitsTest {
protected:
    IntrusivePtr<Hero> hero(const std::string& death = "4", const std::string& regeneration = "0") {
        std::string text = kHero;
        // The numbers are the lengths of the marks. A mark missing from the template would make
        // replace throw, as find then returns npos.
        text.replace(text.find("##death##"), 9, death);
        text.replace(text.find("##regeneration##"), 16, regeneration);
        write("ini/units/hero/hero1.xml", text);
        xmlLoader::clearFileCache();
        return Hero::create(&heroBoard, "ini/units/hero", "hero1.xml");
    }
    // Separate from the base fixture's board: calls made by a hero are counted here.
    HeroBoard heroBoard;
};
}  // namespace

// With a duration of 4 and 200 health, each second tells the observers 50 more, while the real
// health reads 0 until the countdown is over. Code that asks for health therefore still sees a
// dead hero.
TEST_F(HeroTest, TheDeathCountdownFillsTheIconWhileHealthStaysAtZero) {
    for (const char* duration : {"4", "0"}) {
        auto h = hero(duration);
        ASSERT_TRUE(h);
        std::vector<float> told;
        // Added before die(), so the 0 reported at death is the first value told.
        h->observerHealth().add(1, [&](float current, float) { told.push_back(current); });
        h->die();
        int frames = std::string(duration) == "4" ? 4 : 1;
        for (int i = 0; i < frames; ++i) {
            h->update(1);
            EXPECT_EQ(h->getCurrentHealth(), 0);
            EXPECT_FALSE(h->getIndicator()->isVisible());
        }
        if (frames == 4)
            EXPECT_EQ(told, (std::vector<float>{0, 50, 100, 150, 200}));
        else
            EXPECT_EQ(told, (std::vector<float>{0, 200})) << "no duration: full at once";
        // One frame after the icon is full the health returns, and the state follows on the update
        // after that.
        h->update(1);
        EXPECT_EQ(h->getCurrentHealth(), 200);
        h->update(0);
        EXPECT_EQ(h->current_state_id(), MachineUnit::kStateSleep) << "live, taken on the next frame";
        EXPECT_EQ(told.size(), std::size_t(frames + 1)) << "the return itself is quiet";
        EXPECT_EQ(heroBoard.count("death"), 0) << "a hero is not removed";
        // Back alive, health changes reach the observers again.
        h->setCurrentHealth(150);
        EXPECT_EQ(told.back(), 150);
    }
    // Once for each of the two durations; the notes are not cleared between them.
    EXPECT_EQ(std::count(notes().begin(), notes().end(), "on_die_finish"), 2);
}

// 10 per second for 2 s must give 20 whatever the frame length. With 0.3 s six frames cover 1.8 s,
// and the seventh may count only the 0.2 s left; a whole frame would give 21.
TEST_F(HeroTest, ExtraRegenerationAddsOnlyForItsTime) {
    for (float dt : {0.5f, 0.3f}) {
        auto h = hero();
        h->setCurrentHealth(100);
        h->setExtraRegeneration(10, 2);
        run(h.get(), dt, 12);
        EXPECT_FLOAT_EQ(h->getCurrentHealth(), 120) << "dt " << dt;
        EXPECT_EQ(h->getExtraRegenerationValue(), 0);
    }
    // Never above full health, and nothing while dead.
    auto h = hero();
    h->setCurrentHealth(195);
    h->setExtraRegeneration(10, 2);
    run(h.get(), 0.5f, 4);
    EXPECT_FLOAT_EQ(h->getCurrentHealth(), 200);
    h->setExtraRegeneration(10, 2);
    h->die();
    h->update(0.5f);
    // Half a second would leave 1.5 s, so 0 shows that death drops the rest.
    EXPECT_EQ(h->getExtraRegenerationTime(), 0);
}

TEST_F(HeroTest, StandingRegeneratesUpToFullHealth) {
    auto h = hero("4", "5");
    h->setCurrentHealth(190);
    h->stop();
    run(h.get(), 1, 1);
    EXPECT_FLOAT_EQ(h->getCurrentHealth(), 195);
    run(h.get(), 1, 3);
    // Three more seconds at 5 would reach 210; full health is the limit.
    EXPECT_FLOAT_EQ(h->getCurrentHealth(), 200);
}

// An entry stays when its unitskilllevel equals the level of its slot. Slot 0 is set to 1, so
// desant_a stays and desant_b, which wants 2, goes.
TEST_F(HeroTest, SkillsOfOtherSlotLevelsAreLeftOut) {
    HeroExp::shared().setSkills("hero1", {1});
    auto h = hero();
    ASSERT_EQ(h->getActiveSkills().size(), 3u) << "only createunits children";
    h->initSkills({}, 0);
    // Slot 0 at level 1 keeps the first; slot 7 does not exist and reads as level 0.
    ASSERT_EQ(h->getActiveSkills().size(), 2u);
    std::vector<bool> told;
    h->observerSkillExecution().add(1, [&](bool started) { told.push_back(started); });
    ASSERT_TRUE(h->getActiveSkills()[0]->startExecution(eng::Vec2(10, 10)));
    h->update(0.1f);
    EXPECT_EQ(heroBoard.count("skillunit desant_a x3"), 1) << "the second entry's count";
    EXPECT_EQ(told, (std::vector<bool>{true, false}));
}

TEST_F(HeroTest, WalksOverOneOrTwoLanesButNotAcrossOpenGround) {
    // The lanes meet at (300, 0), the end of both. Reaching (300, 300) means walking the second
    // one against its direction, and the joint stands twice in the route, once from each lane.
    heroBoard.routes = {lane({{0, 0}, {100, 0}, {200, 0}, {300, 0}}),
                        lane({{300, 400}, {300, 300}, {300, 200}, {300, 100}, {300, 0}})};
    struct Case {
        eng::Vec2 target;
        std::vector<eng::Vec2> route;
    };
    const Case cases[] = {
        // One lane; its first point lies behind the hero and is dropped.
        {{250, 10}, {{10, 5}, {100, 0}, {250, 10}}},
        // Over the joint onto the second lane.
        {{300, 300}, {{10, 5}, {100, 0}, {200, 0}, {300, 0}, {300, 0}, {300, 100}, {300, 200}, {300, 300}}},
        // Open ground: the hero stays.
        {{600, 600}, {}},
    };
    for (const Case& c : cases) {
        auto h = hero();
        h->setPosition(eng::Vec2(10, 5));
        // Node position and mover location are both set, so the walk starts at (10, 5).
        h->getMover().setLocation(eng::Vec2(10, 5));
        bool moved = h->moveTo(c.target);
        // An empty expected route stands for a refused walk, which must also leave the state at
        // sleep.
        EXPECT_EQ(moved, !c.route.empty());
        if (!moved) {
            EXPECT_EQ(h->current_state_id(), MachineUnit::kStateSleep);
            continue;
        }
        EXPECT_EQ(h->getMover().getRoute(), c.route) << c.target.x << "," << c.target.y;
        EXPECT_EQ(h->getBasePosition(), c.target);
        EXPECT_EQ(h->current_state_id(), MachineUnit::kStateMove);
    }
}

TEST_F(HeroTest, FightsBesideItsCreepAndWalksHomeWhenAlone) {
    auto creep = unitNamed("walker");
    creep->setPosition(eng::Vec2(300, 300));
    struct Case {
        eng::Vec2 offset;  // of the hero from the creep
        bool beside;
    };
    // Both offsets are 50 long, inside the hand radius of 60, so distance alone does not decide:
    // level with the creep the hero fights, straight below it he first walks to its side.
    for (const Case& c : {Case{{50, 0}, true}, Case{{0, -50}, false}}) {
        auto h = hero();
        h->setPosition(creep->getPosition() + c.offset);
        h->setBasePosition(h->getPosition());
        h->capture_targets({creep});
        if (c.beside) {
            ASSERT_EQ(h->targets().size(), 1u);
            EXPECT_EQ(h->targets()[0], creep);
        } else {
            EXPECT_EQ(h->current_state_id(), MachineUnit::kStateMove);
            // The place to fight is level with the creep and 59 away, one short of the hand
            // radius, here at (241, 300).
            EXPECT_EQ(h->getMover().getRoute().back(), eng::Vec2(300 - 59, 300));
        }
    }
    auto h = hero();
    h->setBasePosition(eng::Vec2(0, 0));
    h->setPosition(eng::Vec2(100, 0));
    // With nothing to fight, the hero heads for his base position.
    h->capture_targets({});
    EXPECT_EQ(h->current_state_id(), MachineUnit::kStateMove);
    EXPECT_EQ(h->getMover().getRoute().back(), eng::Vec2(0, 0));
}
