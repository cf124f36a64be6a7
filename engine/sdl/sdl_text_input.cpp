/*
 * Connects SDL's keyboard to the engine's text fields: the installed handler switches SDL text
 * events on and off as a field's keyboard opens and closes, and handleSdlTextInput feeds the open
 * field.
 */
#include "engine/sdl/sdl_text_input.h"

#include "engine/text_field.h"

namespace eng {

void installSdlTextInput() {
    // SDL2 can start with text events already on, so they are stopped until a field opens.
    SDL_StopTextInput();
    TextInput::instance().setKeyboardHandler([](bool open) {
        if (open)
            SDL_StartTextInput();
        else
            SDL_StopTextInput();
    });
}

void uninstallSdlTextInput() {
    if (TextInput* input = TextInput::current()) input->setKeyboardHandler(nullptr);
}

bool handleSdlTextInput(const SDL_Event& e) {
    TextInput* input = TextInput::current();
    if (!input || !input->getTarget()) return false;
    if (e.type == SDL_TEXTINPUT) {
        input->insertText(e.text.text);
        return true;
    }
    if (e.type == SDL_KEYDOWN || e.type == SDL_KEYUP) {
        SDL_Keycode sym = e.key.keysym.sym;
        if (sym == SDLK_BACKSPACE) {
            // Repeated key-down events from a held key delete again; the release is consumed
            // without deleting.
            if (e.type == SDL_KEYDOWN) input->deleteBackward();
            return true;
        }
        if (sym == SDLK_RETURN || sym == SDLK_KP_ENTER) {
            if (e.type == SDL_KEYDOWN) input->closeKeyboard();
            return true;
        }
        // Letters typed into the field are not also game keys.
        return sym != SDLK_ESCAPE;
    }
    return false;
}

}  // namespace eng
