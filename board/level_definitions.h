#pragma once
// The definition files a level uses, read and parsed when the level loads: every level of
// every tower the catalog offers, the creeps of the level's waves, and the bullets and
// traps that these, the heroes and the preset units shoot. They go into the loader's file
// cache, so no build, upgrade, spawn or shot inside a frame reads or parses a file (a slow
// first shot would also lengthen the target refresh for the rest of the battle).
#include <string>
#include <vector>

#include "markup/intrusive_ptr.h"
#include "units/unit.h"

class LevelDefinitions {
public:
    // The towers' levels, the named creeps and the bullets and traps of all of them and of
    // `units` (units already built at load, such as heroes).
    void load(const std::vector<std::string>& creeps, const std::vector<IntrusivePtr<Unit>>& units);
    // Every definition file read, in the order it was first read (missing files are not).
    const std::vector<std::string>& getPaths() const { return paths_; }

private:
    // Reads the definition and what it shoots, and answers the unit it builds (off the
    // battle's id counter): a tower at `level`, a creep when `level` is empty; null for a
    // path read before or missing.
    IntrusivePtr<Unit> addDefinition(const std::string& folder, const std::string& file,
                                     const std::string& name, const std::string& level);
    void addShots(const Unit& unit);
    // Parses the file into the cache; false when it was read already or is missing.
    bool addPath(const std::string& path);

    std::vector<std::string> paths_;
};
