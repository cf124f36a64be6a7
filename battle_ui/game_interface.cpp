/*
 * Runs the on-screen controls of a battle: standard, skill and hero buttons, the box menu, wave
 * icons and touch marks, and decides which listener gets touches on the map. init builds the
 * controls with the menu disabled, onLoaded places them, and onStartGame enables the menu, starts
 * the cooldowns and adds the hero buttons. The setTouch methods store a wish in
 * requestedTouchMode_; updateTouchListeners later swaps the listener and brings armed_ and the
 * selected hero in line with the new mode. A tap in a skill mode spends armed_, the button whose
 * skill is waiting for a target.
 */
#include "battle_ui/game_interface.h"

#include <algorithm>

#include "battle_ui/battle_sounds.h"
#include "battle_ui/box_menu.h"
#include "battle_ui/game_layer.h"
#include "battle_ui/game_scene.h"
#include "battle_ui/hero_icon.h"
#include "battle_ui/menu_create_tower.h"
#include "battle_ui/menu_item_cooldown.h"
#include "battle_ui/tutorial_manager.h"
#include "battle_ui/wave_icon.h"
#include "board/game_board.h"
#include "board/loot_drop_manager.h"
#include "board/score_counter.h"
#include "engine/action_ease.h"
#include "engine/action_transform.h"
#include "engine/director.h"
#include "engine/file_service.h"
#include "engine/platform.h"
#include "markup/config.h"
#include "markup/debug_ids.h"
#include "markup/image_manager.h"
#include "markup/log.h"
#include "markup/macros.h"
#include "markup/values.h"
#include "markup/xml_loader.h"
#include "units/hero.h"
#include "units/hero_exp.h"
#include "units/machine_unit.h"
#include "units/unit_active_skill.h"
#include "units/unit_types.h"

namespace {
// Wave icons lie over the menu and touch marks under both, so a mark does not cover a button.
constexpr int kMenuZOrder = 99;
constexpr int kWaveIconZOrder = 100;
constexpr int kMarkZOrder = 9;
// A finger that moved farther than this in hero mode is no order to walk.
constexpr float kHeroTapDistance = 100;
constexpr const char* kButtonSound = "##sound_button##";
constexpr const char* kSkillOverrides = "ini/gamescene/heroskillbutton_override.xml";

// Folder and name are joined as they are, so the configured folder has to end with its own
// separator.
std::string gameSceneImage(const std::string& file) {
    return Config::shared().get("resourceGameSceneFolder") + file;
}

// The first cooldown of the skill table's entry; 0 when the table lacks it.
float skillCooldown(const GameBoard* board, const std::string& name, size_t level = 0) {
    if (!board) return 0;
    auto it = board->getSkillParams().find(name);
    // An empty list must leave here, since size() - 1 below would wrap around to a huge index.
    if (it == board->getSkillParams().end() || it->second.cooldown.empty()) return 0;
    // A level past the end takes the last value: with cooldowns {30, 20} and level 5 the index is
    // min(5, 1) = 1, which gives 20.
    return it->second.cooldown[std::min(level, it->second.cooldown.size() - 1)];
}

int modeOfSkill(int skill) {
    // Indexed by the skill number, where the hero skill is 2 and the loot picker 3; a number
    // outside 0 to 3 gives normal mode.
    static const int kModes[] = {GameInterface::kTouchSkillDesant, GameInterface::kTouchSkillBomb,
                                 GameInterface::kTouchSkillHero, GameInterface::kTouchSkillLoot};
    return skill >= 0 && skill < 4 ? kModes[skill] : GameInterface::kTouchNormal;
}
}  // namespace

// Returns null when init fails, so the caller has to check the result.
IntrusivePtr<GameInterface> GameInterface::create(GameLayer* layer, GameScene* scene, bool scrollOnly) {
    IntrusivePtr<GameInterface> interface = IntrusivePtr<GameInterface>::adopt(new GameInterface());
    if (!interface->init(layer, scene, scrollOnly)) interface.reset();
    return interface;
}

GameInterface::GameInterface() = default;

// The callbacks set on these listeners capture this, so the listeners have to leave the dispatcher
// before the object is gone.
GameInterface::~GameInterface() {
    auto& dispatcher = eng::Director::instance().eventDispatcher();
    if (mapListener_) dispatcher.removeListener(mapListener_.get());
    for (auto& listener : skillListeners_)
        if (listener) dispatcher.removeListener(listener.get());
    if (heroListener_) dispatcher.removeListener(heroListener_.get());
    if (keyboard_) dispatcher.removeListener(keyboard_.get());
}

