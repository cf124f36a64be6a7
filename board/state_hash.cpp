/*
 * Breaks every value into bytes for the running hash, then applies that to the board's units.
 * Field order and list order are part of the result, so changing either changes every hash.
 */
#include "board/state_hash.h"

#include <bit>
#include <cstdio>

#include "board/game_board.h"
#include "units/unit.h"

void StateHash::add(uint64_t value) {
    // Lowest byte first by shifting, so the order doesn't depend on how the machine stores
    // integers.
    for (int i = 0; i < 8; ++i) addByte(uint8_t(value >> (8 * i)));
}

void StateHash::add(float value) {
    // The 32 bits are widened to eight bytes, the upper four zero. Comparing bits makes 0.0 and
    // -0.0 differ.
    add(uint64_t(std::bit_cast<uint32_t>(value)));
}

void StateHash::add(double value) {
    add(std::bit_cast<uint64_t>(value));
}

void StateHash::add(std::string_view text) {
    add(uint64_t(text.size()));
    for (char c : text) addByte(uint8_t(c));
}

std::string StateHash::hex(uint64_t value) {
    char text[17];
    std::snprintf(text, sizeof text, "%016llx", static_cast<unsigned long long>(value));
    return text;
}

namespace {

void hashUnits(StateHash& hash, const GameBoard::UnitList& units) {
    // The count marks where each list ends, so a unit moving from the end of one list to the start
    // of the next still changes the hash.
    hash.add(uint64_t(units.size()));
    for (const auto& unit : units) {
        hash.add(unit->getType());
        hash.add(unit->getName());
        hash.add(unit->getPositionX());
        hash.add(unit->getPositionY());
        hash.add(unit->getCurrentHealth());
        hash.add(unit->current_state_id());
    }
}

}  // namespace

void hashBoardUnits(StateHash& hash, GameBoard& board) {
    hashUnits(hash, board.getParty(GameBoard::kPartyCreeps));
    hashUnits(hash, board.getParty(GameBoard::kPartyDefenders));
    hashUnits(hash, board.getDyingUnits());
}
