#pragma once
// The hero screens join the game at launch: the map's windows "heroes" (the first hero
// window) and "heroes2" (the hero room) build them, and layouts may place the squad
// widget "heroessquad".
void installHeroWindows();
