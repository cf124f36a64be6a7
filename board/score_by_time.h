#pragma once
// The fuel refill clock. For now it keeps no time; the refill rules replace this.
#include "markup/singlton.h"

class ScoreByTime : public Singlton<ScoreByTime> {
public:
    // Remembers the current time (going to the background).
    void savetime() {}
    // Credits the time passed since `savetime` (coming back).
    void checktime() {}
};
