#pragma once
// The demo pack's markup showcase (redoubt-showcase): one screen that uses every common
// piece of the node-file grammar, as a scene whose button opens a dialog as a modal layer.
#include <functional>

#include "engine/scene.h"
#include "markup/intrusive_ptr.h"

inline constexpr const char* kShowcaseFile = "ini/showcase/showcase.xml";

// What the showcase needs beyond its node file (its scrolling panel's slider and map), set
// up by the executable that ships that code; called with the screen's layer once it is
// loaded.
using ScreenSetUp = std::function<void(eng::Node* screen)>;
void setShowcaseSetUp(ScreenSetUp setUp);

// "ShowcaseScene" with the showcase as its main layer, its tower sheets loaded; null (and
// logged) when the file gives no layer.
IntrusivePtr<eng::Scene> showcaseScene();
