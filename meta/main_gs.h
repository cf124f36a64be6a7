#pragma once
// The main menu, for now a title screen: "ini/maings/mainlayer.xml" with its background and
// the menu "mainmenu", whose "play" button names "pushGame" and pushes the level map over
// the menu (the first tap disables the menu until the map is left again, so two quick taps
// push one map). The back key ends the application.
#include <functional>
#include <string>

#include "markup/intrusive_ptr.h"
#include "markup/layer_ext.h"
#include "markup/smart_scene.h"

class MainGS : public LayerExt {
public:
    // "TitleScene" holding a new menu; null when the menu fails to build.
    static IntrusivePtr<SmartScene> scene();
    static IntrusivePtr<MainGS> create() { return createAndInit<MainGS>(); }
    bool init() override;
    MenuCallback get_callback_by_description(const std::string& description) override;
    void onEnter() override;

    // Pushes the map scene over the menu, once while the menu is enabled.
    void pushGame();
    eng::Node* getMainMenu() const { return mainMenu.get(); }

    // What ending the application does; the desktop closes its window. Without a handler the
    // frames stop.
    static void setQuitHandler(std::function<void()> handler);

    static constexpr const char* kFile = "ini/maings/mainlayer.xml";

private:
    IntrusivePtr<eng::Node> mainMenu;
};
