/*
 * Builds the two launch windows by publishing a level's figures as macros and then loading a
 * layout that uses them, so the macros must be set before the load. Variant 2 keeps its macros and
 * switches between a normal and a hard pane, with `mode` deciding in fetch() what is visible.
 * Variant 1 erases its macros after the load, adds the preview pictures and stars in code, and
 * shows a lock instead of the hard pane until the level is passed.
 */
#include "meta/launch_level_layer.h"

#include "board/level_params.h"
#include "engine/sprite.h"
#include "markup/config.h"
#include "markup/language.h"
#include "markup/log.h"
#include "markup/macros.h"
#include "markup/split.h"
#include "markup/user_data.h"
#include "markup/values.h"
#include "meta/map_layer.h"
#include "meta/map_windows.h"
#include "services/play_servises.h"

namespace {

int price(int level, int mode) {
    // The type of payment is dropped; the layouts are given the amount alone.
    int type = 0, amount = 0;
    LevelParams::shared().getPayForLevel(level, mode, type, amount);
    return amount;
}

// The macros of the first table; variant 1 adds its own and removes them all again.
const char* const kSharedMacros[] = {"cost_normalmode", "cost_hardmode",      "gold_normalmode",
                                     "gold_hardmode",   "tickets_normalmode", "tickets_hardmode",
                                     "preview_caption"};
// Must list each macro that LaunchLevelLayer::init sets itself, as kSharedMacros must match
// setShared(); a name left out would stay defined after the window is loaded.
const char* const kVariant1Macros[] = {"gear_normalmode",    "gear_hardmode",    "waves_normalmode",
                                       "waves_hardmode",     "lives_normalmode", "lives_hardmode",
                                       "exclude_normalmode", "exclude_hardmode"};

void setShared(int i) {
    auto& levels = LevelParams::shared();
    macros::set("cost_normalmode", toStr(price(i, kGameModeNormal)));
    macros::set("cost_hardmode", toStr(price(i, kGameModeHard)));
    macros::set("gold_normalmode", toStr(levels.getAwardGold(i, 3, kGameModeNormal)));
    macros::set("gold_hardmode", toStr(levels.getAwardGold(i, 1, kGameModeHard)));
    macros::set("tickets_normalmode", toStr(levels.getTickets(i, kGameModeNormal)));
    macros::set("tickets_hardmode", toStr(levels.getTickets(i, kGameModeHard)));
    macros::set("preview_caption", Language::shared().string("gamechoose_level") + toStr(i + 1));
}

// A path the layout lacks is skipped, so a layout may leave out panes or captions.
void showChild(NodeExt* window, const std::string& path, bool on) {
    if (eng::Node* node = window->getChildByPath(path)) node->setVisible(on);
}

}  // namespace

void setLaunchMacros(int i) {
    auto& config = Config::shared();
    auto& user = UserData::shared();
    setShared(i);
    macros::set("levelindex", toStr(i + 1));
    bool fuel = config.get<bool>("useFuel");
    macros::set("use_fuel", toStr(fuel));
    macros::set("unuse_fuel", toStr(!fuel));
    // The index counts from 0: with "minLevelHero" 3, heroes first appear at i = 3, which
    // "levelindex" shows as 4.
    macros::set("with_heroes", toStr(i >= config.get<int>("minLevelHero") && config.get<bool>("useHero")));
    int best = user.level_getScoresByIndex(i);
    int maxStars = LevelParams::shared().getMaxStars(i, kGameModeNormal);
    // With a best result of 2 and 3 possible stars, the first two macros are true and the third is
    // false.
    for (int k = 1; k <= maxStars; ++k) macros::set("star" + toStr(k) + "_visible", toStr(k <= best));
    // The hard star shows by either record: the level's own hard counter, or a best result above
    // 3.
    macros::set("starhard_visible", toStr(user.get_int("levelstarsh_" + toStr(i)) >= 1 || best > 3));
}

// --- variant 2

bool LaunchLevelLayer2::init(int index, bool survival) {
    if (!LayerExt::init() || !LayerBlur::init()) return false;
    mode = survival ? kGameModeSurvival : kGameModeNormal;
    levelIndex = index;
    setLaunchMacros(index);
    NodeExt::load("ini/map", survival ? "choose2_survival.xml" : "choose2.xml");
    fetch();
    setDispatchBackButton(true);
    if (survival) PlayServises::init(true);
    return true;
}

// Survival matches neither test, so whichever of these four nodes exist are hidden.
void LaunchLevelLayer2::fetch() {
    showChild(this, "normal", mode == kGameModeNormal);
    showChild(this, "caption/normal", mode == kGameModeNormal);
    showChild(this, "hard", mode == kGameModeHard);
    showChild(this, "caption/hard", mode == kGameModeHard);
}

void LaunchLevelLayer2::onEnter() {
    LayerExt::onEnter();
    fetch();
}

// Nothing is reloaded here: the macros for both modes were set before the layout was loaded, so
// switching the visible pane is enough.
void LaunchLevelLayer2::cb_gamemode(bool hard) {
    mode = hard ? kGameModeHard : kGameModeNormal;
    fetch();
}