bool GameInterface::init(GameLayer* layer, GameScene* scene, bool scrollOnly) {
    if (!NodeExt::init()) return false;
    setName("interface");
    // Set before the controls are made, since those read the board through layer_ and the game
    // mode through scene_.
    layer_ = layer;
    scene_ = scene;
    loot_ = layer ? layer->getLootDropManager() : nullptr;
    scrollOnly_ = scrollOnly;
    createMapTouchListener();
    createModeListeners();
    // A scroll-only interface ends here, with touch listeners but no menu, buttons, box menu or
    // keyboard; other methods test those pointers for null because of it.
    if (scrollOnly) return true;

    menu_ = eng::Menu::create();
    menu_->setName("menu");
    // Stays disabled until onStartGame, even if setEnabled(true) comes earlier.
    menu_->setEnabled(false);
    menu_->setPosition({0, 0});
    addChild(menu_.get(), kMenuZOrder);
    if (isTestDevice() && isTestModeActive()) createDevMenu();
    createStandardButtons();
    createSkillButtons();
    createBoxMenu();
    createKeyboardListener();
    return true;
}

GameBoard* GameInterface::board() const {
    return layer_ ? layer_->getGameBoard() : nullptr;
}

// --- set-up

void GameInterface::createDevMenu() {
    auto label = Text::create("", "");
    label->setName("devMenuLevelNumber");
    label->setPosition({200, 40});
    addChild(label.get(), kMenuZOrder);
    struct Entry {
        const char* text;
        std::function<void()> action;
    };
    const Entry entries[] = {
        {"R 1", [] { eng::Director::instance().setTimeScale(1); }},
        {"R 5", [] { eng::Director::instance().setTimeScale(5); }},
        {"R 9", [] { eng::Director::instance().setTimeScale(9); }},
        {"R 0", [] { eng::Director::instance().setTimeScale(0); }},
        {"R 99", [] { eng::Director::instance().setTimeScale(99); }},
        {"WIN", [this] { developerWin(); }},
        {"+GEARs", [] { ScoreCounter::shared().addMoney(ScoreCounter::kBattleGold, 1000, false); }},
        {"+GEMs", [] { ScoreCounter::shared().addMoney(ScoreCounter::kGold, 100, true); }},
    };
    float x = 60;
    for (const Entry& entry : entries) {
        // The callback takes its own copy of the action, because entries is gone once this method
        // returns.
        auto action = entry.action;
        auto button = mlMenuItem::create("", "", "", "", entry.text, [action](eng::Ref*) { action(); });
        if (!button) continue;
        // onKey finds a button by this name, so the texts here and in kKeys have to match.
        button->setName(entry.text);
        button->setPosition({x, 20});
        menu_->addChild(button.get());
        devButtons_.push_back(button);
        // Only a button that was made takes up a place: the first stands at x = 60, the next at
        // 140, then 220.
        x += 80;
    }
}

void GameInterface::developerWin() {
    if (GameBoard* b = board()) b->finishGame();
}

void GameInterface::createStandardButtons() {
    shop_ = mlMenuItem::create(gameSceneImage("button_shop.png"), "", "", "", "", [this](eng::Ref* sender) {
        if (scene_) scene_->openShop(sender, true);
    });
    pause_ = mlMenuItem::create(gameSceneImage("icon_pause.png"), "", "", "", "", [this](eng::Ref* sender) {
        if (scene_) scene_->openPause(sender);
    });
    for (auto [button, name] : {std::pair{shop_.get(), "shop"}, std::pair{pause_.get(), "pause"}}) {
        if (!button) continue;
        button->setName(name);
        menu_->addChild(button);
    }
    // Without this setting both speed buttons stay null, and menuFastModeEnabled merely passes the
    // speed on to the layer.
    if (!Config::shared().get<bool>("useRateSpeedButton")) return;
    rateNormal_ = mlMenuItem::create(gameSceneImage("speed_button_x1.png"), "", "", "", "",
                                     [this](eng::Ref*) { menuFastModeEnabled(false); });
    rateFast_ = mlMenuItem::create(gameSceneImage("speed_button_x2.png"), "", "", "", "",
                                   [this](eng::Ref*) { menuFastModeEnabled(true); });
    if (rateNormal_) {
        rateNormal_->setName("ratenormal");
        rateNormal_->setVisible(false);
        menu_->addChild(rateNormal_.get());
    }
    if (rateFast_) {
        rateFast_->setName("ratefast");
        menu_->addChild(rateFast_.get());
    }
}

// The visible button shows the speed a tap will give: in fast mode that is x1, otherwise x2.
void GameInterface::menuFastModeEnabled(bool on) {
    if (rateFast_) rateFast_->setVisible(!on);
    if (rateNormal_) rateNormal_->setVisible(on);
    if (layer_) layer_->setFastMode(on);
}

