/*
 * Shows battle counters as labels and icons that follow observers on the score counters and on the
 * board's wave generator. Setup runs in a fixed order: load the layout, find the labels, make the
 * missing ones, subscribe and draw the current values, then load the overlay. Each handler
 * compares or formats the new value and either sets the text or starts a tagged action, the tag
 * keeping two actions of a kind off the same node. The last gold and lives are remembered per side
 * to spot repeats and losses.
 */
#include "battle_ui/score_node.h"

#include <algorithm>

#include "battle_ui/game_layer.h"
#include "board/game_board.h"
#include "board/score_counter.h"
#include "engine/action_ease.h"
#include "engine/action_transform.h"
#include "engine/file_service.h"
#include "markup/action_text.h"
#include "markup/config.h"
#include "markup/image_manager.h"
#include "markup/resources.h"
#include "markup/text.h"
#include "units/unit.h"

namespace {
constexpr const char* kScoresOverlay = "ini/gamescene/scores.xml";
constexpr const char* kFallbackFont = "fonts/font.fnt";
// A pulse grows to 1.5 times the resting scale in half a second and shrinks back in another half.
constexpr float kPulseScale = 1.5f;
constexpr float kPulseHalf = 0.5f;

std::string gameSceneImage(const char* file) {
    return Config::shared().get("resourceGameSceneFolder") + file;
}

std::string strokeFont() {
    return eng::FileService::instance().exists(kFontStroke) ? kFontStroke : kFallbackFont;
}
}  // namespace

IntrusivePtr<ScoreNode> ScoreNode::create(GameLayer* layer, const std::string& file) {
    return createAndInit<ScoreNode>(layer, file);
}

ScoreNode::~ScoreNode() {
    // Nothing was registered if init stopped early or only the plain `init()` ran.
    if (!subscribed_) return;
    const auto key = int64_t(objectId());
    for (unsigned counter :
         {ScoreCounter::kBattleGold, ScoreCounter::kBattleLives, ScoreCounter::kBattleScore,
          ScoreCounter::kOpponentGold, ScoreCounter::kOpponentLives, ScoreCounter::kOpponentScore})
        ScoreCounter::shared().observer(counter).remove(key);
    if (board_) board_->getWaveGenerator().observers().remove(key);
}

bool ScoreNode::init(GameLayer* layer, const std::string& file) {
    if (!NodeExt::init()) return false;
    layer_ = layer;
    board_ = IntrusivePtr<GameBoard>(layer ? layer->getGameBoard() : nullptr);
    setName("scorenode");
    if (!file.empty()) NodeExt::load(file);

    waves_ = labelAt("pathto_waves", "waves");
    health_ = labelAt("pathto_health", "health");
    healthIcon_ = nodeAt("pathto_healthicon", "healthicon");
    gold_ = labelAt("pathto_gold", "gold");
    survival_ = labelAt("pathto_survivalscore", "survivalscore");
    healthOpponent_ = labelAt("pathto_health_opponent", "health");
    healthIconOpponent_ = nodeAt("pathto_healthicon_opponent", "healthicon");
    goldOpponent_ = labelAt("pathto_gold_opponent", "gold");
    survivalOpponent_ = labelAt("pathto_survivalscore_opponent", "survivalscore");
    // This has to follow the lookups, since a label is made only where its pointer is still null.
    createMissingLabels();
    // This is settled before `subscribe()`, which already draws the wave counter and reads the
    // flag.
    infinityFormat_ = !getParamCollection().isExist("waves_format_infinity");

    subscribe();
    // The overlay comes last, so it is applied to a node that already has its fallback labels and
    // icons.
    if (eng::FileService::instance().exists(kScoresOverlay)) NodeExt::load(kScoresOverlay);
    return true;
}

eng::Label* ScoreNode::labelAt(const char* key, const char* fallback) {
    return dynamic_cast<eng::Label*>(nodeAt(key, fallback));
}

eng::Node* ScoreNode::nodeAt(const char* key, const char* fallback) {
    std::string path = getParamCollection().get(key, fallback);
    // An empty path gives null. For the player's own health, gold and waves labels that means a
    // fallback is made; other parts are left out.
    return path.empty() ? nullptr : getChildByPath(path);
}

