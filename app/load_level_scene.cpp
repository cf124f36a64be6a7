/*
 * Prepares a battle in steps that feed one another: the layout fills `resources`, the level gives
 * the unit names, and the matching groups go to the loader, whose finish callback pushes the
 * battle scene. `battleStarted` then tells the first entry into this scene from the return to it,
 * which ends it. For a duel, names and scores from the shared connector go into macros first,
 * after a bot's have been made up. Sheets booked with the image manager are released by the
 * destructor.
 */
#include "app/load_level_scene.h"

#include <pugixml.hpp>

#include "battle_ui/game_scene.h"
#include "board/level_sheets.h"
#include "engine/director.h"
#include "engine/label.h"
#include "engine/platform.h"
#include "engine/texture.h"
#include "engine/xml_file.h"
#include "markup/image_manager.h"
#include "markup/macros.h"
#include "markup/node_path.h"
#include "markup/random.h"
#include "markup/resources.h"
#include "markup/text.h"
#include "markup/user_data.h"
#include "markup/values.h"
#include "online/online_connector.h"
#include "units/ml_unit_info.h"

namespace {

constexpr const char* kLoadingLayout = "ini/gamescene/loading.xml";
constexpr const char* kOnlineLoadingLayout = "ini/gamescene/online_loading.xml";
constexpr const char* kBotsFile = "ini/multiplayer/bots.xml";

// A uniform index below `count` (count > 0).
size_t drawIndex(size_t count) {
    // The clamp covers a product that reaches `count`, through a draw of 1 or float rounding. Of 3
    // items, a draw of 0.5 picks index 1. Callers rule out 0 first, since `count - 1` would wrap.
    return std::min(count - 1, size_t(randomUnit() * float(count)));
}

// A node that is missing or of another type fails both casts, and nothing is written.
void setLabel(eng::Node* root, const std::string& path, int value) {
    eng::Node* node = getNodeByPath(root, path);
    std::string text = std::to_string(value);
    if (auto* localised = dynamic_cast<Text*>(node))
        localised->setString(text);
    else if (auto* label = dynamic_cast<eng::Label*>(node))
        label->setString(text);
}

}  // namespace

std::string botOpponentName(const std::vector<std::string>& first, const std::vector<std::string>& last) {
    std::string name = first.empty() ? std::string() : first[drawIndex(first.size())];
    std::string family = last.empty() ? std::string() : last[drawIndex(last.size())];
    if (!name.empty() && !family.empty()) return name + " " + family;
    if (name.empty() && family.empty()) return "Opponent";  // no names in the bot file
    // At least one of the two is empty here, so no space is needed.
    return name + family;
}

int botOpponentScore(int playerScore, float scatterPercent) {
    float s = scatterPercent * 0.01f;
    float r = randomUnit();
    // With a score of 1000 and a scatter of 20, draws of 0, 0.5 and 1 give about 800, 1000 and
    // 1200; the fraction is cut off.
    return int((1 + s * (2 * r - 1)) * float(playerScore));
}

IntrusivePtr<LoadLevelScene> LoadLevelScene::create(int levelIndex, GameMode mode, bool botOpponent) {
    return createAndInit<LoadLevelScene>(levelIndex, mode, botOpponent);
}

LoadLevelScene::LoadLevelScene() {
    instance_ = this;
}

LoadLevelScene::~LoadLevelScene() {
    // A scene created later has already put itself here, and its pointer must survive this one's
    // end.
    if (instance_ == this) instance_ = nullptr;
    if (auto* images = ImageManager::existing()) images->unloadReservedPlists();
}

bool LoadLevelScene::init(int index, GameMode gameMode, bool bot) {
    auto main = eng::Layer::create();
    main->setName("mainlayer");
    if (!SmartScene::init(main.get()) || !NodeExt::init()) return false;
    setName("LoadLevelScene");
    levelIndex = index;
    mode = gameMode;
    bool online = mode == kGameModeMultiplayer;
    std::string layout = online ? kOnlineLoadingLayout : kLoadingLayout;

    if (online) {
        // Outside the duel the `bot` argument is ignored and the member stays false.
        botOpponent = bot;
        // Must come before the macros, which read the opponent this writes into the connector.
        if (botOpponent) generateBotOpponent();
        auto& connector = OnlineConnector::shared();
        macros::set("opponent_name", connector.getOpponent().nickname);
        macros::set("opponent_score", std::to_string(connector.getOpponent().score));
        macros::set("player_name", connector.getPlayer().nickname);
        macros::set("player_score", std::to_string(connector.getPlayer().score));
        macros::set("bet", "50");
        macros::set("reward", "90");
    }

    // The loader starts with an empty list, filled by queueResources. Progress is reported only in
    // a duel against a real opponent.
    loader = LayerLoader::create(
        {}, [this] { onLoadingFinished(); }, online && !botOpponent);
    if (!loader) return false;
    loader->setName("loader");
    pushLayer(loader.get(), true, false, false);

    // The layout comes first: it brings the resource groups, the "content" cards and the
    // parameters that the steps below look up.
    NodeExt::load(layout);
    showContentCard();
    readUnitNames();
    queueResources();
    loader->setMinDuration(strTo<float>(params.get("minloading_duration", "-1")));
    return true;
}

