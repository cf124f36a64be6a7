// The unit kinds with one behaviour each: the player's base, unstoppable units, the air
// strike, paratroopers letting their creeps go, and the hero's active skill.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/units/units_fixture.h"
#include "units/airbomb.h"
#include "units/unit_active_skill.h"
#include "units/unit_desant.h"
#include "units/unit_homebase.h"
#include "units/unit_unstoppable.h"

namespace {

// Units made by build run on this machine. Each transition has its own element, so a state with
// several events appears several times, and die is accepted in every state but death itself. Death
// lasts 0.5 s, which a test must run past to see what follows it.
constexpr const char* kMachine = R"(<machine_unit start_state="sleep"><transitions>
    <sleep move="move"/><sleep stop="stop"/><move stop="stop"/><stop move="move"/>
    <move die="death"/><stop die="death"/><sleep die="death"/><death stop="stop"/></transitions>
    <params><state_death duration="0.5"/></params></machine_unit>)";

class SpecialUnitsTest : public UnitsTest {
protected:
    // T appears only in the return type, so callers have to name it. The unit is written to a file
    // and read back, with children placed after the machine inside the same unit element; a second
    // build under the same name overwrites the first definition.
    template <class T>
    IntrusivePtr<T> build(const std::string& attributes, const std::string& children = "",
                          const std::string& name = "special") {
        write("ini/units/" + name + ".xml", "<unit " + attributes + ">" + kMachine + children + "</unit>");
        // The tables below rebuild the same path with other attributes; a document kept from an
        // earlier build would give a case the previous case's definition.
        xmlLoader::clearFileCache();
        return createUnit<T>(&board, "ini/units", name + ".xml");
    }
};

}  // namespace