void GameInterface::createSkillButtons() {
    struct Row {
        const char* name;
        const char* disabled;
        const char* normal;
        const char* cancel;
        const char* params;
        int skill;
        const char* animation;
    };
    // name serves the layout parameter and the select event, while params is the key in the
    // board's skill table; for the bomb they differ, "bomb" against "airplane".
    static const Row kRows[] = {
        {"desant", "button_desant_2_1.png", "button_desant_2.png", "button_desant_2_3.png", "desant",
         kSkillDesant, "airstike_animation1"},
        {"bomb", "button_desant_1_1.png", "button_desant_1.png", "button_desant_1_3.png", "airplane",
         kSkillBomb, "airstike_animation2"},
        {"lootpicker", "lootdrop/button_picker_d.png", "lootdrop/button_picker_n.png",
         "lootdrop/button_picker_n.png", "lootpicker", kSkillLoot, "airstike_animation2"},
    };
    for (const Row& row : kRows) {
        // Without a loot manager a tap could create no picker, so the button is left out and
        // lootPicker_ stays null.
        if (row.skill == kSkillLoot && !loot_) continue;
        const int skill = row.skill;
        IntrusivePtr<MenuItemCooldown> button = MenuItemCooldown::create(
            gameSceneImage(row.disabled), gameSceneImage(row.normal), skillCooldown(board(), row.params),
            [this, skill](eng::Ref* sender) { menuSkill(dynamic_cast<MenuItemCooldown*>(sender), skill); },
            gameSceneImage(row.cancel));
        if (!button) continue;
        button->setName(row.name);
        button->setSound(kButtonSound);
        button->setEnabled(false);
        button->setAnimationOnFull(row.animation);
        menu_->addChild(button.get());
        (skill == kSkillDesant ? desant_ : skill == kSkillBomb ? bomb_ : lootPicker_) = button;
    }
}

void GameInterface::createBoxMenu() {
    BoxMenu::Hooks hooks;
    // Arming a box item asks for normal mode, so that an armed skill or a selected hero does not
    // take the tap meant for the item.
    hooks.onArmed = [this] {
        if (layer_) layer_->onClickBoxMenu();
        setTouchNormal();
    };
    hooks.onRefused = [this](const eng::Vec2& screen) { onForbiddenTouch(screen); };
    hooks.toMap = [this](const eng::Vec2& screen) {
        return layer_ ? layer_->convertToGameSpase(screen) : screen;
    };
    const bool online = scene_ && scene_->getGameMode() == kGameModeMultiplayer;
    const char* file = online ? "ini/gamescene/online_boxmenu.xml" : "ini/gamescene/boxmenu.xml";
    boxMenu_ = BoxMenu::create(board(), file, std::move(hooks));
    if (boxMenu_) addChild(boxMenu_.get(), kMenuZOrder);
}

void GameInterface::createKeyboardListener() {
    keyboard_ = eng::KeyboardListener::create();
    keyboard_->onReleased = [this](eng::KeyCode key) { onKey(key); };
    eng::Director::instance().eventDispatcher().addListener(keyboard_, this);
}

void GameInterface::onKey(eng::KeyCode key) {
    if (key == eng::KeyCode::Back) {
        // While the interface is disabled the back key does nothing.
        if (scene_ && enabled_) scene_->openPause(this);
        return;
    }
    if (!isTestDevice() || !isTestModeActive()) return;
    static const std::pair<eng::KeyCode, const char*> kKeys[] = {
        {eng::KeyCode::F1, "R 1"},    {eng::KeyCode::F2, "R 5"},  {eng::KeyCode::F3, "R 9"},
        {eng::KeyCode::F4, "R 0"},    {eng::KeyCode::F5, "R 99"}, {eng::KeyCode::F6, "WIN"},
        {eng::KeyCode::F7, "+GEARs"}, {eng::KeyCode::F8, "+GEMs"}};
    for (const auto& [code, name] : kKeys) {
        if (code != key) continue;
        // The key presses the button itself, so both take the same path; if createDevMenu did not
        // run, the list is empty and the key has no effect.
        for (const auto& button : devButtons_)
            if (button->getName() == name) button->on_click();
    }
}

// Makes the listeners without adding them to the dispatcher; updateTouchListeners adds the one
// that belongs to the requested mode.
void GameInterface::createModeListeners() {
    // Skill listeners in the order of the modes they serve: skills 0, 1, 3 and 2.
    for (int skill : {kSkillDesant, kSkillBomb, kSkillLoot, kSkillHero}) {
        auto listener = eng::TouchOneByOneListener::create();
        listener->swallowTouches = true;
        listener->onBegan = [this](const eng::Touch&) { return enabled_; };
        listener->onEnded = [this, skill](const eng::Touch& touch) { onTouchSkillEnded(touch, skill); };
        skillListeners_[skill] = listener;
    }
    heroListener_ = eng::TouchOneByOneListener::create();
    heroListener_->swallowTouches = true;
    // The map-touch handler sees the whole touch, so a tap on a place or a tower selects it
    // instead of sending the hero there.
    heroListener_->onBegan = [this](const eng::Touch& touch) {
        if (!enabled_) return false;
        onMapTouchesBegan({&touch});
        return true;
    };
    heroListener_->onMoved = [this](const eng::Touch& touch) { onMapTouchesMoved({&touch}); };
    heroListener_->onEnded = [this](const eng::Touch& touch) { onTouchHeroEnded(touch); };
    // A cancelled touch ends the map handling but, unlike onEnded, gives the hero no order.
    heroListener_->onCancelled = [this](const eng::Touch& touch) { onMapTouchesEnded({&touch}); };
}

