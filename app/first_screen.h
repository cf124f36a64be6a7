#pragma once
// The scene the launch and the splash lead to: the main menu. Until the menu is built, the
// demo's showcase screen stands in for it when the content has one.
#include "engine/scene.h"
#include "markup/intrusive_ptr.h"

inline constexpr const char* kShowcaseFile = "ini/showcase/showcase.xml";

IntrusivePtr<eng::Scene> mainMenuScene();
