// The health bar every unit carries.
#include <gtest/gtest.h>

#include "markup/values.h"
#include "tests/units/units_fixture.h"
#include "units/indicator_node.h"

// Checks the two-sprite bar on its own, then as a child of a unit loaded from a definition. Look
// and progress are read straight off the foreground and background sprites, while the last test
// goes through the unit's child list to see that the unit and its definition share one node.
TEST(IndicatorNodeTest, AGreenBarOverARedOneNamedHealthIndicator) {
    auto bar = IndicatorNode::create();
    ASSERT_TRUE(bar);
    EXPECT_EQ(bar->getName(), "health_indicator");
    EXPECT_EQ(color3BToStr(bar->foreground()->getColor()), "00C000");
    EXPECT_EQ(color3BToStr(bar->background()->getColor()), "DC0000");
    EXPECT_EQ(bar->foreground()->getLocalZOrder(), 1);
    EXPECT_EQ(bar->background()->getLocalZOrder(), -1);
    for (eng::Sprite* part : {bar->foreground(), bar->background()}) {
        EXPECT_EQ(part->getAnchorPoint(), eng::Vec2(0, 0));
        EXPECT_FLOAT_EQ(part->getScaleX(), IndicatorNode::IndicatorWidth);
        EXPECT_FLOAT_EQ(part->getScaleY(), 4);
    }
}

TEST(IndicatorNodeTest, TheProgressScalesTheForegroundWithinTheBackground) {
    struct Case {
        float progress;
        float scale;
    };
    auto bar = IndicatorNode::create();
    // Progress is clamped to 0..1, then multiplied by the full width of 30: 0.5 gives 15, 1.3
    // counts as 1 and gives 30, -1 counts as 0. One bar serves all the cases, so each call must
    // replace the last scale, not build on it.
    for (const Case& c : {Case{0.5f, 15}, Case{1.3f, 30}, Case{-1, 0}, Case{0, 0}, Case{1, 30}}) {
        SCOPED_TRACE(c.progress);
        bar->setProgress(c.progress);
        EXPECT_FLOAT_EQ(bar->foreground()->getScaleX(), c.scale);
        EXPECT_FLOAT_EQ(bar->background()->getScaleX(), 30);
    }
}

// The bar exists before the definition loads; the definition places it by its name.
TEST_F(UnitsTest, TheDefinitionPlacesTheHealthBarThroughAChildNamedHealthIndicator) {
    auto unit = unitFrom(R"(<unit health="100"><children>
        <node name="health_indicator" pos="-15x42"/></children></unit>)");
    ASSERT_TRUE(unit && unit->getIndicator());
    EXPECT_EQ(unit->getIndicator()->getPosition(), eng::Vec2(-15, 42));
    EXPECT_EQ(unit->getChildByName("health_indicator"), unit->getIndicator());
    int bars = 0;
    for (const auto& child : unit->getChildren()) bars += child->getName() == "health_indicator";
    // A definition that made a node of its own instead of placing the existing bar would raise the
    // count to 2.
    EXPECT_EQ(bars, 1);
}