// Null for kTouchDisabled and any other mode not listed: updateTouchListeners then removes the old
// listener and adds none.
eng::EventListener* GameInterface::listenerOfMode(int mode) const {
    switch (mode) {
        case kTouchNormal:
            return mapListener_.get();
        case kTouchSkillDesant:
            return skillListeners_[kSkillDesant].get();
        case kTouchSkillBomb:
            return skillListeners_[kSkillBomb].get();
        case kTouchHero:
            return heroListener_.get();
        case kTouchSkillHero:
            return skillListeners_[kSkillHero].get();
        case kTouchSkillLoot:
            return skillListeners_[kSkillLoot].get();
        default:
            return nullptr;
    }
}

// --- enabling and touch modes

void GameInterface::setEnabled(bool on) {
    // The skill and hero listeners and the back key read this flag, so it stops them without
    // changing the touch mode.
    enabled_ = on;
    // Both conditions count: before the start the menu stays off even when on is true.
    if (menu_) menu_->setEnabled(on && gameStarted_);
    if (boxMenu_) boxMenu_->setEnabled(on);
    if (!layer_) return;
    // The layer's menus close on either call, enabling or disabling.
    layer_->closeMenuTower();
    layer_->closeMenuCreateTower();
    layer_->closeMenuDig();
}

void GameInterface::setTouchNormal() {
    // The event runs at once, while the listener changes only in updateTouchListeners.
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
    // A number outside 0 to 3 is refused before the event, and the earlier request stands.
    if (skill < 0 || skill > 3) return;
    if (button) runEvent("select_" + button->getName());
    requestedTouchMode_ = modeOfSkill(skill);
}

// Carries out the latest request. Several requests between two calls collapse into one, and a
// request for the current mode does nothing, not even the button reset.
void GameInterface::updateTouchListeners() {
    if (requestedTouchMode_ == touchMode_) return;
    auto& dispatcher = eng::Director::instance().eventDispatcher();
    if (eng::EventListener* current = listenerOfMode(touchMode_)) dispatcher.removeListener(current);
    if (eng::EventListener* next = listenerOfMode(requestedTouchMode_))
        dispatcher.addListener(eng::RefPtr<eng::EventListener>(next), this);
    // A skill mode keeps the button just armed for it; every other mode lets it go.
    const bool skillMode = requestedTouchMode_ == kTouchSkillDesant ||
                           requestedTouchMode_ == kTouchSkillBomb || requestedTouchMode_ == kTouchSkillHero ||
                           requestedTouchMode_ == kTouchSkillLoot;
    if (!skillMode) resetSkillButtons();
    const int mode = requestedTouchMode_;
    // Stored before selectHero: if that reports back through onSelectHero(nullptr) while
    // touchMode_ still says hero, the handler would request normal mode and cancel a skill mode
    // just entered.
    touchMode_ = mode;
    // Hero mode keeps its hero: clearing it there would leave hero mode at once.
    if (mode != kTouchHero && layer_ && layer_->getSelectedHero()) layer_->selectHero(nullptr);
}

// Drops the armed button and takes the cancel look off all skill buttons, so the caller need not
// know which one was armed.
void GameInterface::resetSkillButtons() {
    armed_.reset();
    for (MenuItemCooldown* button : {desant_.get(), bomb_.get(), lootPicker_.get()})
        if (button) button->showCancel(false);
    for (auto& [hero, buttons] : heroSkills_)
        for (auto& button : buttons) button->showCancel(false);
}

// --- what the layer tells

void GameInterface::onStartGame() {
    gameStarted_ = true;
    setTouchNormal();
    // An interface disabled before the start keeps its menu off until setEnabled(true).
    if (menu_) menu_->setEnabled(enabled_);
    // The skill table is read with the level, after the buttons were made.
    const std::pair<MenuItemCooldown*, const char*> standard[] = {
        {desant_.get(), "desant"}, {bomb_.get(), "airplane"}, {lootPicker_.get(), "lootpicker"}};
    for (const auto& [button, params] : standard) {
        if (!button) continue;
        // The duration goes in before run, so that the first cooldown already uses the value from
        // the table.
        button->setDuration(skillCooldown(board(), params));
        button->run();
    }
    createHeroMenu();
    runSkillButtons();
}

