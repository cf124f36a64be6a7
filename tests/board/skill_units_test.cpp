// Skill units on the battle board: where they are placed, how many, for how long, and the
// unit types the game books at launch.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/board/board_fixture.h"
#include "units/airbomb.h"
#include "units/unit_active_skill.h"
#include "units/unit_desant.h"
#include "units/unit_homebase.h"
#include "units/unit_registration.h"
#include "units/unit_unstoppable.h"

namespace {

class SkillUnitsTest : public BoardTest {
protected:
    void SetUp() override {
        BoardTest::SetUp();
        write("ini/skills.xml", R"(<skills><params distance_to_road="50">
            <para><level count="3" lifetime="10"/><level count="2" lifetime="5"/></para>
            <strike><level count="4"/></strike>
            </params></skills>)");
        write("ini/units/para.xml", R"(<unit unittype="desant" radius="80" health="10"/>)");
        write("ini/units/plain.xml", R"(<unit unittype="skill" radius="80" health="10"/>)");
        write("ini/units/runner.xml", R"(<unit unittype="unstoppable" radius="80" health="10"/>)");
        write("ini/units/strike.xml", R"(<unit unittype="airbomb" radius="40"><actions>
            <a name="1_bomb_move" value="DelayTime[1]"/><a name="2_bomb_move" value="DelayTime[1]"/>
            <a name="3_bomb_move" value="DelayTime[1]"/><a name="3_place" value="DelayTime[1]"/></actions></unit>)");
        writeWaves("");
        load(1);
    }
    const GameBoard::UnitList& defenders() { return board->getParty(GameBoard::kPartyDefenders); }
};

}  // namespace

// Several units stand on a circle of a quarter of the catalog radius around the point, one
// stands on it; the table's first level overrides the interface's count and lifetime, and
// only paratroopers are kept for a time. Away from the routes nothing is placed.
TEST_F(SkillUnitsTest, SkillUnitsArePlacedAroundThePointByCount) {
    struct Case {
        const char* name;
        eng::Vec2 point;
        int count;
        std::size_t placed;
        float distance;
        std::size_t timed;
    };
    const Case cases[] = {
        {"para", {500, 0}, 1, 3, 20, 3},    // the table says 3 for 10 s
        {"plain", {500, 0}, 3, 3, 20, 0},   // no table entry: as asked
        {"plain", {500, 0}, 1, 1, 0, 0},    // one on the point
        {"runner", {500, 0}, 1, 1, 0, 0},   // an unstoppable
        {"plain", {500, 300}, 1, 0, 0, 0},  // off every route
        {"", {500, 0}, 1, 0, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.name) + " x" + std::to_string(c.count));
        load(1);
        IntrusivePtr<Unit> last = board->createActiveSkillUnit(c.name, c.point, 0, c.count);
        ASSERT_EQ(defenders().size(), c.placed);
        EXPECT_EQ(last != nullptr, c.placed > 0);
        for (const auto& unit : defenders())
            EXPECT_NEAR(unit->getPosition().distance(c.point), c.distance, 0.01f);
        ASSERT_EQ(board->getActiveSkillUnits().size(), c.timed);
        for (const auto& [unit, lifetime] : board->getActiveSkillUnits()) {
            EXPECT_FLOAT_EQ(lifetime, 10);
            EXPECT_EQ(dynamic_cast<UnitDesant*>(unit.get())->getBasePosition(), unit->getPosition());
        }
    }
    load(1);
    board->createActiveSkillUnit("runner", eng::Vec2(500, 0), 0, 1);
    EXPECT_TRUE(dynamic_cast<UnitUnstoppable*>(defenders().front().get()));
}

// One air strike whatever the count, on the map but in no party.
TEST_F(SkillUnitsTest, AnAirStrikeIsPlacedOnce) {
    IntrusivePtr<Unit> strike = board->createActiveSkillUnit("strike", eng::Vec2(500, 0), 0, 3);
    ASSERT_TRUE(dynamic_cast<Airbomb*>(strike.get()));
    EXPECT_TRUE(defenders().empty());
    EXPECT_EQ(strike->getName(), "strike");
    EXPECT_EQ(strike->getLocalZOrder(), 9999);
    EXPECT_NE(strike->getParent(), nullptr);
}

