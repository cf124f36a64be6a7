// Creeps tint themselves while an element lasts.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/units/units_fixture.h"
#include "units/unit_with_fade_effects.h"

namespace {

// Checks the tint a creep gives itself while it burns, and the colours it reads from its XML. Each
// creep is written to a file and created from there, hit once by a torch, and updated in frames of
// 0.25 s before its colour is read. Tests rewrite the same creep.xml, so the file cache is cleared
// after each write and before the next create.
class FadeEffectsTest : public UnitsTest {
protected:
    IntrusivePtr<UnitWithFadeEffects> creep(const std::string& attributes) {
        write("ini/units/creep.xml", "<unit health=\"100\" color_fire=\"\" " + attributes + "/>");
        xmlLoader::clearFileCache();
        return UnitWithFadeEffects::create(&board, "ini/units", "creep.xml");
    }
    // Carries no plain damage, and its whole dose is 10 of the creep's 100 health, so the creep
    // outlives the fire.
    IntrusivePtr<Unit> torch() {
        return unitFrom(R"(<unit><effects><positive fireRate="1" fireTime="10"/></effects></unit>)", "torch");
    }
    static std::string colour(const eng::Node& node) { return color3BToStr(node.getColor()); }
};

}  // namespace

// In frames of 0.25 s a burning creep is white at the start of each second and fully red
// half a second later. Its pulse may stand past 1 for a frame; the tint then stays white
// instead of wrapping its channels round.
TEST_F(FadeEffectsTest, ABurningCreepPulsesBetweenWhiteAndItsFireColour) {
    auto unit = creep("");
    auto attacker = torch();
    unit->applyDamage(attacker.get());
    std::vector<std::string> colours;
    for (int frame = 0; frame < 8; ++frame) {
        unit->update(0.25f);
        colours.push_back(colour(*unit));
    }
    // A half-way tint reads 7F, as 127.5 is cut to 127. The fifth frame is the one where the pulse
    // stands past 1, hence white twice in a row.
    EXPECT_EQ(colours, (std::vector<std::string>{"FF7F7F", "FF0000", "FF7F7F", "FFFFFF", "FFFFFF", "FF0000",
                                                 "FF7F7F", "FFFFFF"}));
}

TEST_F(FadeEffectsTest, AResistedOrFinishedElementLeavesTheCreepWhite) {
    struct Case {
        const char* why;
        const char* attributes;
        int frames;
    };
    for (const Case& c :
         {Case{"fire resistance 2", R"(fireResist="2")", 2}, Case{"the fire is over", "", 44}}) {
        SCOPED_TRACE(c.why);
        // Written here and not through creep(), which can only add attributes to the unit element,
        // while the resistance belongs in its positive effects.
        write("ini/units/creep.xml", std::string("<unit health=\"100\" color_fire=\"\"><effects><positive ") +
                                         c.attributes + "/></effects></unit>");
        xmlLoader::clearFileCache();
        auto unit = UnitWithFadeEffects::create(&board, "ini/units", "creep.xml");
        auto attacker = torch();
        unit->applyDamage(attacker.get());
        run(unit.get(), 0.25f, c.frames);
        EXPECT_EQ(colour(*unit), "FFFFFF");
    }
}

TEST_F(FadeEffectsTest, AnEmptyColourGivesTheDefaultAndAMissingOneBlack) {
    auto unit = creep(R"(color_ice="" color_electro="00FF00")");
    EXPECT_EQ(color3BToStr(unit->getFireColor()), "FF0000");
    EXPECT_EQ(color3BToStr(unit->getIceColor()), "00FFFF");
    EXPECT_EQ(color3BToStr(unit->getElectroColor()), "00FF00");
    auto plain = UnitWithFadeEffects::create(&board, "ini/units", "walker.xml");
    EXPECT_EQ(color3BToStr(plain->getFireColor()), "000000");
    EXPECT_TRUE(plain->isCascadeColorEnabled());
}
