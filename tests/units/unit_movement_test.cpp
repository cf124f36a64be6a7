// The unit's side of walking: routes from where it stands, facing events and drawing order.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/units/units_fixture.h"

namespace {

class UnitMovementTest : public UnitsTest {
protected:
    // Splices the attributes into one fixed definition whose angles are 0, 90, 180 and 270. Only
    // on_rotate0 and on_rotate90 have a note event, so other facings leave no note. Each call
    // rewrites the same "mover" file, which works because unitFrom clears the file cache first.
    IntrusivePtr<Unit> mover(const std::string& attributes) {
        return unitFrom("<unit " + attributes + R"(>
            <machine_unit><transitions><sleep move="move"/><move stop="stop"/></transitions></machine_unit>
            <mover><params><allowangles value="0,90,180,270"/><thresold value="45"/></params></mover>
            <events>
                <list name="on_rotate0"><note id="rotate0"/></list>
                <list name="on_rotate90"><note id="rotate90"/></list>
            </events></unit>)",
                        "mover");
    }
};

}  // namespace

// The route goes on from the unit's position toward the point after the nearest one.
TEST_F(UnitMovementTest, MoveByRouteContinuesFromWhereTheUnitStands) {
    const std::vector<eng::Vec2> points = {{0, 0}, {100, 0}, {200, 0}};
    struct Case {
        eng::Vec2 at;
        std::vector<eng::Vec2> route;
    };
    // From {90, 10} the nearest point is {100, 0}, so only {200, 0} follows the unit's own
    // position. From {190, 0} the nearest is the last point and nothing follows. The far-off
    // position is expected to get the points after the first one.
    const Case cases[] = {
        {{90, 10}, {{90, 10}, {200, 0}}},
        {{-5, 0}, {{-5, 0}, {100, 0}, {200, 0}}},
        {{190, 0}, {{190, 0}}},
        {{1000000, 0}, {{1000000, 0}, {100, 0}, {200, 0}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.at.x << "," << c.at.y);
        auto unit = mover(R"(velocity="10")");
        unit->setPosition(c.at);
        // Node position and mover location are set alike, so the expected first point holds
        // whichever of the two the route starts from.
        unit->getMover().setLocation(c.at);
        unit->moveByRoute(points);
        EXPECT_EQ(unit->getMover().getRoute(), c.route);
    }
}

TEST_F(UnitMovementTest, ReachingTheEndStopsTheUnitAndMarksItThrough) {
    auto unit = mover(R"(velocity="100")");
    unit->getMover().setRoute({{0, 0}, {10, 0}});
    unit->move();
    // Checked before the frames run, so the later "stop" is known to come from walking.
    ASSERT_EQ(unit->current_state()->get_string_name(), "move");
    run(unit.get(), 0.5f, 2);
    EXPECT_TRUE(unit->getMoveFinished());
    EXPECT_EQ(unit->current_state()->get_string_name(), "stop");
}

TEST_F(UnitMovementTest, ACreepStandingStillNeverAnnouncesANewFacingATowerDoes) {
    struct Case {
        const char* attributes;
        std::vector<std::string> events;
    };
    for (const Case& c : {Case{R"(unittype="creep" velocity="0")", {}},
                          Case{R"(unittype="creep" velocity="10")", {"rotate90"}},
                          Case{R"(unittype="tower")", {"rotate90"}}}) {
        SCOPED_TRACE(c.attributes);
        // The notes are static and outlive a unit, so each case starts from an empty list.
        ListNoteEvent::notes.clear();
        auto unit = mover(c.attributes);
        auto target = mover(R"(unittype="creep")");
        target->setPosition(0, -100);
        unit->capture_targets({target});
        unit->update(0.1f);
        EXPECT_EQ(notes(), c.events);
        // Lets go of the target before both pointers leave scope, since the two units hold each
        // other.
        unit->capture_targets({});
    }
}

TEST_F(UnitMovementTest, LowerUnitsDrawInFrontAndFlyingOnesAboveEverything) {
    struct Case {
        const char* attributes;
        float y;
        int z;
    };
    // The order is the negated y cut toward zero, so 120.5 gives -120, plus additionalzorder: -40
    // + 5 = -35.
    for (const Case& c : {Case{R"(unitlayer="earth")", 120.5f, -120}, Case{R"(unitlayer="sky")", 120, 9000},
                          Case{R"(unitlayer="earth" additionalzorder="5")", 40, -35}}) {
        SCOPED_TRACE(c.attributes);
        auto unit = mover(c.attributes);
        unit->getMover().setLocation({10, c.y});
        EXPECT_EQ(unit->getLocalZOrder(), c.z);
        EXPECT_EQ(unit->getPosition(), eng::Vec2(10, c.y));
    }
}