void LoadLevelScene::generateBotOpponent() {
    std::vector<std::string> first, last;
    float scatter = 0;
    pugi::xml_document doc;
    // If the file cannot be read, the lists stay empty and the scatter 0, so the bot is called
    // "Opponent" and its score matches the player's.
    if (eng::readXmlFile(doc, kBotsFile)) {
        pugi::xml_node root = doc.document_element();
        for (auto child : root.child("names").child("first").children())
            first.emplace_back(child.attribute("value").value());
        for (auto child : root.child("names").child("last").children())
            last.emplace_back(child.attribute("value").value());
        pugi::xml_node rating = root.child("rating");
        // The rating may also stand beside the root element, at the top level of the file.
        if (!rating) rating = doc.child("rating");
        scatter = eng::attributeFloat(rating.attribute("scatter"));
    }
    auto& connector = OnlineConnector::shared();
    connector.getOpponent().nickname = botOpponentName(first, last);
    connector.getOpponent().score = botOpponentScore(connector.getPlayer().score, scatter);
}

void LoadLevelScene::showContentCard() {
    eng::Node* content = getChildByName("content");
    if (!content || content->getChildrenCount() == 0) return;
    std::vector<eng::RefPtr<eng::Node>> cards = content->getChildren();
    eng::Node* card = cards[drawIndex(cards.size())].get();
    // Only the drawn card is touched; the others keep the visibility the layout gave them.
    card->setVisible(true);
    // The card's node name doubles as the hero's name in the unit table.
    const mlUnitInfo::Info& hero = mlUnitInfo::shared().info("hero/" + card->getName());
    setLabel(card, "stats/atk/value", int(hero.damage));
    setLabel(card, "stats/arm/value", int(hero.armor));
    setLabel(card, "stats/vlc/value", int(hero.velocity));
    setLabel(card, "stats/hlt/value", int(hero.health));
}

void LoadLevelScene::readUnitNames() {
    unitNames.merge(levelUnitNames(levelIndex, mode));
}

// Unit groups are also booked for release with this scene; the "game" and hero groups are only
// queued here. A name without a group is skipped.
void LoadLevelScene::queueResources() {
    auto& images = ImageManager::shared();
    for (const auto& name : unitNames) {
        auto group = resources.find(name);
        if (group == resources.end()) continue;
        loader->addPlists(group->second);
        // The same key rule as the loader's: the texture name, or the sheet path when that is
        // empty.
        for (const auto& [plist, texture] : group->second)
            images.addUnloadPlist(texture.empty() ? plist : texture);
    }
    if (auto game = resources.find("game"); game != resources.end()) loader->addPlists(game->second);
    // Hero indices count from 0 and group names from 1, so hero 0 uses "hero1".
    for (int hero : UserData::shared().hero_getSelected())
        if (auto group = resources.find("hero" + std::to_string(hero + 1)); group != resources.end())
            loader->addPlists(group->second);
    loader->loadCurrentTexture();
}

void LoadLevelScene::loadInGameResources(const std::string& name) {
    auto group = resources.find(name);
    if (group == resources.end()) return;
    auto& cache = eng::TextureCache::instance();
    auto& images = ImageManager::shared();
    for (const auto& [plist, texture] : group->second) {
        std::string key = texture.empty() ? plist : texture;
        // The default format belongs to the whole cache, so it is switched just around this load
        // and put back to 32-bit for other textures. At 2 bytes a pixel instead of 4, a 1024x1024
        // sheet takes 2 MB, not 4.
        cache.setDefaultPixelFormat(eng::PixelFormat::RGBA4444);
        images.load_plist(plist, key);
        cache.setDefaultPixelFormat(eng::PixelFormat::RGBA8888);
        images.addUnloadPlist(key);
    }
}

bool LoadLevelScene::loadXmlEntity(const std::string& tag, const pugi::xml_node& element) {
    if (tag != "resources") return NodeExt::loadXmlEntity(tag, element);
    // A group name that occurs again replaces the earlier group; the lists are not joined.
    for (auto& [name, group] : readSheetGroups(element)) resources[name] = std::move(group);
    return true;
}

void LoadLevelScene::onLoadingFinished() {
    IntrusivePtr<GameScene> battle = GameScene::create(levelIndex, mode, botOpponent);
    // On failure `battleStarted` stays false and the loading screen remains.
    if (!battle) {
        eng::log("LoadLevelScene: the battle scene of level " + std::to_string(levelIndex) +
                 " cannot be made");
        return;
    }
    eng::Director::instance().pushScene(battle);
    battleStarted = true;
    if (loader) loader->setVisible(false);
}

void LoadLevelScene::onEnter() {
    SmartScene::onEnter();
    // The first entry comes before the battle and stops here; `leaving_` keeps a further entry
    // from scheduling a second pop.
    if (!battleStarted || leaving_) return;
    // Back from the battle: the loader goes, and so does this scene, a little later.
    leaving_ = true;
    if (loader) loader->removeFromParent();
    scheduleOnce(
        "LoadLevelScene::pop", [](float) { eng::Director::instance().popScene(); }, kPopDelay);
}
