/*
 * Builds two JSON texts from the shared catalogs: the summary of one unit, and the list of towers
 * with their figures per level. Both functions fill a string buffer through the same Writer, and
 * pass the text to the stream in one piece at the end, without a line break. Values must follow
 * their keys directly, so each key() is paired with one value, object or array.
 */
#include "tools/inspect/unit_json.h"

#include <vector>

#include <rapidjson/prettywriter.h>
#include <rapidjson/stringbuffer.h>

#include "units/ml_towers_info.h"
#include "units/ml_unit_info.h"
#include "units/unit_types.h"

namespace {
using BaseWriter = rapidjson::PrettyWriter<rapidjson::StringBuffer>;

// Lists of levels stay on one line each.
struct Writer : BaseWriter {
    // The writer keeps referring to the buffer, so the buffer must outlive it; both functions
    // below declare the buffer first.
    explicit Writer(rapidjson::StringBuffer& buffer) : BaseWriter(buffer) {
        SetFormatOptions(rapidjson::kFormatSingleLineArray);
    }
};

void key(Writer& w, const char* name) {
    w.Key(name);
}
void text(Writer& w, const std::string& value) {
    w.String(value.c_str(), static_cast<rapidjson::SizeType>(value.size()));
}

// Writes one array with a value for each level. Levels are counted from 1, so a count of 3 calls
// valueAt with 1, 2 and 3, and a count of 0 gives an empty array. valueAt must write exactly one
// value per call.
template <class F>
void levels(Writer& w, const char* name, unsigned count, F valueAt) {
    key(w, name);
    w.StartArray();
    for (unsigned level = 1; level <= count; ++level) valueAt(level);
    w.EndArray();
}

}  // namespace

void writeUnitSummaryJson(std::ostream& out, const std::string& name) {
    mlUnitInfo& catalog = mlUnitInfo::shared();
    // Asked before info(), so that the lookup cannot influence the answer. An unknown name still
    // gets the complete object, with "exists" false.
    bool exists = catalog.isUnitExist(name);
    const mlUnitInfo::Info& info = catalog.info(name);
    rapidjson::StringBuffer buffer;
    Writer w(buffer);
    w.StartObject();
    key(w, "name");
    text(w, name);
    key(w, "exists");
    w.Bool(exists);
    key(w, "layer");
    w.Int(info.layer);
    key(w, "layerName");
    text(w, unitLayerToStr(info.layer));
    key(w, "type");
    w.Int(info.type);
    key(w, "typeName");
    text(w, unitTypeToStr(info.type));
    key(w, "radius");
    w.Double(info.radius);
    key(w, "damage");
    w.Double(info.damage);
    key(w, "health");
    w.Double(info.health);
    key(w, "armor");
    w.Double(info.armor);
    key(w, "velocity");
    w.Double(info.velocity);
    w.EndObject();
    out << buffer.GetString();
}

void writeTowersJson(std::ostream& out) {
    const mlTowersInfo& catalog = mlTowersInfo::shared();
    std::vector<std::string> names;
    catalog.fetch(names);
    rapidjson::StringBuffer buffer;
    Writer w(buffer);
    w.StartObject();
    key(w, "digcost");
    w.Int(catalog.getDigCost());
    key(w, "towerParameterMax");
    w.Double(mlTowersInfo::getTowerParameterMax());
    key(w, "towers");
    w.StartArray();
    for (const std::string& name : names) {
        // at() throws for a name it does not hold, so every name from fetch() must also be in
        // towers().
        const mlTowersInfo::towerInfo& info = catalog.towers().at(name);
        // The number of damage entries sets the length of dmg, rng, spd and radius alike. The cost
        // arrays go by their own lists, and sellCost has one refund for each entry of cost.
        unsigned count = static_cast<unsigned>(info.dmg.size());
        w.StartObject();
        key(w, "name");
        text(w, name);
        key(w, "index");
        w.Int(info.index);
        levels(w, "cost", static_cast<unsigned>(info.cost.size()),
               [&](unsigned l) { w.Uint(catalog.getCost(name, l)); });
        levels(w, "costlab", static_cast<unsigned>(info.costlab.size()),
               [&](unsigned l) { w.Uint(catalog.getCostLab(name, l)); });
        key(w, "sell");
        w.Double(info.sell);
        levels(w, "sellCost", static_cast<unsigned>(info.cost.size()),
               [&](unsigned l) { w.Uint(catalog.getSellCost(name, l)); });
        key(w, "price");
        w.Int(info.price);
        key(w, "minlevel");
        w.Int(info.minlevel);
        levels(w, "dmg", count, [&](unsigned l) { w.Int(catalog.get_dmg(name, l)); });
        levels(w, "rng", count, [&](unsigned l) { w.Int(catalog.get_rng(name, l)); });
        levels(w, "spd", count, [&](unsigned l) { w.Int(catalog.get_spd(name, l)); });
        levels(w, "radius", count, [&](unsigned l) { w.Double(catalog.radiusInPixels(name, l)); });
        key(w, "playable");
        w.Bool(info.playable);
        key(w, "purchased");
        w.Bool(catalog.get_purchased(name));
        w.EndObject();
    }
    w.EndArray();
    w.EndObject();
    out << buffer.GetString();
}
