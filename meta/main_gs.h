#pragma once
// The main menu: "ini/maings/mainlayer.xml". It preloads the game's shared images (its
// "resources": "textures" and "atlases") behind a loader tagged 999, keeping the menu
// "mainmenu" disabled until they are in; "pushGame" then pushes the level map over the menu
// (once while the menu is enabled; pressed while the images load, the map follows the
// same loader). The
// agreement window opens 0.1 s after the menu's scene starts. The back key and "exit" end the
// application.
//
// On a test device a developer menu sits on top: "^_^" opens a code field from its tenth tap,
// and the right developer code (a build setting; an empty code never matches) switches test
// mode on, which lets "test scene" and "clear UD" answer.
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "engine/menu.h"
#include "engine/text_field.h"
#include "markup/intrusive_ptr.h"
#include "markup/layer_blur.h"
#include "markup/layer_ext.h"
#include "markup/smart_scene.h"

class MainGS : public LayerExt, public LayerBlur, public eng::TextFieldDelegate {
public:
    using Atlas = std::pair<std::string, std::string>;  // (sheet path, sheet name)
    using Done = std::function<void()>;
    // Builds the loading layer the application uses: it loads the textures and sheets and
    // then calls `done`. Without one the menu counts its images as loaded at once.
    using LoaderFactory = std::function<IntrusivePtr<eng::Node>(
        const std::vector<std::string>& textures, const std::vector<Atlas>& atlases, Done done)>;
    static void setLoaderFactory(LoaderFactory factory);

    // "TitleScene" holding a new menu; null when the menu fails to build.
    static IntrusivePtr<SmartScene> scene();
    static IntrusivePtr<MainGS> create() { return createAndInit<MainGS>(); }
    ~MainGS() override;
    bool init() override;
    bool loadXmlEntity(const std::string& tag, const pugi::xml_node& element) override;
    MenuCallback get_callback_by_description(const std::string& description) override;
    void onEnter() override;
    eng::Node* as_node_pointer() override { return this; }
    bool isBlurActive() override { return !isRunning(); }
    void visitContent(eng::Renderer& renderer, const eng::AffineTransform& transform,
                      uint32_t flags) override;
    void visit(eng::Renderer& renderer, const eng::AffineTransform& transform, uint32_t flags) override;

    void pushGame();
    void loadResources(Done done);
    void onResourcesDidLoaded();
    void onResourcesDidLoaded_runMap();
    bool isLoadedResources() const { return resourcesLoaded; }
    void createDevMenu();

    eng::Menu* getMainMenu() const { return mainMenu.get(); }
    eng::Menu* getDevMenu() const { return devMenu.get(); }
    eng::TextField* getCodeField() const { return codeField.get(); }
    const std::vector<std::string>& getTextures() const { return textures; }
    const std::vector<Atlas>& getAtlases() const { return atlases; }

    // The code field.
    bool onTextFieldAttachWithIME(eng::TextField* field) override;
    bool onTextFieldDetachWithIME(eng::TextField* field) override;
    bool onTextFieldInsertText(eng::TextField* field, const std::string& text) override;
    bool onTextFieldDeleteBackward(eng::TextField* field, size_t count) override;

    // The developer code; the build setting REDOUBT_DEVELOPER_CODE until changed.
    static void setDeveloperCode(std::string code);
    static const std::string& getDeveloperCode();
    static int getDevTapCount();

    static constexpr const char* kFile = "ini/maings/mainlayer.xml";
    static constexpr const char* kSettingsFile = "ini/maings/settings.xml";
    static constexpr int kLoaderTag = 999;
    static constexpr float kEulaDelay = 0.1f;
    static constexpr float kCloseCodeDelay = 0.1f;
    static constexpr int kTapsToOpenCode = 10;
    static constexpr int kCodeFieldZ = 1 << 30;

private:
    void pushWindow(eng::Layer* window);
    void onDevButton();
    void setDevMenuUnlocked(bool on);

    std::vector<Atlas> atlases;
    std::vector<std::string> textures;
    IntrusivePtr<eng::Menu> mainMenu;
    bool resourcesLoaded = false;
    IntrusivePtr<eng::Menu> devMenu;
    IntrusivePtr<eng::TextField> codeField;
    std::vector<IntrusivePtr<eng::MenuItem>> devLockedItems;
    // The loader that finished is kept until the menu goes, since it is removed from
    // inside its own callback.
    IntrusivePtr<eng::Node> finishedLoader;
    std::vector<Done> waiting;
    bool loading = false;
    bool mapWaiting = false;
};
