/*
 * Loads waves into a list and plays them from its front, one step per `update`. A wave passes
 * through announcement, start, creep countdown and finish, with `announcing_` and `current_`
 * recording the stage. Creeps are popped from the front wave as they are created, and the emptied
 * wave is then removed. The board is told of each stage and may pause the generator between them.
 * `load` must come before `start`, which takes the wave count from the list.
 */
#include "board/wave_generator.h"

#include <algorithm>

#include "board/game_board.h"
#include "markup/debug_ids.h"
#include "markup/random.h"
#include "units/unit.h"

void WaveGenerator::load(const pugi::xml_node& section, bool infinite) {
    infinite_ = infinite;
    float defaultDelayOneWave = section.attribute("defaultdelayonewave").as_float(0);
    unitsRate_ = section.attribute("rate").as_float(1.0f);
    // Stored as a factor: a "rateinc" of 0.1 becomes 1.1, so a rate of 1 is 1.1 after one finished
    // wave and 1.21 after two.
    unitsRateInc_ = 1 + section.attribute("rateinc").as_float(0);
    infinityModeWaveStretch_ = section.attribute("infinitymodewavestrech").as_float(infinityModeWaveStretch_);
    int index = 0;
    for (pugi::xml_node element : section.children("wave")) {
        // A skipped wave uses up no index, so the loaded waves stay numbered without gaps.
        if (element.attribute("dev").as_bool(false) && !isTestModeActive()) continue;
        waves_.push_back(loadWave(element, defaultDelayOneWave, index++));
    }
}

WaveInfo WaveGenerator::loadWave(const pugi::xml_node& element, float defaultDelayOneWave, int index) const {
    WaveInfo wave;
    wave.index = index;
    wave.delayOneWave = element.attribute("delayonewave").as_float(0);
    // Zero stands for "not given" here and in the creep attributes below, so a wave can't ask for
    // a zero delay while the section's default is something else.
    if (wave.delayOneWave == 0) wave.delayOneWave = defaultDelayOneWave;

    std::string defaultName = element.attribute("defaultname").as_string();
    float defaultHealthRate = element.attribute("defaulthealthrate").as_float(0);
    unsigned defaultScore = unsigned(std::max(0.0f, element.attribute("defaultscore").as_float(0)));
    float defaultDelay = element.attribute("defaultdelay").as_float(0);
    RouteSubType defaultSubType = strToRouteSubType(element.attribute("defaultroutesubtype").as_string());
    unsigned defaultRouteIndex = unsigned(element.attribute("defaultrouteindex").as_int(0));

    // A negative count means nothing sensible; it reads as 0, so the children define the wave.
    int count = std::max(0, element.attribute("count").as_int(0));
    // A positive count builds identical creeps from the defaults alone and ignores any child
    // elements.
    if (count > 0) {
        for (int i = 0; i < count; ++i)
            wave.pushBack(defaultName, defaultDelay, defaultScore, defaultSubType, defaultRouteIndex,
                          defaultHealthRate);
        return wave;
    }
    for (pugi::xml_node creep : element.children()) {
        if (creep.type() != pugi::node_element) continue;
        std::string name = creep.attribute("name").as_string();
        float healthRate = creep.attribute("healthrate").as_float(0);
        // A negative score pays nothing rather than wrapping round to billions of gold.
        int score = creep.attribute("score").as_int(0);
        float delay = creep.attribute("delay").as_float(0);
        RouteSubType subType = strToRouteSubType(creep.attribute("routesubtype").as_string());
        int routeIndex = creep.attribute("routeindex").as_int(0);
        wave.pushBack(name.empty() ? defaultName : name, delay == 0 ? defaultDelay : delay,
                      score == 0 ? defaultScore : unsigned(std::max(0, score)),
                      subType == kRouteSubTypeRandom ? defaultSubType : subType,
                      routeIndex == 0 ? defaultRouteIndex : unsigned(routeIndex),
                      healthRate == 0 ? defaultHealthRate : healthRate);
    }
    return wave;
}

// Fixes `wavesCount_` for the whole battle; copies appended later don't raise it. Observers get
// index 0 before the first announcement.
void WaveGenerator::start() {
    waveIndex_ = 0;
    wavesCount_ = unsigned(waves_.size());
    current_ = false;
    creepTimer_ = lastCreepDelay_ = 0;
    announcing_ = false;
    observers_.pushevent(0, int(wavesCount_));
    resume();
}

