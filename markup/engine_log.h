#pragma once
// Where markup's log lines go: the engine's debug console.
#include <string>

void writeEngineLog(const std::string& line);