// Buttons of dead heroes are passed over; onHeroResurrected runs them when the hero returns.
void GameInterface::runSkillButtons() {
    for (auto& [hero, buttons] : heroSkills_)
        for (auto& button : buttons)
            if (hero->current_state_id() != MachineUnit::kStateDeath) button->run();
}

// Null for the hero skill, which may have several buttons; getHeroSkillButtons returns those.
MenuItemCooldown* GameInterface::getSkillButton(int skill) const {
    switch (skill) {
        case kSkillDesant:
            return desant_.get();
        case kSkillBomb:
            return bomb_.get();
        case kSkillLoot:
            return lootPicker_.get();
        default:
            return nullptr;
    }
}

// The pointers are borrowed from heroSkills_, which keeps the buttons; a hero without an entry
// gives an empty list.
std::vector<MenuItemCooldown*> GameInterface::getHeroSkillButtons(Hero* hero) const {
    std::vector<MenuItemCooldown*> found;
    for (const auto& [owner, buttons] : heroSkills_)
        if (owner.get() == hero)
            for (const auto& button : buttons) found.push_back(button.get());
    return found;
}

// Leaves hero mode only, so a skill waiting for its target stays armed.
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
    // A null hero takes the mark off all icons, because the test also needs hero to be set.
    for (auto& icon : heroIcons_) icon->showCancel(hero && icon->getHero() == hero);
    // Deselecting asks for normal mode only from hero mode, current or requested; without that
    // test, clearing the hero on entry to a skill mode would cancel the skill.
    if (hero)
        setTouchHero();
    else if (touchMode_ == kTouchHero || requestedTouchMode_ == kTouchHero)
        setTouchNormal();
}

void GameInterface::onHeroDead(Hero* hero) {
    for (auto& [owner, buttons] : heroSkills_) {
        if (owner.get() != hero) continue;
        for (auto& button : buttons) {
            // A skill of the dead hero that waits for its target is let go, otherwise the next tap
            // on the map could still use it.
            if (button == armed_) {
                armed_.reset();
                // The request is tested too, because the skill mode may be asked for but not yet
                // entered.
                if (touchMode_ == kTouchSkillHero || requestedTouchMode_ == kTouchSkillHero) setTouchNormal();
            }
            button->stop();
        }
    }
    for (auto& icon : heroIcons_)
        if (icon->getHero() == hero) icon->setDead(true);
}

void GameInterface::onHeroResurrected(Hero* hero) {
    for (auto& [owner, buttons] : heroSkills_)
        if (owner.get() == hero)
            for (auto& button : buttons) button->run();
    for (auto& icon : heroIcons_)
        if (icon->getHero() == hero) icon->setDead(false);
}

bool GameInterface::isBoxMenuItemSelected() const {
    return boxMenu_ && boxMenu_->isItemSelected();
}

void GameInterface::refreshBonusBox() {
    if (boxMenu_) boxMenu_->refresh();
}

// --- skills

void GameInterface::closeMenus() {
    if (boxMenu_) boxMenu_->close();
    if (!layer_) return;
    layer_->closeMenuTower();
    layer_->closeMenuCreateTower();
    layer_->closeMenuDig();
    layer_->resetSelectedPlace();
    layer_->selectUnit(nullptr);
}

void GameInterface::menuSkill(MenuItemCooldown* button, int skill) {
    if (!button) return;
    closeMenus();
    // A second tap on the armed button cancels the skill; a tap on another button moves the arming
    // over to that one.
    if (armed_ == button) {
        button->showCancel(false);
        setTouchNormal();
        updateTouchListeners();
    } else {
        // Back to normal at once, so the new skill's mode starts clean on the next frame.
        setTouchNormal();
        updateTouchListeners();
        // The cancel look and armed_ are set after updateTouchListeners, because a change to
        // normal mode there clears both through resetSkillButtons.
        button->showCancel(true);
        armed_ = button;
        setTouchSkill(button, skill);
    }
    TutorialManager::shared().dispatch("clickskillbutton");
}

// Searches the button lists for the owner. index may be null; it receives the button's place in
// its hero's list and is left untouched when nothing is found.
Hero* GameInterface::heroOfButton(MenuItemCooldown* button, size_t* index) const {
    for (const auto& [hero, buttons] : heroSkills_)
        for (size_t i = 0; i < buttons.size(); ++i)
            if (buttons[i].get() == button) {
                if (index) *index = i;
                return hero.get();
            }
    return nullptr;
}