void ScoreNode::createMissingLabels() {
    auto label = [this](const char* name, eng::Vec2 position) {
        IntrusivePtr<Text> text = Text::create(strokeFont(), "");
        text->setName(name);
        text->setAnchorPoint({0, 0.5f});
        text->setPosition(position);
        text->setScale(0.5f);
        addChild(text.get());
        // The local pointer lets go on return and the child list keeps the label alive. The raw
        // pointers stored in the members hold only as long as those nodes stay in the tree.
        return static_cast<eng::Label*>(text.get());
    };
    auto icon = [this](const char* name, const char* image, eng::Vec2 position) -> eng::Node* {
        IntrusivePtr<eng::Sprite> sprite = ImageManager::shared().sprite(gameSceneImage(image));
        // A missing picture costs only the icon; the label beside it still works.
        if (!sprite) return nullptr;
        sprite->setName(name);
        sprite->setPosition(position);
        addChild(sprite.get());
        return sprite.get();
    };
    if (!health_) health_ = label("health", {85, -25});
    if (!healthIcon_) healthIcon_ = icon("health_icon", "icon_lifes.png", {62, -30});
    if (!gold_) {
        // The gold icon is not kept in a member, because no handler touches it later.
        gold_ = label("gold", {190, -25});
        icon("gold_icon", "icon_gold1.png", {162, -30});
    }
    if (!waves_) {
        waves_ = label("waves", {85, -70});
        wavesIcon_ = icon("waves_icon", "icon_wave1.png", {62, -75});
    }
    // When the layout brought its own waves label, or no icon could be made above, an icon is
    // looked up by name so that `showInfinity` has something to replace.
    if (!wavesIcon_) wavesIcon_ = getChildByName("waves_icon");
}

void ScoreNode::subscribe() {
    const auto key = int64_t(objectId());
    ScoreCounter& counter = ScoreCounter::shared();
    // All observers of this node share one key, its object id, and the destructor removes them by
    // it. The second argument of `updateGold` tells the sides apart, 0 for the player and 10 for
    // the opponent.
    counter.observer(ScoreCounter::kBattleGold).add(key, [this](int amount) { updateGold(amount, 0); });
    counter.observer(ScoreCounter::kBattleLives).add(key, [this](int lives) { updateHealth(lives, false); });
    counter.observer(ScoreCounter::kBattleScore).add(key, [this](int score) {
        updateSurvivalScore(score, false);
    });
    counter.observer(ScoreCounter::kOpponentGold).add(key, [this](int amount) { updateGold(amount, 10); });
    counter.observer(ScoreCounter::kOpponentLives).add(key, [this](int lives) { updateHealth(lives, true); });
    counter.observer(ScoreCounter::kOpponentScore).add(key, [this](int score) {
        updateSurvivalScore(score, true);
    });
    if (board_)
        board_->getWaveGenerator().observers().add(
            key, [this](int index, int count) { updateWaves(index, count); });
    subscribed_ = true;
    // What the counters hold already shows at once.
    if (gold_) gold_->setString(std::to_string(std::max(0, counter.getMoney(ScoreCounter::kBattleGold))));
    lastGold_[0] = counter.getMoney(ScoreCounter::kBattleGold);
    if (health_) health_->setString(std::to_string(counter.getMoney(ScoreCounter::kBattleLives)));
    lastHealth_[false] = counter.getMoney(ScoreCounter::kBattleLives);
    if (board_)
        updateWaves(int(board_->getWaveGenerator().getWaveIndex()),
                    int(board_->getWaveGenerator().getWavesCount()));
}

void ScoreNode::updateGold(int amount, int side) {
    eng::Label* label = side == 0 ? gold_ : goldOpponent_;
    auto last = lastGold_.find(side);
    // A repeated amount returns early, so it does not restart a count that is still running.
    if (last != lastGold_.end() && last->second == amount) return;
    lastGold_[side] = amount;
    // The raw amount is remembered and only the shown one is clamped: -5 is stored as -5 and
    // counts to 0.
    countTo(label, std::max(0, amount), kGoldCountSeconds);
}

void ScoreNode::countTo(eng::Label* label, int value, float seconds) {
    if (!label) return;
    // A count still running would go on writing its own numbers into the label, so it is stopped
    // first. Stopping by tag leaves other actions on the label, such as a pulse, alone.
    label->stopActionByTag(kCountTag);
    auto count = ActionText::create(seconds, float(value), true, "", "");
    count->setTag(kCountTag);
    label->runAction(count);
}

void ScoreNode::updateHealth(int lives, bool opponent) {
    eng::Label* label = opponent ? healthOpponent_ : health_;
    if (label) label->setString(std::to_string(lives));
    auto last = lastHealth_.find(opponent);
    // The first report for a side has nothing to compare with and is no loss. After that 20 to 18
    // is a loss, while 18 to 20 or an equal value is not.
    bool lost = last != lastHealth_.end() && lives < last->second;
    lastHealth_[opponent] = lives;
    if (!lost || opponent) return;
    // When the event is handled, the layout's own reaction replaces the built-in pulse.
    if (runEvent("onPlayerDamaged")) return;
    pulse(label);
    pulse(healthIcon_);
}

