#pragma once
// Connects the battle board to the folders above it at launch: its reports go to the
// services, and its in-battle resource requests to the loading scene.
void installBoardSeams();