// Uses the armed skill at the point where the finger was lifted. Success runs the button and asks
// for normal mode; failure shows the forbidden mark and leaves the skill armed, so the player can
// try another point.
void GameInterface::onTouchSkillEnded(const eng::Touch& touch, int skill) {
    GameBoard* b = board();
    if (!b || !armed_) return;
    const eng::Vec2 point = layer_ ? layer_->convertToGameSpase(touch.location) : touch.location;
    std::string name;
    UnitActiveSkill* active = nullptr;
    bool created = false;
    switch (skill) {
        case kSkillDesant:
            name = "desant";
            break;
        case kSkillBomb:
            // Earth is tried before sea, so a point near both kinds of route gives
            // "airplane_earth". Near neither, name stays empty and the tap is refused below.
            if (b->checkPointOnRoute(point, b->getDistanceToRoad(), kUnitLayerEarth))
                name = "airplane_earth";
            else if (b->checkPointOnRoute(point, b->getDistanceToRoad(), kUnitLayerSea))
                name = "airplane_water";
            break;
        case kSkillLoot:
            // The manager makes the picker itself and its answer is final, so the board's creation
            // below is skipped for loot.
            created = loot_ && loot_->createPicker(point);
            break;
        case kSkillHero: {
            size_t index = 0;
            if (Hero* hero = heroOfButton(armed_.get(), &index)) {
                // The hero's own skill name goes first; only when it is empty does the button's
                // index choose among the active skills.
                name = hero->getSkill();
                if (name.empty() && index < hero->getActiveSkills().size())
                    active = hero->getActiveSkills()[index].get();
            }
            break;
        }
        default:
            return;
    }
    if (skill != kSkillLoot) {
        // An empty name never reaches the board. For a hero's active skill it is empty on purpose,
        // and startExecution does the work instead.
        created = !name.empty() && b->createActiveSkillUnit(name, point, 0, 1);
        if (!created && active) created = active->startExecution(point);
    }
    if (!created) {
        onForbiddenTouch(touch.location);
        return;
    }
    // Has to come before armed_.reset(), which drops the pointer to the button.
    armed_->run();
    static const char* const kEvents[] = {"usedesant", "useairbomb", "", "uselootpicker"};
    // The table is indexed by the skill number; entry 2 is empty because a hero's event is built
    // from the skill's name, as "use" plus that name.
    std::string event = skill == kSkillHero ? "use" + (active ? active->getName() : name) : kEvents[skill];
    TutorialManager::shared().dispatch(event);
    armed_.reset();
    // This only files the request, so the listener is not removed from the dispatcher inside its
    // own callback.
    setTouchNormal();
}

// --- heroes

void GameInterface::createHeroMenu() {
    GameBoard* b = board();
    if (!b || scrollOnly_ || !menu_) return;
    const bool online = scene_ && scene_->getGameMode() == kGameModeMultiplayer;
    const GameBoard::UnitList& heroes = b->getHeroes();
    bool created = false;
    for (size_t i = 0; i < heroes.size(); ++i) {
        auto* hero = dynamic_cast<Hero*>(heroes[i].get());
        // Heroes that already have an icon are skipped, so a repeated call adds only the new ones.
        if (!hero || iconOf(hero)) continue;
        IntrusivePtr<HeroIcon> icon;
        {
            // The macro has to exist while HeroIcon::create runs, so that the layout can use
            // hero_name; the block ends it right after.
            macros::Temporal heroName({{"hero_name", hero->getName()}});
            icon = HeroIcon::create(
                hero, online ? "ini/gamescene/online_heroicon.xml" : "ini/gamescene/heroicon.xml",
                [this](eng::Ref* sender) { menuHero(dynamic_cast<HeroIcon*>(sender)); });
        }
        if (!icon) continue;
        // The number is the hero's place in getHeroes, not a count of icons: if the first entry is
        // skipped, the second is still "hero2" and reads "button_hero2".
        const std::string index = std::to_string(i + 1);
        icon->setName("hero" + index);
        icon->setPosition(strToPoint(getParamCollection().get("button_hero" + index, "0x0")));
        menu_->addChild(icon.get());
        heroIcons_.push_back(icon);
        createHeroSkillButtons(hero);
        created = true;
    }
    if (layer_ && created) layer_->runEvent("showheromenu");
    // A hero added after the start gets no onStartGame call any more, so the buttons are run here.
    if (gameStarted_ && created) runSkillButtons();
}