MenuCallback LaunchLevelLayer2::get_callback_by_description(const std::string& name) {
    if (name == "normal") return [this](eng::Ref*) { cb_gamemode(false); };
    if (name == "hard") return [this](eng::Ref*) { cb_gamemode(true); };
    if (name == "close") return [this](eng::Ref*) { disappearance(); };
    if (name == "leaderboards_level") return [this](eng::Ref*) { Leaderboard::openLevel(levelIndex); };
    if (name == "leaderboards_total") return [](eng::Ref*) { Leaderboard::openGLobal(); };
    return LayerExt::get_callback_by_description(name);
}

void LaunchLevelLayer2::visitContent(eng::Renderer& renderer, const eng::AffineTransform& transform,
                                     uint32_t flags) {
    // Must call the base class's visit; this class's own would lead back here without end.
    LayerExt::visit(renderer, transform, flags);
}

void LaunchLevelLayer2::visit(eng::Renderer& renderer, const eng::AffineTransform& transform,
                              uint32_t flags) {
    if (getIsUseBlur())
        visitWithBlur(renderer, transform, flags);
    else
        visitContent(renderer, transform, flags);
}

// --- variant 1

namespace {

// Places the star picture at each position of `list` ("AxB,CxD,...") inside `slot`'s child
// "stars".
void placeStars(NodeExt* slot, const std::string& image, const std::string& list) {
    eng::Node* stars = slot->getChildByPath("stars");
    if (!stars) return;
    // "10x20,30x40" gives two stars; a picture that cannot be created adds none.
    for (std::string_view at : splitViews(list, ","))
        if (auto star = eng::Sprite::create(image)) {
            star->setPosition(strToPoint(at));
            stars->addChild(star.get());
        }
}

}  // namespace

bool LaunchLevelLayer::init(int i) {
    if (!LayerExt::init()) return false;
    auto& levels = LevelParams::shared();
    setShared(i);
    macros::set("gear_normalmode", toStr(levels.getStartGear(i, kGameModeNormal)));
    macros::set("gear_hardmode", toStr(levels.getStartGear(i, kGameModeHard)));
    macros::set("waves_normalmode", toStr(levels.getWaveCount(i, kGameModeNormal)));
    macros::set("waves_hardmode", toStr(levels.getWaveCount(i, kGameModeHard)));
    macros::set("lives_normalmode", toStr(levels.getLives(i, kGameModeNormal)));
    macros::set("lives_hardmode", toStr(levels.getLives(i, kGameModeHard)));
    macros::set("exclude_normalmode", "");
    macros::set("exclude_hardmode", levels.getExclude(i, kGameModeHard));
    NodeExt::load("ini/map/choose.xml");
    for (const char* name : kSharedMacros) macros::erase(name);
    for (const char* name : kVariant1Macros) macros::erase(name);
    MapLayer::prepairNodeByConfiguration(this);
    MapLayer::addTapCatcher(this);

    std::string sizeText = params.get("previewSize");
    eng::Vec2 size = sizeText.empty() ? eng::Vec2{280, 270} : strToPoint(sizeText);
    for (const char* name : {"preview", "preview2"}) {
        eng::Node* holder = getChildByPath(name);
        if (!holder) continue;
        auto picture = eng::Sprite::create("images/maps/map" + toStr(i + 1) + ".jpg");
        if (!picture) continue;
        eng::Size own = picture->getContentSize();
        // Each axis is scaled by itself, so the picture fills the size exactly and may be
        // stretched: 560 by 270 shown at 280 by 270 gets 0.5 and 1. The test for zero avoids a
        // division by zero.
        if (own.width > 0 && own.height > 0) picture->setScale(size.x / own.width, size.y / own.height);
        holder->addChild(picture.get(), -1);
    }

    auto* normal = dynamic_cast<NodeExt*>(getChildByPath("normal"));
    auto* hard = dynamic_cast<NodeExt*>(getChildByPath("hard"));
    // The macros are already erased here, so a refused window leaves none of them behind.
    if (!normal || !hard) {
        log_once("The launch window \"ini/map/choose.xml\" lacks its \"normal\" or \"hard\" pane");
        return false;
    }
    // Both panes use the normal pane's star picture; the hard pane supplies just the positions,
    // under "star1" when its mode gives one star.
    std::string image = normal->getParamCollection().get("starimage");
    placeStars(normal, image, normal->getParamCollection().get("star3"));
    int hardStars = levels.getMaxStars(i, kGameModeHard);
    placeStars(hard, image, hard->getParamCollection().get("star" + toStr(hardStars)));

    // With 3 levels passed, indices 0 to 2 have the hard pane open and index 3 shows the lock.
    bool finished = i < UserData::shared().level_getCountPassed();
    showChild(this, "hard", finished);
    showChild(this, "hard_lock", !finished);
    setKeyDispatcherBackButton(this);
    runEvent("onenter");
    return true;
}

MenuCallback LaunchLevelLayer::get_callback_by_description(const std::string& name) {
    // Closing is handed to the layout's "onexit" event; unlike variant 2, disappearance() is not
    // called here.
    if (name == "close") return [this](eng::Ref*) { runEvent("onexit"); };
    return LayerExt::get_callback_by_description(name);
}
