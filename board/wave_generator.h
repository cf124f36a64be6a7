#pragma once
// Turns the waves section of a level file into creeps over time.
//
// Each wave is announced (the board shows wave icons and may pause the generator until one
// is called), then started, and its creeps come out one per frame at most, each after its
// own delay. Time by which a creep's timer overshoots 0 is not carried over, so creeps with
// delay 0 appear on consecutive frames. In survival and in the duel the generator never
// runs dry: when two waves are left it appends a longer copy of the last one.
#include <list>

#include <pugixml.hpp>

#include "board/wave_info.h"
#include "markup/observer.h"

class GameBoard;

class WaveGenerator {
public:
    // Called with (wave index, wave count) when the game starts, at each announcement and
    // at each wave start.
    using Observers = ObServer<WaveGenerator, void(int index, int count)>;

    explicit WaveGenerator(GameBoard* board) : board_(board) {}
    virtual ~WaveGenerator() = default;

    virtual unsigned getWaveIndex() const { return waveIndex_; }
    virtual unsigned getWavesCount() const { return wavesCount_; }
    virtual float getUnitsRate() const { return unitsRate_; }
    virtual void setUnitsRate(float rate) { unitsRate_ = rate; }
    virtual float getUnitsRateInc() const { return unitsRateInc_; }
    virtual void setUnitsRateInc(float rate) { unitsRateInc_ = rate; }
    virtual float getInfinityModeWaveStretch() const { return infinityModeWaveStretch_; }
    virtual void setInfinityModeWaveStretch(float stretch) { infinityModeWaveStretch_ = stretch; }

    // Reads the waves section; `infinite` for survival and the duel.
    void load(const pugi::xml_node& section, bool infinite);
    // Prepares the first announcement.
    void start();
    // One frame: exactly one step (announce, start, finish or count down to a creep).
    void update(float dt);
    void pause() { running_ = false; }
    void resume() { running_ = true; }
    bool isRunning() const { return running_; }
    bool isInfinityMode() const { return infinite_; }

    Observers& observers() { return observers_; }
    // Waves not yet finished, the running one first.
    const std::list<WaveInfo>& getWaves() const { return waves_; }
    bool isWaveRunning() const { return current_; }
    float getCreepTimer() const { return creepTimer_; }

    // The steps of `update`.
    void generateCreep();
    void onPredelayWave(const WaveInfo& wave);
    void onStartWave(const WaveInfo& wave);
    void onFinishWave();
    void onFinishAllWaves();

private:
    WaveInfo loadWave(const pugi::xml_node& element, float defaultDelayOneWave, int index) const;
    void appendStretchedCopy();

    GameBoard* board_;
    Observers observers_;
    unsigned waveIndex_ = 0;
    unsigned wavesCount_ = 0;
    std::list<WaveInfo> waves_;
    bool current_ = false;  // the first wave of `waves_` is running
    bool infinite_ = false;
    float creepTimer_ = 0;
    float lastCreepDelay_ = 0;
    float predelay_ = 0;
    bool announcing_ = false;
    bool running_ = true;
    float unitsRate_ = 1;
    float unitsRateInc_ = 0;
    float infinityModeWaveStretch_ = 1.5f;
};