void GameInterface::createHeroSkillButtons(Hero* hero) {
    std::vector<std::pair<std::string, size_t>> skills;  // name, slot level
    const std::vector<unsigned> levels = HeroExp::shared().skills(hero->getName());
    // A skill from getSkill replaces the whole list of active skills, the same choice
    // onTouchSkillEnded makes.
    if (!hero->getSkill().empty()) {
        skills.push_back({hero->getSkill(), 0});
    } else {
        // Keep the order of getActiveSkills, because onTouchSkillEnded uses a button's place in
        // the list as the index there.
        for (const auto& active : hero->getActiveSkills()) {
            // The text is an index into levels: "1" with levels {0, 2} gives level 2, by which
            // skillCooldown picks the cooldown. An index out of range gives level 0.
            int slot = strToInt(active->getNeedUnitSkill());
            size_t level = slot >= 0 && size_t(slot) < levels.size() ? levels[size_t(slot)] : 0;
            skills.push_back({active->getName(), level});
        }
    }
    std::vector<IntrusivePtr<MenuItemCooldown>>& buttons = heroSkillsOf(hero);
    for (const auto& [skill, level] : skills) {
        // The endings _1, _2 and _3 are the disabled, normal and cancel pictures of the skill.
        const std::string base = gameSceneImage("button_" + skill);
        auto button = MenuItemCooldown::create(
            base + "_1.png", base + "_2.png", skillCooldown(board(), skill, level),
            [this](eng::Ref* sender) { menuSkill(dynamic_cast<MenuItemCooldown*>(sender), kSkillHero); },
            base + "_3.png");
        if (!button) continue;
        // The count runs on across heroes: two skills of the first hero and one of the second make
        // heroskill1, heroskill2 and heroskill3.
        const std::string index = std::to_string(++heroSkillCount_);
        button->setName("heroskill" + index);
        button->setSound(kButtonSound);
        button->setEnabled(false);
        if (eng::FileService::instance().exists(kSkillOverrides)) {
            // The overrides may name pictures by the skill: macro "skill_name".
            macros::Temporal skillName({{"skill_name", skill}});
            button->NodeExt::load(kSkillOverrides);
        }
        // Set after the overrides are loaded, so this interface's parameter decides the place;
        // without one the button goes to "0x0".
        button->setPosition(strToPoint(getParamCollection().get("button_heroskill" + index, "0x0")));
        menu_->addChild(button.get());
        buttons.push_back(button);
    }
}

// Makes an empty entry for a hero not listed yet. The result refers into heroSkills_, so do not
// hold it while another hero is added.
std::vector<IntrusivePtr<MenuItemCooldown>>& GameInterface::heroSkillsOf(Hero* hero) {
    for (auto& [owner, buttons] : heroSkills_)
        if (owner.get() == hero) return buttons;
    // The entry holds a counted reference, so the hero outlives removal from the board for as long
    // as its buttons are listed.
    heroSkills_.push_back({IntrusivePtr<Hero>(hero), {}});
    return heroSkills_.back().second;
}

HeroIcon* GameInterface::iconOf(Hero* hero) const {
    for (const auto& icon : heroIcons_)
        if (icon->getHero() == hero) return icon.get();
    return nullptr;
}

void GameInterface::menuHero(HeroIcon* icon) {
    if (!icon || !layer_) return;
    // The portrait of a dead hero asks for resurrection and changes neither the selection nor the
    // touch mode.
    if (icon->isDead()) {
        icon->resurrect();
        return;
    }
    // Read before selectHero, or a second tap on the same hero could not be told from a change of
    // hero.
    Hero* before = layer_->getSelectedHero();
    layer_->selectHero(icon->getHero());
    if (boxMenu_) boxMenu_->close();
    // A second tap on the selected hero's portrait lets it go: normal mode clears it.
    if (layer_->getSelectedHero() == before)
        setTouchNormal();
    else
        setTouchHero();
}

void GameInterface::onTouchHeroEnded(const eng::Touch& touch) {
    // Goes first, because tapHandled_ is read right after it to learn whether the map handling has
    // used the tap.
    onMapTouchesEnded({&touch});
    if (tapHandled_ || !layer_) return;
    // The limit itself still counts as a tap: from (10, 10) to (90, 70) is 80 by 60, a length of
    // exactly 100, and the hero walks.
    if ((touch.location - touch.startLocation).length() > kHeroTapDistance) return;
    Hero* hero = layer_->getSelectedHero();
    GameBoard* b = board();
    if (hero && b) b->moveHero(hero, layer_->convertToGameSpase(touch.location));
}

// --- wave icons

bool GameInterface::createIconForWave(const TripleRoute::Points& lane, const WaveInfo& wave, int routeType,
                                      const std::vector<std::string>& texts, float delay) {
    if (scrollOnly_ || !layer_) return false;
    // An empty lane has no first point, so the icon starts from a default one.
    const eng::Vec2 start = lane.empty() ? eng::Vec2() : lane.front();
    GameLayer* layer = layer_;
    auto icon = WaveIcon::create(
        layer_->getObjectsNode(), start, delay, waveCooldown_,
        [layer](WaveIcon* icon, float elapsed, float total) { layer->startWave(icon, elapsed, total); },
        routeType);
    // Without its picture the icon could never show nor be tapped: the layer then calls the
    // wave itself, so content without the art still plays.
    if (!icon || !icon->getButton()) return false;
    addChild(icon.get(), kWaveIconZOrder);
    waveIcons_.push_back(icon);
    // Tutorials can wait for the icon of one level: for level index 3 the event is
    // "level3_waveicon".
    if (GameBoard* b = board())
        TutorialManager::shared().dispatch("level" + std::to_string(b->getCurrentLevelIndex()) + "_waveicon");
    return true;
}

