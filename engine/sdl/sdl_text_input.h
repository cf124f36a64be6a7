#pragma once
// The desktop keyboard typing into the open text field: text events while a field has the
// keyboard, backspace deleting, enter closing it.
#include <SDL.h>

namespace eng {

// Starts and stops the window's text events with the keyboard of the text fields.
void installSdlTextInput();
void uninstallSdlTextInput();
// True when the event went to the open field (its key is then not a game key).
bool handleSdlTextInput(const SDL_Event& e);

}  // namespace eng
