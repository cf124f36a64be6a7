#pragma once
// Achievement counters. For now it holds none; "ini/achievements.xml" replaces this.
#include "markup/singlton.h"

class Achievements : public Singlton<Achievements> {};
