/*
 * Passes each line unchanged to the engine's own log.
 */
#include "markup/engine_log.h"

#include "engine/platform.h"

void writeEngineLog(const std::string& line) {
    eng::log(line);
}
