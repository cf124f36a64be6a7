#pragma once
// Installs the shops where the map and the battle look for them, and the stand-in video
// and store of desktop and headless runs (which contact nothing and take no money).
void registerShops();
