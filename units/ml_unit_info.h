#pragma once
// Short summaries of unit definitions (layer, type, radius, damage, health, armour, speed),
// for wave announcements and hero cards.
//
// For now every name answers the all-zero record, as a missing definition file does; the
// catalog that reads "ini/units/" + name + ".xml" replaces this.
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

    const Info& info(const std::string& name) { return defaultInfo_; }
    bool isUnitExist(const std::string& name) { return false; }
    void fetch(const std::string& name) {}

private:
    Info defaultInfo_;
};
