#pragma once
// Short summaries of unit definitions (layer, type, radius, damage, health, armour, speed),
// read from "ini/units/" + name + ".xml" the first time a name is asked for; the board uses
// them for wave announcements and skill placement, the hero screens for hero cards.
//
// Only the file's first element is read. Its `template` attribute names another file whose
// first element lends every attribute the unit element lacks; templates chain, and the
// nearer file wins. The chain copies attributes only: a template's `effects` child is not
// seen, so damage and armour come from the unit's own file. A chain that loops stops at a
// fixed depth, logged once.
#include <map>
#include <string>

#include "markup/singlton.h"

class mlUnitInfo : public Singlton<mlUnitInfo> {
public:
    struct Info {
        int layer = 0;
        int type = 0;
        float radius = 0;
        float damage = 0;
        float health = 0;
        float armor = 0;
        float velocity = 0;
    };

    // The summary; the all-zero record when the file is missing.
    const Info& info(const std::string& name);
    // True when the name is known or its file exists (it is then read).
    bool isUnitExist(const std::string& name);
    // Reads and keeps one summary; a known name is not replaced.
    void fetch(const std::string& name);

    // The longest template chain followed.
    static constexpr int kMaxTemplateDepth = 16;
    static std::string pathFor(const std::string& name) { return "ini/units/" + name + ".xml"; }

private:
    std::map<std::string, Info, std::less<>> infos_;
    Info defaultInfo_;
};
