#pragma once
// The loader macros the launch defines before any layout is read, shared by the game and the
// headless tools so that content reads the same everywhere.

// Applies the configuration defaults (a value from the file always wins), then makes
// "use_fuel"/"unuse_fuel" and every configuration key a macro.
void applyConfigurationDefaults();

// The sound and music folders and extensions, every name of "ini/sounds.xml", the platform
// flags and the hero-room switches.
void defineContentMacros();
