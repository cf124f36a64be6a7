// The board's actors: towers, creeps and heroes, drawn by parameter so that every level,
// facing and animation frame comes from the same routine.
#pragma once

#include <string>
#include <vector>

#include "tools/assetgen/canvas.h"

namespace assetgen {

struct TowerKind {
    const char* name;
    const char* what;
};
const std::vector<TowerKind>& towerKinds();
// A tower standing on its feet at the painter's origin; fire 0 is idle, 1 and 2 the shot.
void drawTower(Painter& p, int kind, int level, int fire);
Image towerImage(int kind, int level, int fire, int w, int h);

struct HeroKind {
    const char* name;
    const char* what;
};
const std::vector<HeroKind>& heroKinds();
enum class Facing { Right, Left, Down, Up };
// pose: 0 idle, 1 walk, 2 attack, 3 dying; t: 0..1 through the cycle.
void drawHero(Painter& p, int hero, Facing facing, int pose, float t);
Image heroImage(int hero, int size);
Image heroFrame(int hero, Facing facing, int pose, int frame);  // a frame as the sheet has it
// Creeps in the order soldier, tank, helicopter, airship, boat; a walk frame 0..3.
Image creepImage(int creep, Facing facing, int frame);

}  // namespace assetgen
