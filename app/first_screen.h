#pragma once
// The scene the launch and the splash lead to: the main menu. Until the menu is built, the
// demo's showcase screen stands in for it when the content has one.
#include <functional>

#include "engine/scene.h"
#include "markup/intrusive_ptr.h"

inline constexpr const char* kShowcaseFile = "ini/showcase/showcase.xml";

IntrusivePtr<eng::Scene> mainMenuScene();

// What the showcase needs beyond its node file (its scrolling panel's slider and map), set
// up by the executable that ships that code; called with the screen's layer once it is
// loaded.
using ScreenSetUp = std::function<void(eng::Node* screen)>;
void setShowcaseSetUp(ScreenSetUp setUp);
