#pragma once
// Key names in data files ("ESCAPE", "LEFT_ARROW", "F1", "A", "0", "=" ...).
#include <string>
#include <string_view>

#include "engine/events.h"

// The engine's key of that name; the no-key code for a name not in the list.
eng::KeyCode strToKeyCode(std::string_view name);
// The first name of the key in sorted order ("LEFT_SHIFT", "CTRL", "ALT"); "" for a key
// without a name.
std::string keyCodeToStr(eng::KeyCode key);
