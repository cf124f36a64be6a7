#pragma once
// A fingerprint of a battle's state, so that two runs (or a run and its replay) can be
// compared by one number.
//
// FNV-1a over 64 bits, fed field by field. Reals go in by their bits, so a hash repeats on
// one build but not across compilers or optimisation levels; texts go in with their length,
// so "ab"+"c" and "a"+"bc" differ.
#include <cstdint>
#include <string>
#include <string_view>

class GameBoard;

class StateHash {
public:
    void add(uint64_t value);
    void add(int value) { add(uint64_t(uint32_t(value))); }
    void add(unsigned value) { add(uint64_t(value)); }
    void add(float value);
    void add(double value);
    void add(std::string_view text);
    void add(const char* text) { add(std::string_view(text)); }
    void add(const std::string& text) { add(std::string_view(text)); }

    uint64_t value() const { return hash_; }
    // Sixteen lower-case hexadecimal digits.
    static std::string hex(uint64_t value);

private:
    void addByte(uint8_t byte) {
        hash_ ^= byte;
        hash_ *= 0x100000001b3ull;
    }
    uint64_t hash_ = 0xcbf29ce484222325ull;
};

// Feeds every unit on the board into `hash`: the creeps' party, the other party and the dying
// units, each in list order, with its type, name, position, health and machine state.
void hashBoardUnits(StateHash& hash, GameBoard& board);
