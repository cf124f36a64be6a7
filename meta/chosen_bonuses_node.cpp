/*
 * Shows the bonuses chosen for the next battle whenever the node enters the scene. The chosen
 * kinds are laid over the configured slots in turn, and each slot's children are shown or hidden
 * by path. The "changebonus" callback opens the storage window.
 */
#include "meta/chosen_bonuses_node.h"

#include "board/bonus_items_storage.h"
#include "markup/config.h"
#include "markup/ml_menu_item.h"
#include "markup/node_path.h"
#include "markup/values.h"
#include "markup/xml_loader.h"
#include "meta/daily_reward_nodes.h"
#include "meta/map_windows.h"

void ChosenBonusesNode::onEnter() {
    eng::Node::onEnter();
    onChangeBonuses();
}

MenuCallback ChosenBonusesNode::get_callback_by_description(const std::string& description) {
    if (description == "changebonus") return [this](eng::Ref*) { storage(); };
    return NodeExt::get_callback_by_description(description);
}

void ChosenBonusesNode::onChangeBonuses() {
    // A set is ordered, so kinds fill the slots from the lowest up: 5 and 2 chosen put 2 in slot
    // 1. Kinds beyond the slot count are not shown.
    std::set<int> chosen = BonusItemsStorage::shared().getSelectedItems();
    std::vector<int> kinds(chosen.begin(), chosen.end());
    std::string folder = params.get("pathtoiconsfolder");
    if (folder.empty()) folder = kIconsFolder;
    int slots = Config::shared().get<int>("bonusItemsSlotsCount");
    for (int s = 0; s < slots; ++s) {
        std::string slot = "bonus" + intToStr(s + 1);
        bool filled = s < int(kinds.size());
        daily_nodes::show(this, slot + "/bonus", filled);
        daily_nodes::show(this, slot + "/change", filled);
        daily_nodes::show(this, slot + "/add", !filled);
        // An empty slot has no kind to read, so kinds[s] would be out of range.
        if (!filled) continue;
        if (auto* item = getNodeByPath<mlMenuItem>(this, slot + "/bonus"))
            xmlLoader::setProperty(item, xmlLoader::kImageNormal,
                                   folder + "bonus" + intToStr(kinds[s]) + ".png");
    }
}

void ChosenBonusesNode::storage() {
    if (auto window = MapWindows::build(MapWindows::kStorage)) daily_nodes::pushModal(window.get());
}
