/*
 * Translates between key names and engine key codes through one table, built on first use and then
 * shared by both directions. A key may have several names, and all of them lead to its code, but
 * only one comes back. Both lookups scan the table from the start, so its order decides which name
 * that is.
 */
#include "markup/key_codes.h"

#include <algorithm>
#include <array>
#include <vector>

namespace {

using eng::KeyCode;

struct NamedKey {
    std::string name;
    KeyCode key;
};

// Sorted by name, so the first entry of a key is the name it prints as.
const std::vector<NamedKey>& keyNames() {
    // Built once, on the first call; the reference returned stays valid for later callers.
    static const std::vector<NamedKey> names = [] {
        std::vector<NamedKey> list = {
            {"ESCAPE", KeyCode::Back},
            {"BACKSPACE", KeyCode::Backspace},
            {"TAB", KeyCode::Tab},
            {"RETURN", KeyCode::Enter},
            {"ENTER", KeyCode::Enter},
            {"SHIFT", KeyCode::Shift},
            {"LEFT_SHIFT", KeyCode::Shift},
            {"RIGHT_SHIFT", KeyCode::RightShift},
            {"CTRL", KeyCode::Ctrl},
            {"LEFT_CTRL", KeyCode::Ctrl},
            {"RIGHT_CTRL", KeyCode::RightCtrl},
            {"ALT", KeyCode::Alt},
            {"LEFT_ALT", KeyCode::Alt},
            {"RIGHT_ALT", KeyCode::RightAlt},
            {"LEFT_ARROW", KeyCode::Left},
            {"RIGHT_ARROW", KeyCode::Right},
            {"UP_ARROW", KeyCode::Up},
            {"DOWN_ARROW", KeyCode::Down},
            {"SPACE", KeyCode::Space},
            {"TILDE", KeyCode::Tilde},
            {"GRAVE", KeyCode::Grave},
            {"=", KeyCode::Equal},
            {"-", KeyCode::Minus},
        };
        // Needs F1 to F12 to have consecutive codes: i = 0 gives "F1", i = 11 gives "F12". The
        // digits and letters below rely on the same.
        for (int i = 0; i < 12; ++i)
            list.push_back({"F" + std::to_string(i + 1), KeyCode(int(KeyCode::F1) + i)});
        for (int i = 0; i < 10; ++i)
            list.push_back({std::string(1, char('0' + i)), KeyCode(int(KeyCode::Digit0) + i)});
        for (int i = 0; i < 26; ++i)
            list.push_back({std::string(1, char('A' + i)), KeyCode(int(KeyCode::A) + i)});
        // Names are unique, so the order is fully determined. "ENTER" sorts before "RETURN" and is
        // therefore what the Enter key prints as.
        std::sort(list.begin(), list.end(),
                  [](const NamedKey& a, const NamedKey& b) { return a.name < b.name; });
        return list;
    }();
    return names;
}

}  // namespace

// The match is exact and case-sensitive: "F1" is found, "f1" is not.
KeyCode strToKeyCode(std::string_view name) {
    for (const auto& k : keyNames())
        if (k.name == name) return k.key;
    return KeyCode::None;
}

std::string keyCodeToStr(KeyCode key) {
    for (const auto& k : keyNames())
        if (k.key == key) return k.name;
    return std::string();
}
