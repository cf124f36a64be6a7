#pragma once
// A widget ("chosenbonuses") of the launch window: one slot per bonus slot shows a bonus
// kind chosen for the next battle ("bonusN/bonus" with its icon and "bonusN/change") or an
// empty slot ("bonusN/add"); "changebonus" opens the storage window.
#include "engine/node.h"
#include "markup/intrusive_ptr.h"
#include "markup/node_ext.h"

class ChosenBonusesNode : public eng::Node, public NodeExt {
public:
    static constexpr const char* kFactoryName = "chosenbonuses";
    static constexpr const char* kIconsFolder = "images/map/choose/icon_bonuses/";

    static IntrusivePtr<ChosenBonusesNode> create() { return createAndInit<ChosenBonusesNode>(); }
    bool init() override { return NodeExt::init(); }
    void onEnter() override;
    MenuCallback get_callback_by_description(const std::string& description) override;
    void onChangeBonuses();
    void storage();
};
