#pragma once
// The main menu. For now it is an empty scene named as the menu's scene; the menu built
// from its layout replaces this.
#include "engine/scene.h"
#include "markup/intrusive_ptr.h"

class MainGS {
public:
    static IntrusivePtr<eng::Scene> scene() {
        IntrusivePtr<eng::Scene> scene(eng::Scene::create().get());
        scene->setName("TitleScene");
        return scene;
    }
};
