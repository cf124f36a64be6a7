// The launch window's chosen bonus items: one slot per bonus slot, filled in kind order.
#include "meta/chosen_bonuses_node.h"

#include <gtest/gtest.h>

#include "board/bonus_items_storage.h"
#include "markup/config.h"
#include "markup/factory.h"
#include "tests/meta/daily_reward_fixture.h"

namespace {

class ChosenBonusesTest : public DailyTest {};

TEST_F(ChosenBonusesTest, FilledSlotsShowTheirKindsAndTheRestOfferToAdd) {
    Config::shared().set("bonusItemsSlotsCount", "3");
    write("ini/bonusitems.xml", R"(<items><a default="1"/><b default="2"/><c default="3"/><d default="4"/></items>)");
    // The kinds are chosen in the order 4, 2, so slots filled in order of selection would differ
    // from the expected order of kinds.
    BonusItemsStorage::shared().selectItem(4);
    BonusItemsStorage::shared().selectItem(2);
    Factory::shared().book<ChosenBonusesNode>(ChosenBonusesNode::kFactoryName);
    std::string slots;
    // Builds three slots, bonus1 to bonus3, each with the three parts that the widget shows or
    // hides. Their names have to match the paths checked below.
    for (int s = 1; s <= 3; ++s)
        slots += "<node type=\"node\" name=\"bonus" + std::to_string(s) +
                 "\"><children><node type=\"menuitem\" name=\"bonus\"/><node type=\"node\" name=\"change\"/>"
                 "<node type=\"node\" name=\"add\"/></children></node>";
    auto widget = loadText<ChosenBonusesNode>("<w type=\"chosenbonuses\"><children>" + slots + "</children></w>");
    ASSERT_TRUE(widget);
    main->addChild(widget.get());
    struct Case {
        const char* path;
        bool visible;
    };
    // Two kinds for three slots: the first two show the bonus and hide the offer to add, and the
    // third does the reverse.
    const Case cases[] = {{"bonus1/bonus", true},  {"bonus1/change", true}, {"bonus1/add", false},
                          {"bonus2/bonus", true},  {"bonus2/add", false},   {"bonus3/bonus", false},
                          {"bonus3/change", false}, {"bonus3/add", true}};
    for (const Case& c : cases) EXPECT_EQ(getNodeByPath(widget.get(), c.path)->isVisible(), c.visible) << c.path;
    // The chosen pictures are observed through the log, where each kind's file name is expected
    // once.
    EXPECT_EQ(logged("bonus2.png"), 1);  // the first slot's picture: the lower kind, 2
    EXPECT_EQ(logged("bonus4.png"), 1);
}

}  // namespace