// A skill's slot level picks its row of the table; a level past the rows places one unit
// for no time; a skill the table does not know places one.
TEST_F(SkillUnitsTest, AnActiveSkillPlacesTheCountOfItsSlotLevel) {
    struct Case {
        const char* level;
        std::size_t placed;
        std::size_t timed;
    };
    for (const Case& c : {Case{"0", 3, 3}, Case{"1", 2, 2}, Case{"7", 1, 1}, Case{"-1", 1, 1}}) {
        SCOPED_TRACE(c.level);
        load(1);
        IntrusivePtr<Unit> hero = Unit::create(board.get(), "ini/units", "plain.xml");
        hero->setPosition(eng::Vec2(400, 0));
        pugi::xml_document doc;
        doc.load_string(
            (std::string(R"(<createunits skillname="para" name="para" stopunit="no" unitskilllevel=")") +
             c.level + "\"/>")
                .c_str());
        auto skill = UnitActiveSkill::create(doc.first_child(), hero.get());
        ASSERT_TRUE(skill->startExecution(eng::Vec2(500, 0)));
        skill->update(0.1f, hero.get());
        EXPECT_EQ(defenders().size(), c.placed);
        EXPECT_EQ(board->getActiveSkillUnits().size(), c.timed);
    }
    load(1);
    IntrusivePtr<Unit> hero = Unit::create(board.get(), "ini/units", "plain.xml");
    EXPECT_FALSE(UnitActiveSkill::create(pugi::xml_node(), hero.get())->startExecution(eng::Vec2(500, 300)));
}

// A paratrooper whose time is up leaves its party and lets the creep it held walk on.
TEST_F(SkillUnitsTest, AParatrooperWhoseTimeIsUpReleasesItsCreep) {
    write("ini/skills.xml",
          R"(<skills><params distance_to_road="50"><para><level count="1" lifetime="2"/></para>
        </params></skills>)");
    load(1);
    IntrusivePtr<Unit> placed = board->createActiveSkillUnit("para", eng::Vec2(500, 0), 0, 1);
    auto* desant = dynamic_cast<UnitDesant*>(placed.get());
    ASSERT_TRUE(desant);
    IntrusivePtr<Unit> creep = Unit::create(board.get(), "ini/units", "creep.xml");
    creep->moveByRoute({eng::Vec2(0, 0), eng::Vec2(10000, 0)});
    creep->move();
    creep->setPosition(eng::Vec2(530, 0));
    desant->capture_targets({creep});
    ASSERT_EQ(desant->getEngagedCreeps().size(), 1u);
    board->updateSkills(1.5f);
    EXPECT_EQ(defenders().size(), 1u);
    board->updateSkills(0.5f);
    EXPECT_TRUE(defenders().empty());
    EXPECT_TRUE(board->getActiveSkillUnits().empty());
    EXPECT_TRUE(desant->getEngagedCreeps().empty());
    EXPECT_EQ(creep->current_state_id(), MachineUnit::kStateMove);
}

// The game books its unit types: a file naming "homebase" builds the base, with its
// health bar, on the board it is placed on.
TEST_F(SkillUnitsTest, TheBookedUnitTypesBuildTheirClasses) {
    registerUnitTypes();
    struct Case {
        const char* type;
        bool (*is)(eng::Node*);
    };
    const Case cases[] = {
        {"unit", [](eng::Node* n) { return dynamic_cast<Unit*>(n) != nullptr; }},
        {"homebase", [](eng::Node* n) { return dynamic_cast<UnitHomebase*>(n) != nullptr; }},
        {"desant", [](eng::Node* n) { return dynamic_cast<UnitDesant*>(n) != nullptr; }},
        {"unstoppable", [](eng::Node* n) { return dynamic_cast<UnitUnstoppable*>(n) != nullptr; }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.type);
        auto node = loadText(std::string("<u type=\"") + c.type + "\" health=\"50\"/>");
        ASSERT_TRUE(node && c.is(node.get()));
        auto* unit = dynamic_cast<Unit*>(node.get());
        EXPECT_TRUE(unit->getIndicator());
        EXPECT_FLOAT_EQ(unit->getHealth(), 50);
    }
    auto base = loadText<UnitHomebase>(R"(<u type="homebase" health="100"/>)");
    board->setStartHealth(20);
    base->setGameBoard(board.get());
    EXPECT_TRUE(board->getWaitAfterLose());
    base->setCurrentHealth(50);
    EXPECT_EQ(board->getHealth(), 10);
}