void ScoreNode::pulse(eng::Node* node) {
    // A new pulse is refused while one runs, because the scale read in mid-beat would be taken for
    // the resting one and the node would stay enlarged. From a resting scale of 0.5 a beat goes to
    // 0.75 and back to 0.5.
    if (!node || node->getActionByTag(kPulseTag)) return;
    float scaleX = node->getScaleX(), scaleY = node->getScaleY();
    auto beat = eng::Sequence::create(
        {eng::Ease::create(eng::ScaleTo::create(kPulseHalf, scaleX * kPulseScale, scaleY * kPulseScale),
                           eng::EaseCurve::BackInOut),
         eng::Ease::create(eng::ScaleTo::create(kPulseHalf, scaleX, scaleY), eng::EaseCurve::BackInOut)});
    beat->setTag(kPulseTag);
    node->runAction(beat);
}

void ScoreNode::updateSurvivalScore(int score, bool opponent) {
    // The opponent's score jumps to its value; the player's own counts up over a second.
    if (opponent) {
        if (survivalOpponent_) survivalOpponent_->setString(std::to_string(score));
        return;
    }
    countTo(survival_, score, kScoreCountSeconds);
}

void ScoreNode::updateWaves(int index, int count) {
    if (!waves_) return;
    // The board learns its mode when the level loads, after the node is made.
    const GameMode mode = board_ ? board_->getGameMode() : mode_;
    bool endless = mode == kGameModeSurvival || mode == kGameModeMultiplayer;
    // The flag is true when the layout names no endless format, so below this point an endless
    // mode has its own format and the "%d/%d" default serves only the other modes.
    if (endless && infinityFormat_) {
        showInfinity();
        return;
    }
    std::string format =
        getParamCollection().get(endless ? "waves_format_infinity" : "waves_format", "%d/%d");
    waves_->setString(formatWaves(format, index, count));
}

void ScoreNode::showInfinity() {
    auto* icon = dynamic_cast<eng::Sprite*>(wavesIcon_);
    IntrusivePtr<eng::Sprite> infinity = ImageManager::shared().sprite(gameSceneImage("icon_wave_inf.png"));
    if (icon && infinity) {
        // This runs again on each wave report in an endless mode; the new name marks that the swap
        // is done.
        if (icon->getName() == "waves_icon_inf") return;
        infinity->setName("waves_icon_inf");
        infinity->setAnchorPoint({0.25f, 0.5f});
        infinity->setPosition(icon->getPosition());
        if (eng::Node* parent = icon->getParent()) {
            // The new icon takes over the old one's place and drawing order. The old one may be
            // destroyed once it is removed, so `wavesIcon_` has to be pointed at the new icon
            // afterwards.
            parent->addChild(infinity.get(), icon->getLocalZOrder());
            icon->removeFromParent();
        }
        wavesIcon_ = infinity.get();
        waves_->setString("");
        return;
    }
    // Without an icon to replace, or without the infinity picture, an "8" turned by 90 degrees
    // serves as the sign.
    waves_->setString("8");
    waves_->setRotation(90);
    waves_->setAnchorPoint({0.2f, -0.3f});
}

std::string ScoreNode::formatWaves(const std::string& format, int index, int count) {
    std::string text;
    int used = 0;
    for (size_t i = 0; i < format.size(); ++i) {
        // The format is scanned by hand rather than given to printf, so a layout string cannot ask
        // for arguments that are not there. "Wave %d of %d" with 3 and 10 gives "Wave 3 of 10"; a
        // third "%d" is copied as it stands, and "%%" becomes a single percent sign.
        if (format[i] == '%' && i + 1 < format.size() && format[i + 1] == 'd' && used < 2) {
            text += std::to_string(used++ == 0 ? index : count);
            ++i;
        } else if (format[i] == '%' && i + 1 < format.size() && format[i + 1] == '%') {
            text += '%';
            ++i;
        } else {
            text += format[i];
        }
    }
    return text;
}

void ScoreNode::displayName(const std::string& name, bool opponent) {
    // The nickname paths have no fallback: a layout that names none shows no nickname.
    std::string path = getParamCollection().get(opponent ? "pathto_nickname_opponent" : "pathto_nickname");
    if (path.empty()) return;
    if (auto* label = dynamic_cast<eng::Label*>(getChildByPath(path))) label->setString(name);
}

void ScoreNode::setVisibleSurvivalScore(bool on) {
    // The score is shown or hidden through events, which leaves the manner of it to the layout.
    runEvent(on ? "show_survival" : "hide_survival");
}
