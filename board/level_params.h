#pragma once
// The per-level economy. For now it reads nothing; "ini/levels.xml" replaces this.
#include "markup/singlton.h"

class LevelParams : public Singlton<LevelParams> {
protected:
    void onCreate() override {}
};
