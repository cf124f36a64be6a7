#pragma once
// The result of one battle, handed to the battle scene when the game ends.
struct FinishLevelParams {
    int reserved = 0;      // never written by the board
    int score = 0;         // points for killed units
    int goldInTowers = 0;  // gold spent on towers minus sell refunds
    int health = 0;        // health left at the end
    int startHealth = 0;
    int stars = 0;  // 0..3
    int wavesFinished = 0;
    int kills = 0;  // creeps killed
};
