#pragma once
// The runner's command file. Its reader lives beside the board, where the game's
// `--commands` reads the same files.
#include "board/battle_commands.h"  // IWYU pragma: export
