#pragma once
// The loading screen of a battle: preloads the level's sheets behind a progress bar, then
// pushes the battle scene over itself. When the battle scene is popped, it takes the
// loader away and pops itself two seconds later, back to the scene beneath (the map).
//
// Layout: "ini/gamescene/loading.xml" ("ini/gamescene/online_loading.xml" in the online
// duel), loaded into the scene. Its "resources" element lists resource groups by name, each
// a list of sheets (path, name): one group per unit kind that the level's waves bring, the
// group "game", and "hero1", "hero2", ... for the selected heroes. A child "content" may
// hold cards of which one, drawn at random, is shown. The parameter "minloading_duration"
// keeps the screen up for at least that many seconds.
#include <map>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "app/layer_loader.h"
#include "markup/smart_scene.h"
#include "board/game_mode.h"
#include "markup/node_ext.h"

class LoadLevelScene : public SmartScene, public NodeExt {
public:
    using ResourceGroup = std::vector<LayerLoader::PlistPair>;

    static IntrusivePtr<LoadLevelScene> create(int levelIndex, GameMode mode, bool botOpponent);
    // The loading scene while one exists.
    static LoadLevelScene* getInstance() { return instance_; }

    LoadLevelScene();
    ~LoadLevelScene() override;
    bool init(int levelIndex, GameMode mode, bool botOpponent);
    using SmartScene::init;

    // Loads a resource group during the battle (a tower built for the first time), in
    // 16-bit colour; its sheets are released with the loading scene.
    void loadInGameResources(const std::string& name);
    bool loadXmlEntity(const std::string& tag, const pugi::xml_node& element) override;

    LayerLoader* getLoader() const { return loader.get(); }
    const std::set<std::string>& getUnitNames() const { return unitNames; }
    const std::map<std::string, ResourceGroup>& getResources() const { return resources; }
    bool isBattleStarted() const { return battleStarted; }
    int getLevelIndex() const { return levelIndex; }
    GameMode getGameMode() const { return mode; }

    void onEnter() override;

    // How long the scene stays after the battle scene is popped.
    static constexpr float kPopDelay = 2.0f;

protected:
    void onLoadingFinished();

private:
    void generateBotOpponent();
    void showContentCard();
    void readUnitNames();
    void queueResources();

    int levelIndex = 0;
    GameMode mode = kGameModeNormal;
    bool battleStarted = false;
    bool botOpponent = false;
    IntrusivePtr<LayerLoader> loader;
    std::set<std::string> unitNames;
    std::map<std::string, ResourceGroup> resources;
    bool leaving_ = false;

    static inline LoadLevelScene* instance_ = nullptr;
};

// A name for the computer opponent from the first and last name lists (either may be
// empty), and a score scattered around the player's: (1 + scatter% * (2r - 1)) * score.
std::string botOpponentName(const std::vector<std::string>& first, const std::vector<std::string>& last);
int botOpponentScore(int playerScore, float scatterPercent);