void WaveGenerator::update(float dt) {
    if (!running_) return;
    if (!current_) {
        // The announcement ends its frame, so a pause made by the board in that call holds the
        // wave back until `resume`; the next update then starts it.
        if (!announcing_) {
            announcing_ = true;
            if (waves_.empty()) return;
            predelay_ = waves_.front().delayOneWave;
            onPredelayWave(waves_.front());
        } else {
            announcing_ = false;
            if (waves_.empty()) return;
            // Set before the board is called, so the board already sees the wave as running.
            current_ = true;
            onStartWave(waves_.front());
            // The board may have changed the list; the wave is still the first one.
            const WaveInfo& wave = waves_.front();
            creepTimer_ = lastCreepDelay_ = wave.delays.empty() ? 0 : wave.delays.front();
        }
        return;
    }
    // Tested before the countdown, so a wave finishes on the update after its last creep instead
    // of waiting out another delay. The wave leaves the list first, so `onFinishWave` sees only
    // the remaining ones.
    if (waves_.front().delays.empty()) {
        waves_.pop_front();
        current_ = false;
        onFinishWave();
        return;
    }
    creepTimer_ -= dt;
    if (creepTimer_ > 0) return;
    generateCreep();
    const WaveInfo& wave = waves_.front();
    // The timer restarts from the next creep's own delay: with delays 2 and 0.5, the second creep
    // comes about half a second after the first. When no creep is left, the old delay is kept.
    if (!wave.delays.empty()) lastCreepDelay_ = wave.delays.front();
    creepTimer_ = lastCreepDelay_;
}

void WaveGenerator::generateCreep() {
    WaveInfo& wave = waves_.front();
    if (wave.empty()) return;
    IntrusivePtr<Unit> creep =
        board_->createCreep(wave.names.front(), wave.routeSubTypes.front(), wave.routeIndices.front());
    // A creep the board didn't create is skipped but still popped below, otherwise the wave would
    // retry it forever.
    if (creep) {
        creep->setCost(wave.scores.front());
        creep->setRate(unitsRate_ * wave.healthRates.front());
    }
    wave.popFront();
}

void WaveGenerator::onPredelayWave(const WaveInfo& wave) {
    observers_.pushevent(int(waveIndex_), int(wavesCount_));
    // The first wave is announced with a delay of 0, whatever its own delay says.
    board_->onPredelayWave(wave, waveIndex_ == 0 ? 0 : predelay_);
}

void WaveGenerator::onStartWave(const WaveInfo& wave) {
    // Raised before the observers are told, so the first wave starts as 1. In a finite battle it
    // stops at the wave count; in infinite mode it may pass it.
    if (infinite_ || waveIndex_ < wavesCount_) ++waveIndex_;
    board_->onStartWave(wave);
    observers_.pushevent(int(waveIndex_), int(wavesCount_));
}

void WaveGenerator::onFinishWave() {
    // Affects only creeps created from now on, as the rate is applied at creation.
    unitsRate_ *= unitsRateInc_;
    if (infinite_ && waves_.size() == 2) appendStretchedCopy();
    board_->onFinishWave();
    if (waves_.empty()) onFinishAllWaves();
}

void WaveGenerator::appendStretchedCopy() {
    const WaveInfo& first = waves_.front();
    const WaveInfo& last = waves_.back();
    // The ratio is a float division: 30 creeps after 20 stretch by 1.5, not by 1.
    float ratio = first.empty() ? infinityModeWaveStretch_ : float(last.size()) / float(first.size());
    // Waves of equal or shrinking size still grow, by about a tenth on average.
    if (!first.empty()) ratio = std::max(ratio, 1.1f);
    // The ratio above 1 is each creep's chance of being doubled: 20 creeps followed by 30 give
    // 0.5, so the copy has about 45. A creep is doubled at most once, so the copy can't exceed
    // twice the last wave.
    float p = ratio - 1;
    WaveInfo copy = last;
    for (size_t i = 0; i < copy.size(); ++i) {
        if (randomUnit() < p) {
            copy.duplicate(i, i);
            ++i;  // step over the duplicate onto the creep it was copied from
        }
    }
    waves_.push_back(std::move(copy));
}

void WaveGenerator::onFinishAllWaves() {
    board_->onFinishWaves();
}