// The lives follow the base's health in proportion, rounded up and never below 0; the
// death's placeholder health never reaches them; a base without health and one under
// automatic play leave them alone.
TEST_F(SpecialUnitsTest, TheBaseShowsItsHealthAsTheLives) {
    struct Case {
        const char* why;
        const char* health;
        bool autoPlay;
        std::vector<float> healths;  // set in turn; NAN kills the base
        std::vector<std::string> lives;
    };
    // The base starts with 20 lives, so 88 of 100 health gives 17.6, shown as 18, while 99 gives
    // 19.8, which is still 20 and sends no call. Health of -50 stops at 0. Under automatic play
    // the 50 is silent and only the death sends lives 0. A kill after 88 is expected to send lives
    // 0 twice.
    const Case cases[] = {
        {"12 damage", "100", false, {88}, {"lives 18"}},
        {"1 damage", "100", false, {99}, {}},
        {"overkill", "100", false, {-50}, {"lives 0"}},
        {"killed", "100", false, {88, NAN}, {"lives 18", "lives 0", "lives 0"}},
        {"automatic play", "100", true, {50, NAN}, {"lives 0"}},
        {"no health", "0", false, {-5}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        // Cleared before the base is built, because building it already records the single wait
        // counted below.
        board.calls.clear();
        board.autoPlay = c.autoPlay;
        auto base = build<UnitHomebase>(std::string("health=\"") + c.health + "\"");
        EXPECT_EQ(board.count("wait"), 1);
        EXPECT_EQ(base->getLivesShown(), 20);
        for (float health : c.healths) {
            // NAN compares unequal even to itself, so the marker for a kill has to be found with
            // isnan.
            if (std::isnan(health))
                base->die();
            else
                base->setCurrentHealth(health);
        }
        std::vector<std::string> lives;
        for (const auto& call : board.calls)
            if (call.rfind("lives", 0) == 0) lives.push_back(call);
        EXPECT_EQ(lives, c.lives);
    }
}

// Its death over, the base stays and lets the game end.
TEST_F(SpecialUnitsTest, TheBaseStaysAfterItsDeathAndStopsTheWaiting) {
    auto base = build<UnitHomebase>(R"(health="100")");
    base->die();
    EXPECT_TRUE(base->isDead());
    // Three frames of 0.25 s make 0.75 s, enough to get through the 0.5 s death state, so the
    // checks see what follows the death.
    run(base.get(), 0.25f, 3);
    EXPECT_EQ(board.count("nowait"), 1);
    EXPECT_EQ(board.count("death"), 0);
}

// Stopped, an unstoppable unit walks on at its own speed; a plain one stands.
TEST_F(SpecialUnitsTest, AnUnstoppableUnitWalksOnWhenStopped) {
    struct Case {
        bool unstoppable;
        float x;
    };
    // At velocity 100, two frames of 0.5 s cover 100 points. Both units are therefore at 100 when
    // stopped, and the second run takes only the unstoppable one on to 200, far short of the
    // route's end at 1000.
    for (const Case& c : {Case{true, 200}, Case{false, 100}}) {
        SCOPED_TRACE(c.unstoppable);
        IntrusivePtr<Unit> unit = c.unstoppable
                                      ? IntrusivePtr<Unit>(build<UnitUnstoppable>(R"(velocity="100")"))
                                      : build<Unit>(R"(velocity="100")");
        unit->moveByRoute({eng::Vec2(0, 0), eng::Vec2(1000, 0)});
        unit->move();
        run(unit.get(), 0.5f, 2);
        EXPECT_FLOAT_EQ(unit->getPosition().x, 100);
        unit->stop();
        run(unit.get(), 0.5f, 2);
        EXPECT_FLOAT_EQ(unit->getPosition().x, c.x);
    }
}

// Three explosions, each at its own time within 50 of the point on each axis, where the
// definition was told to place them; three shakes; gone after "3_place". A bomb without
// its action is skipped and the strike still leaves.
TEST_F(SpecialUnitsTest, AnAirStrikeDropsItsBombsAndLeaves) {
    struct Case {
        const char* why;
        const char* secondBomb;
        int bombs;
        const char* place;
    };
    // Without the second bomb the third still falls at its own time. Without 3_place there is no
    // later action to wait for, so the strike leaves with its last bomb.
    const Case cases[] = {
        {"complete", R"(<a name="2_bomb_move" value="DelayTime[1]"/>)", 3,
         R"(<a name="3_place" value="DelayTime[2]"/>)"},
        {"no second bomb", "", 2, R"(<a name="3_place" value="DelayTime[2]"/>)"},
        {"no place", R"(<a name="2_bomb_move" value="DelayTime[1]"/>)", 3, ""},
    };
    const eng::Vec2 point(400, 300);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        board.calls.clear();
        board.sectorAt.clear();
        ListNoteEvent::notes.clear();
        // In frames of 0.25 s the bombs at 0.5, 1 and 1.5 s fall on frames 2, 4 and 6, and the
        // place action at 2 s ends on frame 8. The note of the run event names the position
        // variables of the first bomb, so it shows whether they were filled in.
        write("ini/units/strike.xml", std::string(R"(<unit unittype="airbomb" radius="40"><actions>
            <a name="1_bomb_move" value="DelayTime[0.5]"/>)") +
                                          c.secondBomb + R"(<a name="3_bomb_move" value="DelayTime[1.5]"/>)" +
                                          c.place + R"(</actions><events><list name="run">
            <note id="##airplane_bomb_posx1##,##airplane_bomb_posy1##"/></list></events></unit>)");
        xmlLoader::clearFileCache();
        auto parent = eng::make<eng::Layer>();
        auto scene = runScene(parent.get());
        auto strike = Airbomb::create(&board, "ini/units", "strike.xml", point);
        ASSERT_TRUE(strike);
        parent->addChild(strike.get());
        strike->setPosition(point);
        std::vector<int> explodedAt;
        for (int frame = 1; frame <= 10; ++frame) {
            std::size_t before = board.sectorAt.size();
            step(0.25f);
            if (board.sectorAt.size() > before) explodedAt.push_back(frame);
            // Frame 6 tells the cases apart: the last bomb has just fallen, and the strike is
            // already gone only if it has no place action.
            if (frame == 6) {
                EXPECT_EQ(strike->getParent() == nullptr, std::string(c.place).empty());
            }
        }
        EXPECT_EQ(strike->getParent(), nullptr);
        ASSERT_EQ(board.sectorAt.size(), std::size_t(c.bombs));
        EXPECT_EQ(board.count("shake"), c.bombs);
        for (const eng::Vec2& spot : board.sectorAt) {
            EXPECT_LE(std::abs(spot.x - point.x), 50);
            EXPECT_LE(std::abs(spot.y - point.y), 50);
        }
        EXPECT_EQ(notes(), std::vector<std::string>{floatToStr(board.sectorAt[0].x) + "," +
                                                    floatToStr(board.sectorAt[0].y)});
        EXPECT_EQ(strike->getPosition(), point);
        EXPECT_EQ(explodedAt.front(), 2);
        EXPECT_EQ(explodedAt.back(), 6);
    }
}

