/*
 * Reads the survival levels into a list shared by the whole process and swaps the layout's
 * placeholders for level panels. Each panel gets its own copy of its level and loads its layout
 * with that level's values set as macros. Pressing play goes from the panel to the window, which
 * closes itself and compares gold with price, and then back to the panel, which launches the level
 * if the gold was enough.
 */
#include "meta/survival_layer.h"

#include <pugixml.hpp>

#include "board/score_counter.h"
#include "engine/file_service.h"
#include "engine/service.h"
#include "markup/log.h"
#include "markup/macros.h"
#include "markup/values.h"
#include "meta/map_layer.h"
#include "meta/map_windows.h"

namespace {

std::vector<SurvivalLayer::Level>& levelList() {
    static std::vector<SurvivalLayer::Level> list;
    return list;
}
const eng::ProcessStateReset resetLevels([] { levelList().clear(); });

constexpr const char* kPanelMacros[] = {"lives_count", "level_count",  "level_count_plus_one", "level_price",
                                        "level_type",  "level_locked", "level_score"};

// Accepts text only when the number reaches its end: "12" gives 12, while "12a" stops after two of
// three characters and fails. Empty, non-numeric and out-of-range text fails too. The output may
// already be written on failure, so use it only after true.
bool parseWholeInt(const std::string& text, int& out) {
    if (text.empty()) return false;
    size_t used = 0;
    try {
        out = std::stoi(text, &used);
    } catch (...) {
        return false;
    }
    return used == text.size();
}

}  // namespace

const std::vector<SurvivalLayer::Level>& SurvivalLayer::levels() {
    return levelList();
}

void SurvivalLayer::readLevels() {
    // Cleared before reading, so a failed read leaves an empty list rather than the previous
    // window's levels.
    levelList().clear();
    std::string text = eng::FileService::instance().readText(kLevelsFile);
    pugi::xml_document doc;
    if (!doc.load_string(text.c_str())) {
        log_once("The survival list \"%s\" cannot be read", kLevelsFile);
        return;
    }
    for (pugi::xml_node child : doc.document_element().child("levels").children()) {
        Level level;
        // A missing attribute counts as 0.
        level.number = child.attribute("number").as_int(0);
        level.lives = child.attribute("lives").as_int(0);
        level.price = child.attribute("price").as_int(0);
        levelList().push_back(level);
    }
}

bool SurvivalLayer::init() {
    auto& files = eng::FileService::instance();
    if (!files.exists(kLevelsFile) || !files.exists(kLayoutFile)) return false;
    if (!LayerExt::init()) return false;
    load(kLayoutFile);
    // The list must be read before the panels are built, because they look their levels up in it.
    readLevels();
    buildPanels();
    runEvent("show");
    return true;
}

void SurvivalLayer::buildPanels() {
    eng::Node* holder = getChildByName("levels");
    if (!holder) return;
    // New panels are gathered aside, since adding them to the holder now would change the child
    // list being walked.
    std::vector<IntrusivePtr<SurvivalLevelPanel>> panels;
    const auto& list = levels();
    for (auto& placeholder : holder->getChildren()) {
        int place = 0;
        // Places count from 1: "1" takes the first entry of the list, and with five levels "6" is
        // logged and skipped. The place is not the level's own number.
        if (!parseWholeInt(placeholder->getName(), place) || place < 1 || place > int(list.size())) {
            log_once("The survival window \"%s\" has a placeholder \"%s\" that names no listed level",
                     kLayoutFile, placeholder->getName());
            continue;
        }
        IntrusivePtr<SurvivalLevelPanel> panel = SurvivalLevelPanel::create(this, list[size_t(place - 1)]);
        if (!panel) continue;
        panel->setName(placeholder->getName());
        panel->setPosition(placeholder->getPosition());
        panels.push_back(panel);
    }
    // Removes every placeholder, including those that got no panel, so a rejected one leaves a
    // gap.
    holder->removeAllChildren();
    for (auto& panel : panels) holder->addChild(panel.get());
}

MenuCallback SurvivalLayer::get_callback_by_description(const std::string& description) {
    // These commands keep their base class meaning. Anything else becomes a layout event of the
    // same name, so the layout can add buttons without new code here; "show_score" opens the
    // leaderboard first and then runs its event as well.
    if (description == "close" || description == "disappearance" || description.rfind("runevent:", 0) == 0 ||
        description.rfind("openurl:", 0) == 0 || description.rfind("pushlayer:", 0) == 0)
        return LayerExt::get_callback_by_description(description);
    return [this, description](eng::Ref*) {
        if (description == "show_score") Leaderboard::openGLobal();
        runEvent(description);
    };
}

int SurvivalLayer::getPrice(int number) const {
    for (const Level& level : levels())
        if (level.number == number) return level.price;
    return -1;
}

// Only compares and takes no gold; gold equal to the price is enough. The window closes whatever
// the outcome.
bool SurvivalLayer::payForPlay(int number) {
    const int gold = ScoreCounter::shared().getMoney(1);
    const int price = getPrice(number);
    // This may release the window's last reference, so gold and price are fetched beforehand and
    // only locals are used afterwards. A caller that goes on using the window must hold it.
    removeFromParent();
    if (gold >= price) return true;
    // The map's shop for a shortfall opens nothing yet; the player stays on the map.
    log_once("Survival level %d costs %d gold, the player has %d", number, price, gold);
    return false;
}

bool SurvivalLevelPanel::init(SurvivalLayer* window, const SurvivalLayer::Level& level) {
    if (!eng::FileService::instance().exists(SurvivalLayer::kPanelFile)) return false;
    if (!NodeExt::init()) return false;
    window_ = window;
    level_ = level;
    macros::set("lives_count", toStr(level.lives));
    macros::set("level_count", toStr(level.number));
    macros::set("level_count_plus_one", toStr(level.number + 1));
    macros::set("level_price", toStr(level.price));
    macros::set("level_type", "play");
    macros::set("level_locked", "no");
    macros::set("level_score", toStr(Leaderboard::getScoreLevel(level.number)));
    load(SurvivalLayer::kPanelFile);
    // Macros outlive the load, so they are erased to keep this level's values out of later
    // layouts. A macro added above must also be added to this list.
    for (const char* name : kPanelMacros) macros::erase(name);
    score_ = getChildByName("score");
    return true;
}

MenuCallback SurvivalLevelPanel::get_callback_by_description(const std::string& description) {
    if (description == "play") return [this](eng::Ref*) { play(); };
    if (description == "show_scores") return [this](eng::Ref*) { Leaderboard::openLevel(level_.number); };
    return NodeExt::get_callback_by_description(description);
}

void SurvivalLevelPanel::play() {
    if (!window_) return;
    // The window lets the panel go when it closes; both stay alive until this returns.
    IntrusivePtr<SurvivalLayer> window(window_);
    IntrusivePtr<SurvivalLevelPanel> self(this);
    if (window->payForPlay(level_.number)) MapLayer::launchLevel(level_.number, kGameModeSurvival);
}
