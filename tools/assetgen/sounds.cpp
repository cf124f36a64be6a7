// Sound effects and loopable music, synthesised as 16-bit mono WAV and encoded to MP3 by
// the encoder with fixed options, so the same program always writes the same files.
#include <spawn.h>
#include <sys/wait.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <functional>
#include <vector>

#include "tools/assetgen/art.h"

// POSIX leaves this declaration to the program. It is handed to posix_spawnp so that the encoder
// runs with the generator's own environment.
extern char** environ;

namespace assetgen {

namespace {

// Samples per second for the buffers, the filters and the WAV header alike. Nothing above half of
// it, 11025 Hz, can be represented.
constexpr int kRate = 22050;
constexpr float kTau = 6.2831853f;

enum class Wave { Sine, Square, Pulse, Saw, Triangle };

// Takes the phase in whole turns, not radians, and keeps only its fraction, so callers may let it
// grow. Square and Pulse stop at 0.8 while the other shapes reach 1.
float osc(Wave w, float phase) {
    phase -= std::floor(phase);
    switch (w) {
        case Wave::Sine:
            return std::sin(phase * kTau);
        case Wave::Square:
            return phase < 0.5f ? 0.8f : -0.8f;
        // High for a quarter of the turn, which sounds thinner than the even square.
        case Wave::Pulse:
            return phase < 0.25f ? 0.8f : -0.8f;
        case Wave::Saw:
            return 2 * phase - 1;
        case Wave::Triangle:
            // Starts at 1, falls to -1 at half a turn and climbs back.
            return 4 * std::fabs(phase - 0.5f) - 1;
    }
    return 0;
}

// Note 69 is 440 Hz and 12 notes make an octave, so 81 gives 880 Hz and 60 about 261.6 Hz.
float midiHz(float note) {
    return 440.f * std::pow(2.f, (note - 69) / 12.f);
}

// A mono buffer. Writes past the end wrap around when the buffer is a loop, so a note that
// rings over the loop point continues at the start and the music repeats without a seam.
class Track {
public:
    // The length is fixed here: whatever a one-shot track receives past its end is dropped.
    Track(float seconds, bool loop) : s_(size_t(seconds * kRate), 0.f), loop_(loop) {}

