#pragma once
// Unit and tower names that arrive from outside the content (the duel peer) become file
// paths ("<folder>/<name>.xml"). Such a name is accepted only when it cannot leave the unit
// folder (no "/", "\" or "..") and the catalogs know it; otherwise it is logged once and
// the caller skips it.
#include <string_view>

// No separator and no "..": the name stays inside its folder.
bool isPlainUnitName(std::string_view name);
// A plain name that the tower catalog or the unit summaries know; logs a refusal.
bool acceptOutsideUnitName(std::string_view name);