void GameInterface::showWaveIcons() {
    for (auto& icon : waveIcons_) icon->setActive(true);
}

void GameInterface::updateWaveIcons(float dt) {
    // An icon's call removes every icon and empties the list, which ends the walk.
    for (size_t i = 0; i < waveIcons_.size(); ++i) {
        // This copy keeps the icon alive if its own update takes it out of waveIcons_; the loop
        // then tests the index against the new size.
        IntrusivePtr<WaveIcon> icon = waveIcons_[i];
        icon->update(dt);
    }
}

void GameInterface::removeIconsForWave() {
    // waveIcons_ is emptied before any icon is removed, so code called during the removal finds no
    // icons there; the local list holds them until the loop is done.
    std::vector<IntrusivePtr<WaveIcon>> icons;
    icons.swap(waveIcons_);
    for (auto& icon : icons) icon->removeFromParent();
}

// --- marks

void GameInterface::showMark(const std::string& image, const eng::Vec2& screenPoint, bool bounce) {
    IntrusivePtr<eng::Sprite> mark = ImageManager::shared().sprite(gameSceneImage(image));
    if (!mark) return;
    mark->setName(image);
    mark->setPosition(convertToNodeSpace(screenPoint));
    // The mark grows from nothing to full size in half a second, fading at the same time, and then
    // removes itself, so no pointer to it is kept.
    mark->setScale(0);
    addChild(mark.get(), kMarkZOrder);
    eng::RefPtr<eng::ActionInterval> grow = eng::ScaleTo::create(0.5f, 1);
    // The easing wraps the growth alone; the fade keeps an even pace.
    if (bounce) grow = eng::Ease::create(grow, eng::EaseCurve::BounceOut);
    mark->runAction(eng::Spawn::create(
        {eng::Sequence::create({grow, eng::RemoveSelf::create()}), eng::FadeTo::create(0.5f, 128)}));
}

void GameInterface::onEmptyTouch(const eng::Vec2& screenPoint) {
    showMark("empty_touch.png", screenPoint, false);
}

void GameInterface::onForbiddenTouch(const eng::Vec2& screenPoint) {
    showMark("icon_x.png", screenPoint, true);
}

// --- the duel and callbacks

void GameInterface::connectStatus(bool connected) {
    // Only the step from connected to not connected counts, so a repeated false is not reported
    // again.
    bool lost = connected_ && !connected;
    connected_ = connected;
    if (!lost) return;
    // The duel's connector reports its state with the lobby; until then the message names
    // the opponent's side.
    log_once("GameInterface: the duel connection was lost; the message box comes with the duel");
}

MenuCallback GameInterface::get_callback_by_description(const std::string& description) {
    // rfind with position 0 can match only at the start, which makes this a prefix test:
    // "shop:gold" passes and "openshop" does not.
    if (description.rfind("shop:", 0) == 0) {
        return [description](eng::Ref*) {
            log_once("GameInterface: %s waits for the shop windows", description);
        };
    }
    if (description == "openshop")
        return [this](eng::Ref* sender) {
            if (scene_) scene_->openShop(sender, true);
        };
    return NodeExt::get_callback_by_description(description);
}

void GameInterface::onLoaded() {
    NodeExt::onLoaded();
    // The layout places the buttons made in code by their paths.
    placeButtons();
}

// Places the fixed controls only; hero icons and hero skill buttons take their places when
// createHeroMenu makes them.
void GameInterface::placeButtons() {
    for (eng::Node* button :
         {static_cast<eng::Node*>(shop_.get()), static_cast<eng::Node*>(pause_.get()),
          static_cast<eng::Node*>(rateNormal_.get()), static_cast<eng::Node*>(rateFast_.get()),
          static_cast<eng::Node*>(desant_.get()), static_cast<eng::Node*>(bomb_.get()),
          static_cast<eng::Node*>(lootPicker_.get())}) {
        if (!button) continue;
        std::string at = getParamCollection().get("button_" + button->getName());
        // The desant button looks for "button_desant"; where the layout has no such parameter, the
        // button stays where it is.
        if (!at.empty()) button->setPosition(strToPoint(at));
    }
    if (boxMenu_) {
        std::string at = getParamCollection().get("boxmenu");
        if (!at.empty()) boxMenu_->setPosition(strToPoint(at));
    }
}
