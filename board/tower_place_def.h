#pragma once
// A place on the map where a tower may stand.
#include "engine/types.h"

struct TowerPlaseDef {
    eng::Vec2 position;
    bool active = false;    // an inactive place must first be bought
    bool opponent = false;  // drawn on the opponent's half in the duel
    int index = -1;         // its number in the level file; a place a tower gives back keeps it
};
