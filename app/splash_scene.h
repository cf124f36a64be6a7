#pragma once
// The first scene when "splash/splash.xml" exists. For now it cannot load its file, so it
// fails to initialise and the launch goes straight to the main menu; the scene that plays
// the splash file replaces this.
#include "engine/scene.h"
#include "markup/intrusive_ptr.h"

class SplashScene : public eng::Scene {
public:
    static IntrusivePtr<SplashScene> create() { return createAndInit<SplashScene>(); }
    bool init() { return false; }
};
