#pragma once
// The first scene when "splash/splash.xml" exists: the file is loaded into the scene, its
// event list "appearance" runs, and after the duration of its named action "delay" the
// main menu replaces it. A file without a "delay" action makes the scene fail to
// initialise, so the launch goes straight to the main menu.
//
// Besides the node-file grammar the file may hold "sheets": each child's sheet ("path") is
// loaded under its "name" before the elements after it are read, so the splash can show
// frames of a sheet nobody has loaded yet.
#include "engine/scene.h"
#include "markup/intrusive_ptr.h"
#include "markup/node_ext.h"

class SplashScene : public eng::Scene, public NodeExt {
public:
    static IntrusivePtr<SplashScene> create() { return createAndInit<SplashScene>(); }
    bool init() override;
    bool loadXmlEntity(const std::string& tag, const pugi::xml_node& element) override;

    // How long the splash stays, from its "delay" action.
    float getDelay() const { return delay_; }

private:
    float delay_ = 0;
};
