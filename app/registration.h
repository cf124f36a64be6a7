#pragma once
// Registers the game's own type names with the object factory. For now there is no
// factory and nothing is registered.
inline void registration() {}
