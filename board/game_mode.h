#pragma once
// The kind of battle. The values are stored and compared as numbers.
enum GameMode : int {
    kGameModeNormal = 1,
    kGameModeHard = 2,
    kGameModeSurvival = 3,
    kGameModeMultiplayer = 4,  // the online duel
};