    // The effects and songs below fill this by position, so the order of the fields must not
    // change and new ones belong at the end.
    struct Tone {
        float f0 = 440, f1 = 0;  // start and end frequency (f1 = 0: no sweep)
        Wave wave = Wave::Sine;
        float vol = 0.5f, attack = 0.005f, decay = 0.3f;  // decay: time to fall to a third
        float vibrato = 0, cutoff = 0;                    // vibrato depth in semitones; low-pass in Hz
    };
    // Adds one note to what the buffer already holds. Each sample goes from oscillator to low-pass
    // to envelope.
    void tone(float at, float dur, const Tone& t) {
        float phase = 0, lp = 0;
        // Coefficient of a one-pole low-pass: a cutoff of 5000 Hz gives about 0.76. Without a
        // cutoff it is 1, and lp then simply follows the oscillator.
        float a = t.cutoff > 0 ? 1 - std::exp(-kTau * t.cutoff / kRate) : 1;
        int n = int(dur * kRate);
        for (int i = 0; i < n; i++) {
            float time = float(i) / kRate, k = float(i) / n;
            // Sweeps by equal ratios rather than equal steps, as pitch is heard: from 150 to 42 Hz
            // the halfway point is about 79 Hz, not 96.
            float f = t.f1 > 0 ? t.f0 * std::pow(t.f1 / t.f0, k) : t.f0;
            // Sways 5.5 times a second by up to t.vibrato semitones either way.
            if (t.vibrato > 0) f *= std::pow(2.f, t.vibrato * std::sin(kTau * 5.5f * time) / 12);
            // The phase is summed up sample by sample instead of computed from time * f, which
            // would make it jump whenever the frequency changes.
            phase += f / kRate;
            // A linear rise times an exponential fall. The lower limit on attack prevents a
            // division by zero; decay has no such guard and must be above 0.
            float env = std::min(1.f, time / std::max(t.attack, 1e-4f)) * std::exp(-time / t.decay);
            env *= std::min(1.f, (dur - time) / 0.01f);  // no click at the end
            float v = osc(t.wave, phase);
            lp += a * (v - lp);
            add(at, i, lp * env * t.vol);
        }
    }
    // Filtered noise with the same kind of envelope as tone(). A cutoff1 of 0 means no sweep, and
    // a highpass of 0 leaves the low end in.
    void noise(float at, float dur, float vol, float decay, float cutoff0, float cutoff1 = 0,
               float highpass = 0) {
        float lp = 0, hp = 0;
        int n = int(dur * kRate);
        for (int i = 0; i < n; i++) {
            float time = float(i) / kRate, k = float(i) / n;
            float c = cutoff1 > 0 ? cutoff0 * std::pow(cutoff1 / cutoff0, k) : cutoff0;
            // Never exceeds 1, however high the cutoff, so the filter stays stable even for
            // cutoffs above half the sample rate.
            float a = 1 - std::exp(-kTau * c / kRate);
            float v = white();
            lp += a * (v - lp);
            float out = lp;
            if (highpass > 0) {
                float b = 1 - std::exp(-kTau * highpass / kRate);
                // A second low-pass follows the low end of the first one's output, and subtracting
                // it leaves the band between highpass and the cutoff.
                hp += b * (lp - hp);
                out = lp - hp;
            }
            float env =
                std::min(1.f, time / 0.002f) * std::exp(-time / decay) * std::min(1.f, (dur - time) / 0.01f);
            add(at, i, out * env * vol * 2.5f);
        }
    }
    // Two taps of echo; a loop takes them from its own end so the seam stays clean.
    void echo(float delay, float feedback) {
        size_t d = size_t(delay * kRate), n = s_.size();
        // Both taps read this copy; reading s_ itself would echo the echoes already added. For the
        // same reason echo() has to come after the last note is drawn.
        std::vector<float> dry = s_;
        for (size_t i = 0; i < n; i++)
            for (size_t tap = 1; tap <= 2; tap++) {
                // With a feedback of 0.18 the first tap has 0.18 of the dry level and the second,
                // twice as late, 0.0324.
                size_t back = d * tap;
                if (i >= back)
                    s_[i] += dry[i - back] * std::pow(feedback, float(tap));
                else if (loop_ && back < n)
                    s_[i] += dry[n - back + i] * std::pow(feedback, float(tap));
            }
    }
    // Scales the track so that its loudest sample reaches 0.89 of full range. The vol values
    // therefore only balance the parts within one track: raising the loudest part makes the others
    // quieter in the file.
    std::vector<int16_t> pcm() const {
        // Starts just above 0 so that a silent track does not divide by zero.
        float peak = 1e-6f;
        for (float v : s_) peak = std::max(peak, std::fabs(v));
        float g = 0.89f / peak;
        std::vector<int16_t> out(s_.size());
        for (size_t i = 0; i < s_.size(); i++)
            out[i] = int16_t(std::lround(std::clamp(s_[i] * g, -1.f, 1.f) * 32767));
        return out;
    }

private:
    // Mixes one sample in. The start is cut to a whole sample once and i is added to it, so a
    // note's samples stay next to each other; at must not be negative.
    void add(float at, int i, float v) {
        size_t idx = size_t(at * kRate) + i;
        if (idx >= s_.size()) {
            if (!loop_) return;
            // A remainder rather than one subtraction, so even a note longer than the loop lands
            // inside it.
            idx %= s_.size();
        }
        s_[idx] += v;
    }
    float white() {
        // Relies on the 32-bit unsigned overflow. The middle bits are used, giving values from -1
        // up to just below 1.
        seed_ = seed_ * 1103515245u + 12345u;
        return float((seed_ >> 8) & 0xffff) / 32768.f - 1;
    }
    std::vector<float> s_;
    bool loop_;
    // Every track starts from the same seed, so its noise is the same on each run. The calls to
    // noise() share the sequence, which means that reordering or adding one changes the samples of
    // those after it.
    uint32_t seed_ = 20261223u;
};

using Tone = Track::Tone;

// The quick fall from 150 to 42 Hz makes the thump.
void kick(Track& t, float at, float vol = 0.9f) {
    t.tone(at, 0.3f, {150, 42, Wave::Sine, vol, 0.001f, 0.12f});
}
// Noise between 900 and 6000 Hz for the rattle, with a short triangle tone at 60 percent of the
// volume as the body.
void snare(Track& t, float at, float vol = 0.4f) {
    t.noise(at, 0.2f, vol, 0.06f, 6000, 0, 900);
    t.tone(at, 0.1f, {220, 160, Wave::Triangle, vol * 0.6f, 0.001f, 0.04f});
}
void hat(Track& t, float at, float vol = 0.12f) {
    // The 0 stands for no sweep; the last value is the high-pass, which leaves only a thin hiss.
    t.noise(at, 0.05f, vol, 0.015f, 10000, 0, 6000);
}

// The name becomes the file name, and seconds sets the length of the buffer that draw fills.
struct Effect {
    const char* name;
    float seconds;
    std::function<void(Track&)> draw;
};

// Built on the first call and kept. Times inside each drawing are in seconds from the start of the
// effect.
const std::vector<Effect>& effects() {
    static const std::vector<Effect> list = {
        {"button", 0.09f,
         [](Track& t) {
             t.tone(0, 0.06f, {1400, 900, Wave::Square, 0.35f, 0.001f, 0.02f, 0, 5000});
             t.noise(0, 0.02f, 0.1f, 0.005f, 8000);
         }},
        {"tower_build", 0.9f,
         [](Track& t) {
             // Three knocks 0.13 seconds apart, each a noise burst with a falling thud; a rising C
             // major chord follows from 0.42 on.
             for (int i = 0; i < 3; i++) {
                 t.noise(i * 0.13f, 0.12f, 0.5f, 0.03f, 2500);
                 t.tone(i * 0.13f, 0.12f, {180, 90, Wave::Sine, 0.5f, 0.001f, 0.04f});
             }
             const float notes[] = {60, 64, 67, 72};
             for (int i = 0; i < 4; i++)
                 t.tone(0.42f + i * 0.07f, 0.35f,
                        {midiHz(notes[i]), 0, Wave::Square, 0.18f, 0.003f, 0.15f, 0, 3500});
         }},
        {"tower_sell", 0.7f,
         [](Track& t) {
             // The cutoff sweeps up from 800 to 5000 Hz while the three notes step down.
             t.noise(0, 0.4f, 0.25f, 0.2f, 800, 5000, 300);
             const float notes[] = {84, 79, 76};
             for (int i = 0; i < 3; i++)
                 t.tone(0.1f + i * 0.08f, 0.3f,
                        {midiHz(notes[i]), 0, Wave::Square, 0.15f, 0.002f, 0.08f, 0, 6000});
         }},
        {"tower_upgrade", 1.0f,
         [](Track& t) {
             const float notes[] = {60, 64, 67, 72, 76, 79};
             for (int i = 0; i < 6; i++)
                 t.tone(i * 0.06f, 0.5f, {midiHz(notes[i]), 0, Wave::Pulse, 0.16f, 0.002f, 0.2f, 0, 5000});
             // Starts at 0.36, just where a seventh note of the run would come, and rings on with
             // vibrato as its top.
             t.tone(0.36f, 0.6f, {midiHz(84), 0, Wave::Sine, 0.3f, 0.002f, 0.25f, 0.2f});
         }},
        {"shot_gun", 0.25f,
         [](Track& t) {
             t.noise(0, 0.2f, 0.7f, 0.04f, 5000, 900);
             t.tone(0, 0.1f, {160, 60, Wave::Sine, 0.6f, 0.001f, 0.03f});
         }},
        {"shot_cannon", 0.8f,
         [](Track& t) {
             t.tone(0, 0.6f, {110, 35, Wave::Sine, 0.9f, 0.001f, 0.2f});
             t.noise(0, 0.7f, 0.7f, 0.18f, 2200, 300);
         }},
        {"shot_rocket", 0.7f,
         [](Track& t) {
             t.noise(0, 0.65f, 0.5f, 0.35f, 600, 4500, 200);
             t.tone(0, 0.5f, {300, 900, Wave::Saw, 0.08f, 0.02f, 0.3f, 0, 2000});
         }},
        {"shot_tesla", 0.45f,
         [](Track& t) {
             // The products and remainders scatter the pitches without any randomness: i = 3 gives
             // 700 + 219 = 919 Hz falling to 300 + 133 = 433 Hz.
             for (int i = 0; i < 6; i++)
                 t.tone(i * 0.05f, 0.09f,
                        {float(700 + (i * 373) % 900), float(300 + (i * 211) % 500), Wave::Saw, 0.22f, 0.001f,
                         0.05f});
             t.noise(0, 0.4f, 0.25f, 0.15f, 9000, 0, 3000);
         }},
        {"shot_ice", 0.7f,
         [](Track& t) {
             const float notes[] = {88, 95, 91};
             for (int i = 0; i < 3; i++)
                 t.tone(i * 0.05f, 0.5f, {midiHz(notes[i]), 0, Wave::Sine, 0.25f, 0.001f, 0.15f});
             t.noise(0, 0.3f, 0.18f, 0.1f, 12000, 0, 5000);
         }},
        {"shot_fire", 0.8f,
         [](Track& t) {
             t.noise(0, 0.75f, 0.6f, 0.4f, 900, 1600, 120);
             t.noise(0, 0.75f, 0.15f, 0.3f, 5000, 0, 2500);
         }},
        {"hit", 0.2f,
         [](Track& t) {
             t.tone(0, 0.15f, {220, 70, Wave::Sine, 0.7f, 0.001f, 0.05f});
             t.noise(0, 0.08f, 0.3f, 0.02f, 3000);
         }},
        {"hit_metal", 0.35f,
         [](Track& t) {
             // The frequencies are not whole multiples of the first, which makes the sum ring like
             // struck metal instead of sounding as one note.
             const float partials[] = {523, 1187, 1733, 2411};
             for (int i = 0; i < 4; i++)
                 t.tone(0, 0.3f, {partials[i], 0, Wave::Sine, 0.2f / (1 + i * 0.5f), 0.001f, 0.08f});
             t.noise(0, 0.05f, 0.3f, 0.01f, 7000);
         }},
        {"explosion", 1.3f,
         [](Track& t) {
             t.noise(0, 1.25f, 0.9f, 0.35f, 3000, 150);
             t.tone(0, 0.9f, {80, 30, Wave::Sine, 0.8f, 0.002f, 0.3f});
             t.noise(0.05f, 0.6f, 0.3f, 0.2f, 6000, 1000, 800);
         }},
        {"creep_death", 0.45f,
         [](Track& t) {
             t.tone(0, 0.4f, {330, 110, Wave::Square, 0.3f, 0.005f, 0.15f, 0.5f, 1800});
         }},
        {"creep_death_vehicle", 0.9f,
         [](Track& t) {
             t.noise(0, 0.85f, 0.8f, 0.25f, 2500, 200);
             t.tone(0, 0.5f, {120, 40, Wave::Sine, 0.6f, 0.002f, 0.15f});
             const float partials[] = {433, 977};
             for (float p : partials) t.tone(0.1f, 0.4f, {p, p * 0.9f, Wave::Sine, 0.12f, 0.001f, 0.1f});
         }},
        {"wave_start", 1.4f,
         [](Track& t) {
             // A horn call: note 62, then 69, a fifth higher, with 62 held beneath it.
             t.tone(0, 0.45f, {midiHz(62), 0, Wave::Saw, 0.3f, 0.04f, 1.0f, 0.15f, 2400});
             t.tone(0.45f, 0.9f, {midiHz(69), 0, Wave::Saw, 0.3f, 0.04f, 1.2f, 0.25f, 2400});
             t.tone(0.45f, 0.9f, {midiHz(62), 0, Wave::Saw, 0.15f, 0.04f, 1.2f, 0.25f, 1800});
             kick(t, 0), kick(t, 0.45f);
         }},
        {"victory", 2.6f,
         [](Track& t) {
             // notes and at go together index by index. The sixth note, at 0.9, is the long one,
             // and the chord and the drums below enter with it.
             const float notes[] = {60, 64, 67, 72, 67, 72};
             const float at[] = {0, 0.15f, 0.3f, 0.45f, 0.75f, 0.9f};
             for (int i = 0; i < 6; i++)
                 t.tone(at[i], i == 5 ? 1.6f : 0.3f,
                        {midiHz(notes[i]), 0, Wave::Pulse, 0.25f, 0.01f, i == 5 ? 0.8f : 0.2f, 0.15f, 4000});
             for (float n : {48.f, 55.f, 64.f})
                 t.tone(0.9f, 1.6f, {midiHz(n), 0, Wave::Saw, 0.12f, 0.05f, 0.9f, 0, 1500});
             snare(t, 0.9f), kick(t, 0.9f);
         }},
        {"defeat", 2.4f,
         [](Track& t) {
             // Falls by semitones. The last note at 3 * 0.4 = 1.2 seconds is held, and the two low
             // notes enter at that moment.
             const float notes[] = {67, 66, 65, 64};
             for (int i = 0; i < 4; i++)
                 t.tone(i * 0.4f, i == 3 ? 1.0f : 0.42f,
                        {midiHz(notes[i]), 0, Wave::Saw, 0.22f, 0.02f, 0.6f, 0.3f, 1600});
             for (float n : {40.f, 47.f})
                 t.tone(1.2f, 1.2f, {midiHz(n), 0, Wave::Triangle, 0.3f, 0.02f, 0.8f});
         }},
        {"coin", 0.45f,
         [](Track& t) {
             t.tone(0, 0.08f, {midiHz(83), 0, Wave::Square, 0.25f, 0.001f, 0.08f, 0, 7000});
             t.tone(0.07f, 0.35f, {midiHz(88), 0, Wave::Square, 0.25f, 0.001f, 0.15f, 0, 7000});
         }},
        {"star", 0.9f,
         [](Track& t) {
             // Five notes, each three semitones above the one before: 84, 87, 90, 93, 96.
             for (int i = 0; i < 5; i++)
                 t.tone(i * 0.07f, 0.5f, {midiHz(84.f + i * 3), 0, Wave::Sine, 0.22f, 0.001f, 0.15f});
         }},
        {"hero_attack", 0.3f, [](Track& t) { t.noise(0, 0.25f, 0.5f, 0.1f, 1500, 7000, 700); }},
        {"airstrike", 2.0f,
         [](Track& t) {
             t.noise(0, 1.9f, 0.5f, 2.0f, 400, 2500, 150);
             t.tone(0, 1.9f, {180, 120, Wave::Saw, 0.12f, 0.6f, 2.0f, 0, 900});
         }},
    };
    return list;
}

// Music: a step sequencer over beats, each track rendered as an exact loop.
struct Song {
    const char* name;
    float bpm;
    int bars;
    std::function<void(Track&, float beat)> draw;  // beat: seconds per beat
};

// The slow attack and long decay make a soft pad. The volume applies to each note, so a chord of
// three is louder than one note.
void chordBar(Track& t, float at, float len, std::initializer_list<float> notes, float vol) {
    for (float n : notes) t.tone(at, len, {midiHz(n), 0, Wave::Saw, vol, 0.15f, 3.f, 0.08f, 1200});
}

const std::vector<Song>& songs() {
    static const std::vector<Song> list = {
        {"mainmenu", 112, 8,
         [](Track& t, float b) {
             // I - V - vi - IV, twice, with a heroic lead on top.
             const float roots[] = {48, 43, 45, 41, 48, 43, 45, 41};
             // Semitones from root to third, 4 for major and 3 for minor. Bar 2 has root 45 and so
             // plays 57, 60, 64, an A minor chord.
             const float third[] = {4, 4, 3, 4, 4, 4, 3, 4};
             for (int bar = 0; bar < 8; bar++) {
                 float at = bar * 4 * b, r = roots[bar];
                 chordBar(t, at, 4 * b, {r + 12, r + 12 + third[bar], r + 19}, 0.05f);
                 // Eighth-note bass an octave below the root; the last of every four jumps up a
                 // fifth.
                 for (int e = 0; e < 8; e++)
                     t.tone(at + e * b / 2, b / 2,
                            {midiHz(r - 12 + (e % 4 == 3 ? 7 : 0)), 0, Wave::Triangle, 0.3f, 0.005f, 0.25f});
                 kick(t, at), kick(t, at + 2 * b);
                 snare(t, at + b, 0.25f), snare(t, at + 3 * b, 0.25f);
                 for (int e = 0; e < 8; e++) hat(t, at + e * b / 2);
             }
             // Sixteen notes of two beats each fill the eight bars exactly. Each lasts 1.9 beats,
             // which leaves a small gap before the next.
             const float melody[] = {72, 74, 76, 79, 77, 76, 74, 71, 72, 76, 81, 79, 77, 76, 74, 72};
             for (int i = 0; i < 16; i++)
                 t.tone(i * 2 * b, 1.9f * b,
                        {midiHz(melody[i]), 0, Wave::Pulse, 0.12f, 0.01f, 0.9f, 0.15f, 3500});
         }},
        {"map", 92, 8,
         [](Track& t, float b) {
             // A calm walk: plucked arpeggios over soft pads.
             const float roots[] = {53, 57, 50, 48, 53, 57, 50, 48};
             for (int bar = 0; bar < 8; bar++) {
                 float at = bar * 4 * b, r = roots[bar];
                 // The chords on roots 57 and 50 are minor, the other two major.
                 bool minor = bar % 4 == 1 || bar % 4 == 2;
                 float th = minor ? 3 : 4;
                 chordBar(t, at, 4 * b, {r, r + th, r + 7}, 0.045f);
                 const float arp[] = {0, th, 7, 12, 7, th, 7, 12};
                 // Notes start every half beat but last a whole one, so they overlap. The last one
                 // of bar 7 rings half a beat past the end and wraps to the start of the loop.
                 for (int e = 0; e < 8; e++)
                     t.tone(at + e * b / 2, b,
                            {midiHz(r + 12 + arp[e]), 0, Wave::Saw, 0.1f, 0.002f, 0.18f, 0, 2500});
                 t.tone(at, 2 * b, {midiHz(r - 12), 0, Wave::Triangle, 0.3f, 0.01f, 0.8f});
                 t.tone(at + 2 * b, 2 * b, {midiHz(r - 5), 0, Wave::Triangle, 0.25f, 0.01f, 0.8f});
                 kick(t, at, 0.35f);
                 hat(t, at + b, 0.06f), hat(t, at + 3 * b, 0.06f);
             }
         }},
        {"peace", 100, 4,
         [](Track& t, float b) {
             const float roots[] = {45, 41, 48, 43};
             for (int bar = 0; bar < 4; bar++) {
                 float at = bar * 4 * b, r = roots[bar];
                 // Only the first chord, on root 45, is minor.
                 float th = bar == 0 ? 3 : 4;
                 chordBar(t, at, 4 * b, {r + 12, r + 12 + th, r + 19}, 0.05f);
                 for (int e = 0; e < 4; e++)
                     t.tone(at + e * b, b, {midiHz(r - 12), 0, Wave::Triangle, 0.28f, 0.005f, 0.3f});
                 kick(t, at, 0.5f), snare(t, at + 2 * b, 0.15f);
                 // The hats fall on the half beats, between the bass notes.
                 for (int e = 0; e < 4; e++) hat(t, at + e * b + b / 2, 0.07f);
                 const float bell[] = {12, 19, 24, 19};
                 for (int e = 0; e < 4; e++)
                     t.tone(at + e * b, b, {midiHz(r + 12 + bell[e]), 0, Wave::Sine, 0.08f, 0.002f, 0.3f});
             }
         }},
        {"battle", 140, 8,
         [](Track& t, float b) {
             // Driving eighth-note bass in D minor, drums on every beat, a brass stab per bar.
             const float roots[] = {38, 38, 46, 45, 38, 38, 43, 45};
             for (int bar = 0; bar < 8; bar++) {
                 float at = bar * 4 * b, r = roots[bar];
                 // The seventh eighth of each bar jumps up an octave to push into the next bar.
                 for (int e = 0; e < 8; e++)
                     t.tone(at + e * b / 2, b / 2,
                            {midiHz(r + (e == 6 ? 12 : 0)), 0, Wave::Saw, 0.22f, 0.003f, 0.12f, 0, 900});
                 for (int q = 0; q < 4; q++) kick(t, at + q * b, 0.8f);
                 snare(t, at + b, 0.35f), snare(t, at + 3 * b, 0.35f);
                 for (int e = 0; e < 8; e++) hat(t, at + e * b / 2, 0.1f);
                 // Major over roots 46 and 43, minor over 38 and 45. Comparing floats for equality
                 // works because these are small whole numbers, which a float holds exactly.
                 float third = r == 46 || r == 43 ? 4 : 3;
                 for (float n : {r + 24, r + 24 + third, r + 31})
                     t.tone(at, b * 1.5f, {midiHz(n), 0, Wave::Saw, 0.07f, 0.01f, 0.4f, 0, 2600});
             }
             const float lead[] = {74, 72, 69, 70, 69, 67, 69, 65, 74, 77, 76, 74, 72, 70, 69, 69};
             for (int i = 0; i < 16; i++)
                 t.tone(i * 2 * b, 1.8f * b,
                        {midiHz(lead[i]), 0, Wave::Square, 0.08f, 0.01f, 0.7f, 0.12f, 3000});
         }},
    };
    return list;
}

// Writes the 44-byte header and the samples byte by byte, lowest byte first, so the result does
// not depend on the machine's byte order.
void writeWav(const std::string& path, const std::vector<int16_t>& pcm) {
    auto u32 = [](std::ofstream& f, uint32_t v) {
        f.put(char(v)), f.put(char(v >> 8)), f.put(char(v >> 16)), f.put(char(v >> 24));
    };
    auto u16 = [](std::ofstream& f, uint16_t v) { f.put(char(v)), f.put(char(v >> 8)); };
    std::ofstream f(path, std::ios::binary);
    uint32_t bytes = uint32_t(pcm.size() * 2);
    // The first size counts everything after itself: 36 bytes of header plus the samples. Then
    // come the 16-byte format block, 1 for plain PCM and 1 for one channel.
    f.write("RIFF", 4), u32(f, 36 + bytes), f.write("WAVEfmt ", 8), u32(f, 16), u16(f, 1), u16(f, 1);
    // Bytes per second and the 2 bytes per frame follow from 16-bit mono, so they must change
    // together with the sample format.
    u32(f, kRate), u32(f, kRate * 2), u16(f, 2), u16(f, 16), f.write("data", 4), u32(f, bytes);
    for (int16_t s : pcm) u16(f, uint16_t(s));
}

}  // namespace

SoundJobs::SoundJobs(Pack& pack, std::string encoder) : pack_(pack), encoder_(std::move(encoder)) {}

// Renders every sound in turn and starts one encoder process for each output file without waiting
// for it. finish() must be called afterwards, as the MP3 files are complete and the work files
// removed only then.
void SoundJobs::start() {
    auto encode = [&](const std::string& path, const Track& track, const std::string& what) {
        // One work file per output path: the same sound may be encoded into two folders.
        std::string flat = path;
        // Turns "audio/sound/hit.mp3" into "audio_sound_hit.mp3", a single name in the work
        // folder.
        std::replace(flat.begin(), flat.end(), '/', '_');
        std::string wav = pack_.full(".assetgen-work/" + flat + ".wav");
        writeWav(wav, track.pcm());
        std::string mp3 = pack_.full(path);
        // Fixed options: constant bit rate, mono, no replay-gain scan, no tags beyond the
        // encoder's own header, so the bytes depend only on the samples.
        std::vector<std::string> args = {encoder_, "--quiet", "--noreplaygain", "-m", "m", "-b", "64",
                                         wav,      mp3};
        // argv only points into the strings of args, so args must stay alive and unchanged until
        // the process has been started; the list has to end with a null pointer.
        std::vector<char*> argv;
        for (std::string& a : args) argv.push_back(a.data());
        argv.push_back(nullptr);
        pid_t pid = -1;
        // Started directly, never through a shell: the folder names are passed as they are.
        if (posix_spawnp(&pid, encoder_.c_str(), nullptr, nullptr, argv.data(), environ) != 0) {
            // No job is stored for a failed start, so finish() will not see it and the work file
            // has to go right here. The failure reaches the caller through the pack alone.
            pack_.fail("cannot start the sound encoder '" + encoder_ + "' for " + path);
            std::filesystem::remove(wav);
            return;
        }
        // The encoder may still be reading the WAV file, so its removal is left to finish().
        jobs_.push_back({int(pid), wav});
        pack_.record(path, what);
    };
    for (const Effect& e : effects()) {
        Track t(e.seconds, false);
        e.draw(t);
        encode("audio/sound/" + std::string(e.name) + ".mp3", t,
               "sound effect, " + std::to_string(int(e.seconds * 1000)) + " ms");
        // The result stingers double as the victory and defeat music, played once.
        if (std::string(e.name) == "victory" || std::string(e.name) == "defeat")
            encode("audio/music/" + std::string(e.name) + ".mp3", t, "jingle, played once");
    }
    for (const Song& s : songs()) {
        float beat = 60.f / s.bpm;
        // The length is an exact number of beats, about 13.7 seconds for 8 bars at 140, which
        // keeps the rhythm even across the loop point.
        Track t(s.bars * 4 * beat, true);
        s.draw(t, beat);
        // Three quarters of a beat puts the echoes between the beats, at any tempo.
        t.echo(beat * 0.75f, 0.18f);
        encode("audio/music/" + std::string(s.name) + ".mp3", t,
               "music loop, " + std::to_string(s.bars) + " bars at " + std::to_string(int(s.bpm)) +
                   " beats per minute");
    }
}

// Waits for all started encoders. A failure does not end the loop, so the remaining processes are
// still collected and their work files removed. The result covers only these jobs; failed starts
// show in the pack's ok().
bool SoundJobs::finish() {
    bool ok = true;
    for (auto& [pid, wav] : jobs_) {
        int status = 0;
        // A process ended by a signal counts as failed, as does any exit code other than 0.
        if (waitpid(pid_t(pid), &status, 0) < 0 || !WIFEXITED(status) || WEXITSTATUS(status) != 0) {
            pack_.fail("the sound encoder failed on " + wav);
            ok = false;
        }
        std::filesystem::remove(wav);
    }
    // Makes a second call harmless: it finds no jobs and does not wait for old process numbers
    // again.
    jobs_.clear();
    std::error_code ec;
    // "wav" is only a placeholder to get at the work folder through its parent path. remove()
    // deletes the folder only if it is empty, and ec keeps a failure to do so from throwing.
    std::filesystem::remove(std::filesystem::path(pack_.full(".assetgen-work/wav")).parent_path(), ec);
    return ok;
}

}  // namespace assetgen
