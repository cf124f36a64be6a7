#pragma once
// The battle's counters: in-battle gold, lives, the wave counter and the survival score, and
// in the duel the opponent's gold, lives and score.
//
// The layout file is loaded into the node; its labels are found by the paths in the
// node's parameters ("pathto_gold", "pathto_health", "pathto_healthicon", "pathto_waves",
// "pathto_survivalscore", the same with "_opponent", and "pathto_nickname" /
// "pathto_nickname_opponent"), each defaulting to the bare name. Own labels the layout lacks
// are made with the stroke font. Gold counts to a new amount over 0.2 s (never below 0);
// lost lives run the event "onPlayerDamaged", or pulse the label and icon; the wave counter
// follows the parameter "waves_format" (default "%d/%d", wave and wave count), and in the
// endless modes "waves_format_infinity", or shows the infinity icon when that is absent.
// "ini/gamescene/scores.xml" is loaded over the node when it exists.
#include <map>
#include <string>

#include "board/game_mode.h"
#include "engine/label.h"
#include "engine/node.h"
#include "markup/node_ext.h"

class GameBoard;
class GameLayer;

class ScoreNode : public eng::Node, public NodeExt {
public:
    // The layer's board gives the wave counter and the mode; the layer may be null.
    static IntrusivePtr<ScoreNode> create(GameLayer* layer, const std::string& file);
    ~ScoreNode() override;
    bool init() override { return NodeExt::init(); }
    bool init(GameLayer* layer, const std::string& file);
    GameLayer* getGameLayer() const { return layer_; }
    eng::Node* as_node_pointer() override { return this; }

    // The mode decides the wave counter's form; the board's decides when there is a board.
    void setGameMode(GameMode mode) { mode_ = mode; }
    void displayName(const std::string& name, bool opponent);
    void setVisibleSurvivalScore(bool on);

    // --- counter handlers
    // `side` 0 is the player's gold, 10 the opponent's.
    void updateGold(int amount, int side);
    void updateHealth(int lives, bool opponent);
    void updateSurvivalScore(int score, bool opponent);
    void updateWaves(int index, int count);

    // The wave counter's text: each of the first two "%d" takes the next number; nothing else
    // of the format is interpreted.
    static std::string formatWaves(const std::string& format, int index, int count);

    eng::Label* getGoldLabel() const { return gold_; }
    eng::Label* getHealthLabel() const { return health_; }
    eng::Label* getWavesLabel() const { return waves_; }
    eng::Label* getSurvivalLabel() const { return survival_; }
    eng::Node* getHealthIcon() const { return healthIcon_; }
    eng::Node* getWavesIcon() const { return wavesIcon_; }
    bool isInfinityFormat() const { return infinityFormat_; }

    static constexpr float kGoldCountSeconds = 0.2f;
    static constexpr float kScoreCountSeconds = 1.0f;
    static constexpr int kCountTag = 0x5C01;
    static constexpr int kPulseTag = 0x5C02;

private:
    eng::Label* labelAt(const char* key, const char* fallback);
    eng::Node* nodeAt(const char* key, const char* fallback);
    void createMissingLabels();
    void subscribe();
    void pulse(eng::Node* node);
    void countTo(eng::Label* label, int value, float seconds);
    void showInfinity();

    GameLayer* layer_ = nullptr;
    // Held: the node unsubscribes from the board's waves when it goes, which may be after
    // the layer let the board go.
    IntrusivePtr<GameBoard> board_;
    GameMode mode_ = kGameModeNormal;
    eng::Label *waves_ = nullptr, *health_ = nullptr, *gold_ = nullptr, *survival_ = nullptr;
    eng::Label *healthOpponent_ = nullptr, *goldOpponent_ = nullptr, *survivalOpponent_ = nullptr;
    eng::Node *healthIcon_ = nullptr, *healthIconOpponent_ = nullptr, *wavesIcon_ = nullptr;
    std::map<int, int> lastGold_;
    std::map<bool, int> lastHealth_;
    bool infinityFormat_ = false;
    bool subscribed_ = false;
};
