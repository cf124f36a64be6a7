#pragma once
// Books the board's event kinds and award kinds with the object factory; the game calls it
// once at launch.
void registerBoardEvents();
