#pragma once
// What restarting a level costs, and how the result and pause windows show it.
//
// A restart is priced like an entry: the counter key and the amount the level's entry
// price names, nothing when the level is free. A window shows the amount in the text
// "normal/cost" of its restart button; with fuel in use the fuel button (or the plain
// button with its fuel icon and price) replaces the plain one.
#include "markup/intrusive_ptr.h"

namespace eng {
class Node;
}

struct RestartPrice {
    // The counter key paid (ScoreCounter), or -1 when the restart is free.
    int kind = -1;
    int amount = 0;

    static RestartPrice forLevel(int level, int mode);
    bool isFree() const { return kind < 0; }
    // The player holds at least the amount in the price's own currency.
    bool isAffordable() const;
    // The currency's macro names: "gold" / "costgold" for gold, "fuel" / "costfuel" for fuel.
    void setMacros() const;
};

// Shows the amount in "normal/cost" of the restart button, or of the fuel button when the
// plain one has no such text.
void showRestartPrice(eng::Node* restart, eng::Node* restartFuel, int amount);
// Without "useFuel" the plain button shows and the fuel one hides. With it, the fuel button
// replaces the plain one; when there is only the plain one, its caption "normal/restart_text"
// moves up to make room for its "normal/icon" and "normal/cost".
void arrangeRestartButtons(eng::Node* restart, eng::Node* restartFuel);
// Mode 1 and the last level of the map (the player-data "locations_count").
bool isLastNormalLevel(int level, int mode);
// The shop page for a shortfall in that counter: the fuel page (2) for fuel, else the
// gold page (1).
int shopTabFor(int kind);

// How far the plain restart button's caption moves up when it also shows the fuel price.
inline constexpr float kRestartTextLift = 14;
