#pragma once
// The range circle: one shared picture of a tower's reach on the map.
//
// "circle.png" of the battle picture folder ("resourceGameSceneFolder") is made on first
// use and then moved between uses. It is scaled to radius / (width / 2) across and
// radius / (height / 2) / "isometricValue" down, so it covers the ellipse a tower reaches
// on the tilted map; an isometric value of 0 or less reads as 1 (logged once), since it
// would make the circle endlessly tall. It sits at z order 99999 of the node it is shown
// on (the layer's objects node), above every unit.
#include "engine/node.h"
#include "engine/types.h"

// Shows the circle around `position` of `node`'s space, moving it from wherever it was.
void showRadius(eng::Node* node, const eng::Vec2& position, float radius);
// Takes the circle off `node`; nothing when it is elsewhere or not shown.
void hideRadius(eng::Node* node);
// True while the circle is on no node.
bool radiusTowerIsHidden();
// The circle's sprite (made on first use); tests read its scale and place.
eng::Node* radiusCircle();

inline constexpr int kRadiusCircleZOrder = 99999;
