#pragma once
// The showcase's scrolling page (ini/showcase/scrolling.xml), opened by the game and by the
// showcase tool, needs two things a node file cannot say: its slider drives the music volume, and its map
// window holds a pan-and-pinch scroller over the world map.
#include "engine/node.h"

void attachScrollingPanel(eng::Node* screen);
