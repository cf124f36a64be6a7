/*
 * Looks up what a level costs, compares it with the player's counters, publishes it as text macros
 * and arranges the restart buttons to match. The price and the button functions share no state:
 * the caller passes the amount from one to the other.
 */
#include "battle_ui/restart_price.h"

#include "board/level_params.h"
#include "board/score_counter.h"
#include "engine/node.h"
#include "markup/config.h"
#include "markup/macros.h"
#include "markup/node_path.h"
#include "markup/text.h"
#include "markup/user_data.h"
#include "markup/values.h"

RestartPrice RestartPrice::forLevel(int level, int mode) {
    RestartPrice price;
    LevelParams::shared().getPayForLevel(level, mode, price.kind, price.amount);
    return price;
}

bool RestartPrice::isAffordable() const {
    // The free test comes first, so a kind of -1 is never cast to an unsigned counter key.
    return isFree() || ScoreCounter::shared().getMoney(unsigned(kind)) >= amount;
}

void RestartPrice::setMacros() const {
    // A free price or another currency sets nothing, and the macros keep what they held.
    if (kind == ScoreCounter::kGold) {
        macros::set("costgold", std::to_string(amount));
        macros::set("cost_currency", "gold");
    } else if (kind == ScoreCounter::kFuel) {
        macros::set("costfuel", std::to_string(amount));
        macros::set("cost_currency", "fuel");
    }
}

void showRestartPrice(eng::Node* restart, eng::Node* restartFuel, int amount) {
    auto* cost = restart ? getNodeByPath<Text>(restart, "normal/cost") : nullptr;
    if (!cost && restartFuel) cost = getNodeByPath<Text>(restartFuel, "normal/cost");
    if (cost) cost->setString(std::to_string(amount));
}

void arrangeRestartButtons(eng::Node* restart, eng::Node* restartFuel) {
    if (!Config::shared().get<bool>("useFuel")) {
        if (restart) restart->setVisible(true);
        if (restartFuel) restartFuel->setVisible(false);
        return;
    }
    if (restart && restartFuel) {
        restart->setVisible(false);
        restartFuel->setVisible(true);
    } else if (restart) {
        // The lift is added to the current position, so a second call on the same button would
        // raise the caption by another 14.
        if (eng::Node* text = getNodeByPath(restart, "normal/restart_text"))
            text->setPositionY(text->getPositionY() + kRestartTextLift);
        for (const char* part : {"normal/icon", "normal/cost"})
            if (eng::Node* node = getNodeByPath(restart, part)) node->setVisible(true);
    }
}

bool isLastNormalLevel(int level, int mode) {
    // Levels count from 0: with 30 locations the last one is level 29.
    return mode == 1 && level + 1 == UserData::shared().get<int>("locations_count", 0);
}

int shopTabFor(int kind) {
    return kind == ScoreCounter::kFuel ? 2 : 1;
}
