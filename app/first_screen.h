#pragma once
// The scene the launch and the splash lead to: the main menu, the root of the scene stack
// for the whole run. The level map is pushed over it and every battle over the map.
#include "board/game_mode.h"
#include "engine/scene.h"
#include "markup/intrusive_ptr.h"

IntrusivePtr<eng::Scene> mainMenuScene();

// Starts levels from the map through the loading scene, preloads the menu's images with
// the loading layer and builds the map's survival, storage, settings, sharing and rate-me
// windows; called once at launch.
void installMetaSeams();

// Content authors' shortcut: the menu, the map over it and the loading screen of the level
// over the map, so that closing the battle returns to the map. False when the menu or the
// map cannot be built (nothing is pushed then).
bool openLevelOverMap(int level, GameMode mode);