// A paratrooper beside a creep holds it; leaving by death or by its time lets it walk on.
TEST_F(SpecialUnitsTest, AParatrooperLetsItsCreepGoWhenItLeaves) {
    for (bool dies : {true, false}) {
        SCOPED_TRACE(dies ? "death" : "time is up");
        auto desant = build<UnitDesant>(R"(unittype="desant" health="10" radius="100")", "", "para");
        auto creep = build<Unit>(R"(unittype="creep" health="10" radius="50" velocity="10")", "", "walker2");
        creep->moveByRoute({eng::Vec2(0, 0), eng::Vec2(1000, 0)});
        creep->move();
        creep->setPosition(eng::Vec2(30, 0));
        // The hold has two sides, the creep's target and the paratrooper's engaged creeps, so each
        // captures the other here and both lists must be empty after the release.
        creep->capture_targets({desant});
        desant->capture_targets({creep});
        ASSERT_EQ(desant->getEngagedCreeps().size(), 1u);
        EXPECT_EQ(creep->current_state()->get_string_name(), "stop");
        EXPECT_EQ(desant->targets().size(), 1u);
        // The second case calls releaseCreeps directly instead of running out a clock, so it
        // checks the release and not its timing.
        if (dies)
            desant->die();
        else
            desant->releaseCreeps();
        EXPECT_TRUE(desant->getEngagedCreeps().empty());
        EXPECT_TRUE(creep->targets().empty());
        EXPECT_EQ(creep->current_state()->get_string_name(), "move");
    }
}

// The active skill is accepted near a route, or anywhere when melee; a melee skill places
// its units on the side its unit faces.
TEST_F(SpecialUnitsTest, AnActiveSkillPlacesItsUnitsWhereItIsStarted) {
    struct Case {
        const char* attributes;
        bool onRoute;
        unsigned angle;
        bool accepted;
        std::string placed;
    };
    // Each skill is started at 500,500. Without melee that is where the unit goes, and off the
    // route the start is refused. With melee the hero's own 100,100 counts instead: an offset of
    // 40 gives x 60 when facing 180 and x 140 when facing 90.
    const Case cases[] = {
        {R"(skillname="para" name="para1")", true, 0, true, "skillunit para1 at 500.00,500.00 for 0.00 x1"},
        {R"(skillname="para" name="para1")", false, 0, false, ""},
        {R"(skillname="para" name="para1" melee="yes" offset="40x0")", false, 180, true,
         "skillunit para1 at 60.00,100.00 for 0.00 x1"},
        {R"(skillname="para" name="para1" melee="yes" offset="40x0")", true, 90, true,
         "skillunit para1 at 140.00,100.00 for 0.00 x1"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.attributes);
        board.calls.clear();
        board.onRoute = c.onRoute;
        auto hero = build<Unit>(R"(unittype="hero" health="10")");
        hero->setPosition(eng::Vec2(100, 100));
        hero->getMover().setCurrentAngle(c.angle);
        pugi::xml_document doc;
        doc.load_string((std::string("<createunits stopduration=\"0.5\" ") + c.attributes +
                         "><eventlist><note id=\"cast\"/></eventlist></createunits>")
                            .c_str());
        auto skill = UnitActiveSkill::create(doc.first_child(), hero.get());
        ASSERT_TRUE(skill);
        EXPECT_EQ(skill->startExecution(eng::Vec2(500, 500)), c.accepted);
        // These 1.5 s outlast the stopduration of 0.5 s, so an accepted skill has finished. A
        // refused one gets the same updates and must still place nothing.
        for (int frame = 0; frame < 3; ++frame) skill->update(0.5f, hero.get());
        EXPECT_FALSE(skill->execution());
        std::vector<std::string> placed;
        for (const auto& call : board.calls)
            if (call.rfind("skillunit", 0) == 0) placed.push_back(call);
        EXPECT_EQ(placed, c.placed.empty() ? std::vector<std::string>{} : std::vector<std::string>{c.placed});
    }
}
