#pragma once
// Hero progress. For now it holds nothing; the hero store replaces this.
#include "markup/singlton.h"

class HeroExp : public Singlton<HeroExp> {};
