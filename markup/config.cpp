/*
 * Fills the configuration table from XML and holds the list of defaults. onCreate reads the file
 * and loadXml parses a given text; both hand the parsed document to applyDocument, which runs
 * applyEntries once for the root and once for the android section. The defaults are only handed
 * out here: a caller has to store them through setDefaultValue.
 */
#include "markup/config.h"

#include <pugixml.hpp>

#include "engine/xml_file.h"

namespace {

// Keys read without a default are absent here on purpose (absent reads as "", false or 0).
constexpr ConfigDefault kDefaults[] = {
    // Every device counting as a test device would hand all players the developer menus,
    // one of which wipes progress; a configuration file can still switch it on.
    {"allowAllDevicesToTest", "no"},
    {"startInTestMode", "no"},
    {"useFuel", "yes"},
    {"useFreeFuel", "yes"},
    {"useFreeGold", "yes"},
    {"freeGoldAsVideo", "no"},
    {"useStarsForUnlock", "no"},
    {"useAds", "yes"},
    {"useLeaderboards", "no"},
    {"useEula", "no"},
    {"useUsersGift", "no"},
    {"useRateSpeedButton", "no"},
    {"speedRate", "2"},
    {"useDailyReward", "no"},
    {"hideMainLogo", "no"},
    {"desertBuild", "yes"},
    {"hideMoreButton", "no"},
    {"useRateMe", "yes"},
    {"useStatistic", "yes"},
    {"levelMapSize", "1024x768"},
    {"resourceGameSceneFolder", "images/gamescene/"},
    {"resourceHeroRoomFolder", "images/heroroom/"},
    {"designresolution", "default"},
    {"launchversion", "1"},
    {"shopversion", "1"},
    {"lab_usepopup", "no"},
    {"SmartSceneOpacityBackLayer", "204"},
    {"towerparameter_maxvalue", "10"},
    {"blockHeroesBeforeFirstWave", "no"},
    {"showAdInPause", "no"},
    {"multipleActiveSkills", "no"},
    {"useFreeCoinsButton", "yes"},
    {"useDialogs", "no"},
    {"instanttowerbuild", "no"},
    {"online_frequencyGameUpdate", "0.5"},
    {"online_disconnectGameDuration", "10"},
    {"online_runbot_duration", "7"},
    {"scrollerEnabled", "no"},
    {"showLaboratoryOnEnter", "yes"},
    {"unitsInSubDirs", "no"},
    {"heroesCountSelectMin", "1"},
    {"adsTypeBanner", "none"},
    {"maxTowersLevel", "5"},
};

void applyEntries(ParamCollection& values, const pugi::xml_node& parent) {
    for (const auto& child : parent.children()) {
        // Comments and loose text between the elements are not entries.
        if (child.type() != pugi::node_element) continue;
        // The last argument lets a later entry replace an earlier one, so of two elements with the
        // same name the second wins.
        values.set(child.name(), child.text().as_string(), true);
    }
}

void applyDocument(ParamCollection& values, const pugi::xml_document& doc) {
    pugi::xml_node root = doc.document_element();
    applyEntries(values, root);
    // A missing section gives a null node with no children, so no check is needed. With speedRate
    // 2 under the root and 3 under android, the table ends up with 3.
    applyEntries(values, root.child("platforms").child("android"));
}

}  // namespace

std::span<const ConfigDefault> Config::defaults() {
    return kDefaults;
}

void Config::loadXml(std::string_view xmlText) {
    pugi::xml_document doc;
    // The table is not cleared first: keys the text does not name keep their values.
    if (eng::parseXml(doc, xmlText, kConfigFile)) applyDocument(values_, doc);
}

void Config::onCreate() {
    pugi::xml_document doc;
    if (eng::readXmlFile(doc, kConfigFile)) applyDocument(values_, doc);
}
