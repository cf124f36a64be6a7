/*
 * Plays a parsed command file against whichever battle is running. load reads and parses the file
 * and reports the lines the parser refused, install hooks a scheduler callback, and that callback
 * hands the running battle's layer, or null, to update, which executes the commands whose time has
 * come. next_ is the cursor into the command list and belongs to the battle whose object number is
 * in battle_.
 */
#include "app/battle_script.h"

#include <cmath>
#include <cstdio>

#include "battle_ui/game_layer.h"
#include "battle_ui/game_scene.h"
#include "board/battle_command_player.h"
#include "board/strict_numbers.h"
#include "engine/director.h"

namespace {
// Two battle times closer than this are the same instant (decimal times against binary
// frame sums).
constexpr double kSameInstant = 1e-4;
constexpr const char* kScheduleKey = "BattleScript::update";

GameLayer* runningBattle() {
    auto* scene = dynamic_cast<GameScene*>(eng::Director::instance().getRunningScene());
    return scene ? scene->getGameLayer() : nullptr;
}

// The game's clock runs `factor` times as fast.
bool setGameSpeed(const std::string& text, std::string& reason) {
    // The negated comparison also turns away NaN, for which every comparison is false; isfinite
    // then stops infinity.
    auto factor = readStrictReal(text);
    if (!factor || !(*factor > 0) || !std::isfinite(*factor)) {
        reason = "the speed factor " + text + " is not a number above 0";
        return false;
    }
    eng::Director::instance().setTimeScale(float(*factor));
    return true;
}
}  // namespace

std::unique_ptr<BattleScript> BattleScript::load(const std::string& path, std::string& error) {
    std::FILE* in = std::fopen(path.c_str(), "rb");
    if (!in) {
        error = "cannot read the command file " + path;
        return nullptr;
    }
    std::string text;
    char buffer[4096];
    for (size_t n; (n = std::fread(buffer, 1, sizeof(buffer), in)) > 0;) text.append(buffer, n);
    std::fclose(in);
    std::string why;
    auto file = parseCommands(text, why);
    if (!file) {
        error = path + ": " + why;
        return nullptr;
    }
    auto script = std::make_unique<BattleScript>(std::move(*file));
    for (const RefusedCommand& refused : script->file_.refused)
        script->refuse(refused.line, refused.text, refused.reason);
    return script;
}

BattleScript::~BattleScript() {
    if (installed_) eng::Director::instance().scheduler().unschedule(this, kScheduleKey);
}

void BattleScript::install() {
    installed_ = true;
    eng::Director::instance().scheduler().schedule(this, kScheduleKey,
                                                   [this](float) { update(runningBattle()); });
}

void BattleScript::update(GameLayer* layer) {
    if (!layer || !layer->getGameBoard() || !layer->isStepScheduled()) return;
    // A new object number means another battle, so the file starts again from its first command.
    if (layer->objectId() != battle_) {
        battle_ = layer->objectId();
        next_ = 0;
    }
    GameBoard& board = *layer->getGameBoard();
    const auto& list = file_.commands;
    auto due = [&] {
        // With battle time 1.99995 a command for 2.0 is already due, since 1.99995 + 0.0001 passes
        // 2.0. The scan stops at the first command not yet due, so it relies on the list being in
        // time order.
        return next_ < list.size() && list[next_].time <= layer->getBattleTime() + kSameInstant;
    };
    if (!due()) return;
    BattleCommandPlayer player(board, *layer, setGameSpeed, "battles");
    while (due()) {
        // The cursor moves on before the command runs, so a refused command is reported once and
        // not tried again next frame.
        const BattleCommand& command = list[next_++];
        std::string reason;
        if (player.execute(command, reason))
            ++carriedOut_;
        else
            refuse(command.line, command.text, reason);
    }
}

void BattleScript::refuse(int line, const std::string& text, const std::string& reason) const {
    std::fprintf(stderr, "redoubt: %s\n", refusalLine(line, text, reason).c_str());
}
