#pragma once
// The unit and tower catalogs as JSON, for content authors.
#include <ostream>
#include <string>

// The summary of "ini/units/<name>.xml": layer, type, radius, damage, health, armour and
// speed, with "exists" false (and zeros) when there is no such file.
void writeUnitSummaryJson(std::ostream& out, const std::string& name);

// Every tower of "ini/towers.xml" in file order: costs, refunds and bars per level, the
// sell rate, and the playable and purchased flags.
void writeTowersJson(std::ostream& out);
