#pragma once
// Books the unit classes with the object factory under the type names definition and level
// files use: "unit", "homebase", "desant", "hero", "unstoppable". A unit built this way has its
// indicator and mover hooked up before the loader applies its element; the board it fights
// on is set when it is placed.
void registerUnitTypes();
