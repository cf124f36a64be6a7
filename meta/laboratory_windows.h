#pragma once
// The laboratories join the level map at launch: the map's windows "laboratory" and
// "laboratory2" build them, and a player they find short of gold goes to the shop of the
// map beneath them.
void installLaboratoryWindows();
