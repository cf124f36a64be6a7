#include "battle_ui/game_interface.h"

#include "battle_ui/game_layer.h"
#include "engine/director.h"
#include "markup/log.h"

IntrusivePtr<GameInterface> GameInterface::create(GameLayer* layer, GameScene* scene, bool scrollOnly) {
    IntrusivePtr<GameInterface> interface = IntrusivePtr<GameInterface>::adopt(new GameInterface());
    if (!interface->init(layer, scene, scrollOnly)) interface.reset();
    return interface;
}

GameInterface::GameInterface() = default;

GameInterface::~GameInterface() {
    if (mapListener_) eng::Director::instance().eventDispatcher().removeListener(mapListener_.get());
}

bool GameInterface::init(GameLayer* layer, GameScene* scene, bool scrollOnly) {
    if (!NodeExt::init()) return false;
    setName("interface");
    layer_ = layer;
    scene_ = scene;
    loot_ = layer ? layer->getLootDropManager() : nullptr;
    scrollOnly_ = scrollOnly;
    createMapTouchListener();
    return true;
}

void GameInterface::setEnabled(bool on) {
    enabled_ = on;
    if (!layer_) return;
    layer_->closeMenuTower();
    layer_->closeMenuCreateTower();
    layer_->closeMenuDig();
}

void GameInterface::setTouchNormal() {
    runEvent("select_none");
    requestedTouchMode_ = kTouchNormal;
}

void GameInterface::setTouchHero() {
    requestedTouchMode_ = kTouchHero;
}

void GameInterface::setTouchDisabled() {
    requestedTouchMode_ = kTouchDisabled;
}

void GameInterface::setTouchSkill(eng::Node* button, int skill) {
    static const int kModeOfSkill[] = {kTouchSkillDesant, kTouchSkillBomb, kTouchSkillHero, kTouchSkillLoot};
    if (skill < 0 || skill > 3) return;
    if (button) runEvent("select_" + button->getName());
    requestedTouchMode_ = kModeOfSkill[skill];
}

void GameInterface::updateTouchListeners() {
    if (requestedTouchMode_ == touchMode_) return;
    auto& dispatcher = eng::Director::instance().eventDispatcher();
    if (touchMode_ == kTouchNormal && mapListener_) dispatcher.removeListener(mapListener_.get());
    if (requestedTouchMode_ == kTouchNormal && mapListener_) dispatcher.addListener(mapListener_, this);
    touchMode_ = requestedTouchMode_;
}

void GameInterface::onStartGame() {
    requestedTouchMode_ = kTouchNormal;
}

void GameInterface::onClickByTowerPlace() {
    if (touchMode_ == kTouchHero) setTouchNormal();
}

void GameInterface::onClickByTower() {
    if (touchMode_ == kTouchHero) setTouchNormal();
}

void GameInterface::onClickByHero() {
    setTouchHero();
}

void GameInterface::onSelectHero(Hero* hero) {
    if (hero)
        setTouchHero();
    else if (touchMode_ == kTouchHero)
        setTouchNormal();
}

void GameInterface::onHeroDead(Hero* hero) {}

void GameInterface::onHeroResurrected(Hero* hero) {}

void GameInterface::createHeroMenu() {}

bool GameInterface::isBoxMenuItemSelected() const {
    return false;
}

bool GameInterface::createIconForWave(const TripleRoute::Points& lane, const WaveInfo& wave, int routeType,
                                      const std::vector<std::string>& texts, float delay) {
    log_once("GameInterface: wave icons are not drawn yet; each wave starts when announced");
    return false;
}

void GameInterface::showWaveIcons() {}

void GameInterface::removeIconsForWave() {}

void GameInterface::onEmptyTouch(const eng::Vec2& screenPoint) {}

void GameInterface::onForbiddenTouch(const eng::Vec2& screenPoint) {}

void GameInterface::connectStatus(bool connected) {}

MenuCallback GameInterface::get_callback_by_description(const std::string& description) {
    return NodeExt::get_callback_by_description(description);
}
