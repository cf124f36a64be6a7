// Heroes on the board: placed around the base point nearest to an earth lane, and sent off
// by a tap.
#include <gtest/gtest.h>

#include "tests/board/board_fixture.h"
#include "units/hero.h"
#include "units/unit_registration.h"

namespace {
// One definition serves both heroes: the placeholder in name stands where the expected names hero1
// and hero2 come out, so the tests can tell apart two units built from identical text. The machine
// starts asleep and has a sleep-to-move transition, which the tap test needs to see the hero leave
// its start state.
const char* kHeroFile = R"(<unit type="hero" name="##unit_name##" unittype="hero" health="100" velocity="50">
    <machine_unit start_state="sleep">
        <transitions><sleep move="move"/><move stop="stop"/><stop move="move"/><stop live="sleep"/></transitions>
    </machine_unit>
</unit>)";

class HeroesTest : public BoardTest {
protected:
    void SetUp() override {
        BoardTest::SetUp();
        registerUnitTypes();
        // Heroes are switched on and the minimum level is lowered to 0 before a level loads,
        // because loading is what creates them; the tests load level 1, which passes that minimum.
        Config::shared().set("useHero", "yes");
        Config::shared().set("minLevelHero", "0");
        UserData::shared().setHeroSelectionLimits({0, 3});
        write("ini/units/hero/hero1.xml", kHeroFile);
        write("ini/units/hero/hero2.xml", kHeroFile);
    }
    // Level 1 on one earth lane along y = 0 from x = 0 to 1000, with these decorations.
    GameBoard& level(const std::string& decorations) {
        // The decorations go in ahead of an oncreateheroes event list that leaves the note
        // "heroes". A test can therefore tell from the notes whether the board ran that list, and
        // how often.
        writeWaves("<decorations>" + decorations +
                       "</decorations><events><e name='oncreateheroes'><note id='heroes'/></e></events>",
                   R"(<r name="0"><main><p x="0" y="0"/><p x="1000" y="0"/></main></r>)");
        return load(1);
    }
    // rfind with position 0 can match only at the start of a note, so this keeps the notes that
    // begin with the prefix, in the order they were made.
    std::vector<std::string> layerNotes(const std::string& prefix) const {
        std::vector<std::string> out;
        for (const auto& note : layer->notes())
            if (note.rfind(prefix, 0) == 0) out.push_back(note);
        return out;
    }
};
}  // namespace

TEST_F(HeroesTest, SelectedHeroesStandAroundTheBasePointNearestToAnEarthLane) {
    // The stored selection holds zero-based indexes in standing order: 1 is hero2.xml and 0 is
    // hero1.xml, so hero2 comes first in the list.
    UserData::shared().write_string("hero_current", "1,0");
    // The first lies beyond the lane's end: off every lane, however close, it is skipped.
    GameBoard& b = level(
        "<base_point x='-30' y='0'/><base_point x='300' y='100'/>"
        "<base_point x='500' y='40'/><base_point x='700' y='40'/>");
    const auto& heroes = b.getHeroes();
    ASSERT_EQ(heroes.size(), 2u);
    EXPECT_EQ(heroes[0]->getName(), "hero2");
    EXPECT_EQ(heroes[1]->getName(), "hero1");
    // The point at (500, 40) is chosen: it lies 40 from the lane, against 100 for the one at x =
    // 300, and comes before the equally distant one at x = 700. Two heroes share it by standing 20
    // to either side, 500 + 20 and 500 - 20.
    EXPECT_NEAR(heroes[0]->getPosition().x, 520, 1e-3);
    EXPECT_NEAR(heroes[1]->getPosition().x, 480, 1e-3);
    EXPECT_NEAR(heroes[1]->getPosition().y, 40, 1e-3);
    EXPECT_EQ(layerNotes("onCreateUnit hero"),
              (std::vector<std::string>{"onCreateUnit hero2", "onCreateUnit hero1"}));
    // The event list runs once for the whole group, not once per hero.
    EXPECT_EQ(std::count(notes().begin(), notes().end(), "heroes"), 1);
    const auto& defenders = b.getParty(GameBoard::kPartyDefenders);
    EXPECT_EQ(std::count(defenders.begin(), defenders.end(), heroes[0]), 1);
}

TEST_F(HeroesTest, OneHeroStandsOnTheBasePointAMissingDefinitionIsLeftOutAndAResetLetsThemGo) {
    UserData::shared().write_string("hero_current", "0");
    GameBoard& b = level("<base_point x='500' y='40'/>");
    ASSERT_EQ(b.getHeroes().size(), 1u);
    EXPECT_EQ(b.getHeroes()[0]->getPosition(), eng::Vec2(500, 40));

    // Index 6 maps to hero7.xml, which the set-up never writes. The call must return nothing, log
    // the file once and leave the existing hero list as it was.
    EXPECT_FALSE(b.createHero(6, eng::Vec2(500, 40), 0, {}));
    EXPECT_EQ(logged("ini/units/hero/hero7.xml gives no hero"), 1);
    EXPECT_EQ(b.getHeroes().size(), 1u);
    // A board reset lets its heroes go with its other units.
    b.clear();
    EXPECT_TRUE(b.getHeroes().empty());
}

TEST_F(HeroesTest, NoBasePointNoHeroes) {
    UserData::shared().write_string("hero_current", "0");
    GameBoard& b = level("<tree x='500' y='40'/>");
    EXPECT_TRUE(b.getHeroes().empty());
    // With nowhere to stand, the creation event must stay silent too, not just the hero list.
    EXPECT_TRUE(std::find(notes().begin(), notes().end(), "heroes") == notes().end());
}

TEST_F(HeroesTest, ATapSendsTheHeroAlongTheLane) {
    UserData::shared().write_string("hero_current", "0");
    GameBoard& b = level("<base_point x='500' y='40'/>");
    ASSERT_EQ(b.getHeroes().size(), 1u);
    auto* hero = static_cast<Hero*>(b.getHeroes()[0].get());
    // The target is 10 off the lane, close enough to be accepted. The hero starts moving at once,
    // takes the tapped point itself as its new base, and its route ends exactly there instead of
    // on the lane's axis.
    b.moveHero(hero, eng::Vec2(800, 10));
    EXPECT_EQ(hero->current_state_id(), MachineUnit::kStateMove);
    EXPECT_EQ(hero->getBasePosition(), eng::Vec2(800, 10));
    EXPECT_EQ(hero->getMover().getRoute().back(), eng::Vec2(800, 10));
    // Open ground: it stays where it was sent before.
    b.moveHero(hero, eng::Vec2(800, 400));
    EXPECT_EQ(hero->getBasePosition(), eng::Vec2(800, 10));
}
