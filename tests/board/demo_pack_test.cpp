// The demo campaign's content: the values the battle code reads without a safe default are
// all set on purpose, and every demo level loads and plays a while without a log line.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <map>
#include <pugixml.hpp>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "board/board_registration.h"
#include "engine/platform.h"
#include "markup/image_manager.h"
#include "markup/macros.h"
#include "tests/board/board_fixture.h"

namespace fs = std::filesystem;

namespace {

// A route point passes when x is 30 to 1336 and y is 30 to 738, both ends included: 1366 - 30 =
// 1336 and 768 - 30 = 738.
constexpr float kMapWidth = 1366, kMapHeight = 768, kInnerMargin = 30;
// The lower bound for a tower's wait-target duration; a duration of exactly 1.0 passes.
constexpr float kLongestRefreshInterval = 1.0f;

// The match is exact and case-sensitive, so "Yes" and an empty string both count as no. A rule
// that must tell an absent value from a no tests for empty as well.
bool isYes(const char* text) {
    std::string t = text;
    return t == "yes" || t == "true" || t == "1";
}

// A unit definition with its template chain followed: attributes of the nearer file win, and
// the machine's transitions and parameters of every file in the chain count.
struct UnitFile {
    // Set once the first file of the chain loads. A template that fails to load further up ends
    // the chain but leaves this true.
    bool exists = false;
    std::map<std::string, std::string> attributes;
    // A list rather than a map, so the same state and event may appear once per file of the chain.
    // For example, <stop die="death"/> is kept as "stop:die" -> "death".
    std::vector<std::pair<std::string, std::string>> transitions;  // "state:event" -> target
    // Keyed by state element, then by parameter, as in params["state_waittarget"]["duration"].
    std::map<std::string, std::map<std::string, std::string>> params;
    std::string startState;
    std::vector<pugi::xml_node> activeSkills;
    // pugi nodes are plain handles into their document, so activeSkills stays valid only while
    // these documents live. Sharing the pointers keeps that true when a UnitFile is copied.
    std::vector<std::shared_ptr<pugi::xml_document>> docs;

    // An absent attribute and an empty one both give "", which atof later turns into 0.
    std::string get(const std::string& name) const {
        auto it = attributes.find(name);
        return it == attributes.end() ? "" : it->second;
    }
    // Collects the start state and both ends of each transition, so a state that is only ever a
    // target is found too: "move:stop" -> "stop" yields move and stop. A state mentioned only
    // under params is not listed.
    std::set<std::string> states() const {
        std::set<std::string> out;
        if (!startState.empty()) out.insert(startState);
        for (const auto& [from, to] : transitions) {
            out.insert(from.substr(0, from.find(':')));
            out.insert(to);
        }
        return out;
    }
    // Looks for the joined key in the whole chain, so a transition inherited from a template
    // counts as much as one in the unit's own file.
    bool has(const std::string& state, const std::string& event) const {
        for (const auto& t : transitions)
            if (t.first == state + ":" + event) return true;
        return false;
    }
};

// Checks the pack under `root` and lists every broken rule, one line each, naming the file.
class PackRules {
public:
    explicit PackRules(fs::path root) : root_(std::move(root)) {}

    // checkUnits must run before checkSkills, because it gathers the skill names that checkSkills
    // looks up. Problems and the level count add up in members, so a second call on the same
    // object would report the first call's lines again.
    std::vector<std::string> check() {
        checkConfig();
        readRoutesAndLevels();
        checkUnits();
        checkTowers();
        checkSkills();
        checkBonusItems();
        return problems_;
    }

private:
    // Records the problem and returns, so checking goes on and one broken value can yield several
    // lines.
    void fail(const std::string& file, const std::string& what) { problems_.push_back(file + ": " + what); }

    // Reads the file at a path relative to the root, then the one its template attribute names,
    // and so on, merging from the nearest file outward.
    UnitFile unit(const std::string& path) {
        UnitFile u;
        std::string next = path;
        // The depth limit stops a template that leads back to itself; at most eight files are
        // merged.
        for (int depth = 0; !next.empty() && depth < 8; ++depth) {
            auto doc = std::make_shared<pugi::xml_document>();
            if (!doc->load_file((root_ / next).c_str())) break;
            u.exists = true;
            u.docs.push_back(doc);
            pugi::xml_node e = doc->first_child();
            // emplace leaves an existing key alone, and the nearer file comes first: with
            // health="1" in the unit and health="5" in its template, "1" stays.
            for (auto a : e.attributes()) u.attributes.emplace(a.name(), a.value());
            pugi::xml_node machine = e.child("machine_unit");
            // A file without a machine_unit gives a null node whose attributes read as "", so the
            // search for a start state simply goes on in the template.
            if (u.startState.empty()) u.startState = machine.attribute("start_state").value();
            for (auto from : machine.child("transitions").children()) {
                // One element gives one transition: its first attribute, with the event as name
                // and the target state as value.
                auto a = from.first_attribute();
                if (a) u.transitions.emplace_back(std::string(from.name()) + ":" + a.name(), a.value());
            }
            // Merged per parameter, not per state: a unit that overrides one parameter of a state
            // still inherits the state's others.
            for (auto p : machine.child("params").children())
                for (auto a : p.attributes()) u.params[p.name()].emplace(a.name(), a.value());
            for (auto s : e.child("active_skills").children()) u.activeSkills.push_back(s);
            next = e.attribute("template").value();
        }
        return u;
    }
    // Covers only files directly in ini/units; heroes lie in a subdirectory and are read through
    // unit() with their full path.
    UnitFile unitByName(const std::string& name) { return unit("ini/units/" + name + ".xml"); }

    void checkConfig() {
        pugi::xml_document doc;
        // The load result needs no check: after a failed load the values below read as "", and
        // both rules report the file.
        doc.load_file((root_ / "ini/config.xml").c_str());
        pugi::xml_node config = doc.first_child();
        if (std::atof(config.child_value("isometricValue")) <= 0)
            fail("ini/config.xml", "isometricValue is not set (absent is 0: flat attack ellipses)");
        // Any text but "no" is reported, an absent element included.
        if (std::string(config.child_value("unitsInSubDirs")) != "no")
            fail("ini/config.xml", "unitsInSubDirs must say \"no\": unit files lie together in ini/units");
    }

    void readRoutesAndLevels() {
        // Level files are numbered from 0 without gaps. The first one that does not load ends the
        // loop, so a hole in the numbering hides the levels after it and lowers the count checked
        // below.
        for (int index = 0;; ++index) {
            std::string file = "ini/maps/map" + std::to_string(index) + ".xml";
            pugi::xml_document doc;
            if (!doc.load_file((root_ / file).c_str())) break;
            ++levels_;
            pugi::xml_node level = doc.first_child();
            // Route positions in ascending route number, as the board keeps them.
            std::map<int, pugi::xml_node> byNumber;
            // The map sorts by route number, and a repeated number keeps its first route. Waves
            // refer to the position in this order, not to the number: with routes 0, 2 and 5,
            // route index 2 means route 5.
            for (auto r : level.child("routes").children()) byNumber.emplace(r.attribute("name").as_int(), r);
            std::vector<pugi::xml_node> routes;
            for (auto& [number, r] : byNumber) routes.push_back(r);
            for (auto r : routes)
                for (const char* lane : {"main", "left", "right"})
                    for (auto p : r.child(lane).children()) {
                        // A missing coordinate reads as 0 and so fails the margin test as well.
                        float x = p.attribute("x").as_float(), y = p.attribute("y").as_float();
                        if (x < kInnerMargin || y < kInnerMargin || x > kMapWidth - kInnerMargin ||
                            y > kMapHeight - kInnerMargin)
                            fail(file, "route " + std::string(r.attribute("name").value()) + " " + lane +
                                           " point (" + p.attribute("x").value() + ", " +
                                           p.attribute("y").value() + ") is less than 30 inside the map");
                    }
            // A level may leave a section out: its null node has no waves, and nothing is
            // reported.
            for (const char* section : {"waves", "waves_hard", "waves_survival"})
                checkWaves(file, section, level.child(section), routes);
        }
        if (levels_ < 5) fail("ini/maps", "fewer than five levels");
    }

    // Resolves each creep entry against the defaults of its wave, then checks the resulting name,
    // score, route and lane. The routes must be in the board's order, since route indices are used
    // as positions in them.
    void checkWaves(const std::string& file, const std::string& section, pugi::xml_node waves,
                    const std::vector<pugi::xml_node>& routes) {
        int number = 0;
        for (auto wave : waves.children("wave")) {
            std::string where = section + " wave " + std::to_string(++number);
            // An absent rate reads as 0 and is caught by the same test.
            if (wave.attribute("defaulthealthrate").as_float() <= 0)
                fail(file, where + " sets no defaulthealthrate (a rate of 0 is health 0)");
            std::vector<pugi::xml_node> creeps;
            // With a positive count the wave node itself stands in for its creep, and its child
            // elements are not looked at.
            if (wave.attribute("count").as_int() > 0)
                creeps.push_back(wave);  // the wave's defaults are its one kind of creep
            else
                for (auto c : wave.children()) creeps.push_back(c);
            for (auto c : creeps) {
                // When the entry is the wave itself, its own values start out blank or 0, so the
                // default attributes below supply them.
                std::string name = c == wave ? "" : c.attribute("name").value();
                if (name.empty()) name = wave.attribute("defaultname").value();
                int route = c == wave ? 0 : c.attribute("routeindex").as_int();
                // 0 means "not set" here, so an entry cannot choose route 0 over another default:
                // routeindex="0" in a wave with defaultrouteindex="1" resolves to route 1.
                if (route == 0) route = wave.attribute("defaultrouteindex").as_int();
                std::string sub = c == wave ? "" : c.attribute("routesubtype").value();
                // Anything but the three lane names, "random" included, gives way to the wave's
                // default lane.
                if (sub != "main" && sub != "left" && sub != "right")
                    sub = wave.attribute("defaultroutesubtype").value();
                int score = c == wave ? 0 : c.attribute("score").as_int();
                // Only 0 falls back to the default. A negative score stays as it is, so score="-5"
                // is reported even where the wave has a good default.
                if (score == 0) score = wave.attribute("defaultscore").as_int();
                if (score <= 0) fail(file, where + ": " + name + " has no score, the gold its kill pays");
                UnitFile creep = unitByName(name);
                if (!creep.exists) {
                    fail(file, where + " names creep \"" + name + "\" that has no file");
                    // Without the unit file the creep's layer is unknown, so the route rules are
                    // skipped for this entry.
                    continue;
                }
                // This also guards the indexing of routes below, which is why a bad index has to
                // end the entry here.
                if (route < 0 || route >= int(routes.size())) {
                    fail(file, where + " sends " + name + " on route " + std::to_string(route) +
                                   " that is not there");
                    continue;
                }
                // An absent layer means earth on both sides of the comparison, so a plain creep on
                // a plain route matches.
                std::string layer = creep.get("unitlayer").empty() ? "earth" : creep.get("unitlayer");
                std::string routeType = routes[route].attribute("type").value();
                if (routeType.empty()) routeType = "earth";
                if (layer != routeType)
                    fail(file, where + ": " + name + " (" + layer + ") has routeindex " +
                                   std::to_string(route) + ", a route of layer " + routeType +
                                   " it cannot walk");
                // A route lacking either side lane counts as one-lane. On such a route an empty
                // lane name is reported too, as it leaves the choice open.
                bool oneLane = routes[route].child("left").empty() || routes[route].child("right").empty();
                if (oneLane && sub != "main")
                    fail(file, where + ": " + name + " walks a one-lane route without routesubtype=\"main\"");
            }
        }
    }

    // Requires a die transition in each state but death itself, and a way out of death on stop.
    // The states are those named in the merged chain.
    void checkMortal(const std::string& file, const UnitFile& u) {
        std::set<std::string> states = u.states();
        // Inserted even when no transition mentions stop, so a unit that never names it is still
        // asked for its die transition.
        states.insert("stop");  // every moving end of a unit reaches stop
        for (const auto& s : states)
            if (s != "death" && !u.has(s, "die"))
                fail(file, "state " + s + " has no die transition to death");
        if (!u.has("death", "stop")) fail(file, "death is not left on stop");
    }

    // Works in two passes: the first checks the unit files and collects the bullets and skills
    // they name, the second checks each bullet once, however many units fire it.
    void checkUnits() {
        std::vector<std::string> files;
        // directory_iterator does not descend, so the hero directory is listed by itself. The
        // is_directory test lets a pack without one of them pass instead of throwing.
        for (const char* dir : {"ini/units", "ini/units/hero"})
            if (fs::is_directory(root_ / dir))
                for (const auto& e : fs::directory_iterator(root_ / dir))
                    if (e.path().extension() == ".xml")
                        files.push_back(std::string(dir) + "/" + e.path().filename().string());
        std::set<std::string> bullets;
        // True when at least one unit firing the bullet deals damage by sector.
        std::map<std::string, bool> bulletOfSector;
        for (const auto& file : files) {
            UnitFile u = unit(file);
            std::string type = u.get("unittype");
            // Bullets get the same check in the second pass.
            if (type == "creep" || type == "hero" || type == "desant") checkMortal(file, u);
            if (type == "creep")
                for (const char* colour : {"color_fire", "color_ice", "color_electro"})
                    if (u.get(colour).empty())
                        fail(file, std::string("sets no ") + colour + " (absent tints black)");
            if ((type == "hero" || type == "desant") && u.has("waittarget", "move"))
                fail(file, "maps waittarget to move: a waiting fighter would wander off");
            // An absent angle reads as 0, so a splash unit has to state its angle.
            if (isYes(u.get("damagebysector").c_str()) && std::atof(u.get("sectorangle").c_str()) < 180)
                fail(file, "a round splash needs sectorangle 180 or more");
            std::string bullet = u.get("bullet");
            if (!bullet.empty()) {
                bullets.insert(bullet);
                // Once true it stays true, so the order in which the directory lists the files
                // does not matter when one shooter splashes and another does not.
                bulletOfSector[bullet] = bulletOfSector[bullet] || isYes(u.get("damagebysector").c_str());
                // rfind with position 0 tests for a prefix. The conditions run left to right, so
                // substr is reached only with five or more characters, where size() - 4 cannot
                // wrap around.
                if (bullet.rfind("ini/", 0) != 0 || bullet.size() < 5 ||
                    bullet.substr(bullet.size() - 4) != ".xml")
                    fail(file, "bullet \"" + bullet + "\" is not named by its full path");
            }
            for (auto skill : u.activeSkills) {
                // Two names are in play: skillname is the key looked up in skills.xml, while name
                // is the unit file whose type tells whether the skill is a desant.
                std::string skillname = skill.attribute("skillname").value();
                skillNames_.insert(skillname);
                if (unitByName(skill.attribute("name").value()).get("unittype") == "desant")
                    desantSkills_.insert(skillname);
            }
        }
        for (const auto& bullet : bullets) {
            // The path is used just as the unit wrote it, so a short name such as "rocket_missile"
            // is reported here as a missing file too.
            UnitFile b = unit(bullet);
            if (!b.exists) {
                fail(bullet, "bullet file is missing");
                continue;
            }
            if (std::atof(b.get("radius").c_str()) <= 0) fail(bullet, "bullet radius must be above 0");
            // Compared as text, so "1.0" does not pass.
            if (b.get("health") != "1") fail(bullet, "bullet health must be 1");
            // Absent is tested separately because isYes takes an empty string for a no.
            if (isYes(b.get("turnonattack").c_str()) || b.get("turnonattack").empty())
                fail(bullet, "bullet must say turnonattack=\"no\"");
            // Indexing creates an empty entry when the parameter is missing, so absence shows up
            // as an empty string.
            std::string haveTarget = b.params["state_readyfire"]["havetarget"];
            if (haveTarget.empty() || isYes(haveTarget.c_str()))
                fail(bullet, "bullet must say havetarget=\"no\"");
            if (bulletOfSector[bullet] && std::atof(b.get("sectorangle").c_str()) < 180)
                fail(bullet, "a splash bullet needs sectorangle 180 or more");
            checkMortal(bullet, b);
        }
    }

    void checkTowers() {
        pugi::xml_document doc;
        doc.load_file((root_ / "ini/towers.xml").c_str());
        for (auto tower : doc.first_child().children("tower")) {
            std::string name = tower.attribute("name").value();
            // Counts level files upward from 1 and stops at the first gap. With gun1 to gun5 this
            // gives 5; without gun3 it gives 2, and a maxlevel="5" in gun1 and gun2 is then
            // reported.
            int levels = 0;
            while (fs::exists(root_ / ("ini/units/" + name + std::to_string(levels + 1) + ".xml"))) ++levels;
            if (levels == 0) fail("ini/towers.xml", name + " has no level files");
            for (int level = 1; level <= levels; ++level) {
                std::string file = "ini/units/" + name + std::to_string(level) + ".xml";
                UnitFile u = unit(file);
                // The file is read raw here, so the placeholder is compared unexpanded. The tower
                // test at the end sets the unit_name macro before it creates such units.
                if (u.get("name") != "##unit_name##") fail(file, "must say name=\"##unit_name##\"");
                if (u.get("maxlevel") != std::to_string(levels))
                    fail(file, "maxlevel must be the final level, " + std::to_string(levels));
                // A missing duration reads as 0 and fails.
                float wait = std::atof(u.params["state_waittarget"]["duration"].c_str());
                if (wait < kLongestRefreshInterval) fail(file, "wait-target must last 1.0 s or more");
            }
        }
    }

    // Bonus items are numbered 1 to their count, each placing the unit of its own name.
    void checkBonusItems() {
        pugi::xml_document doc;
        doc.load_file((root_ / "ini/bonusitems.xml").c_str());
        // A set drops repeated numbers, which is how a duplicate shows up as a size smaller than
        // the number of kinds.
        std::set<int> numbers;
        int kinds = 0;
        for (auto item : doc.first_child().children()) {
            ++kinds;
            numbers.insert(item.attribute("default").as_int());
            if (!unitByName(item.name()).exists)
                fail("ini/bonusitems.xml", std::string(item.name()) + " has no unit file");
        }
        // Lowest 1, highest equal to the count and no repeats together leave only 1 to the count.
        // With four kinds, 1 2 3 6 fails on the highest and 1 2 2 4 on the size. Testing kinds
        // first keeps begin() and rbegin() of an empty set from being dereferenced.
        if (kinds == 0 || *numbers.begin() != 1 || *numbers.rbegin() != kinds || int(numbers.size()) != kinds)
            fail("ini/bonusitems.xml", "item numbers must run 1 to the number of kinds");
    }

    // Checks only skills that some unit lists among its active skills, as gathered by checkUnits.
    void checkSkills() {
        pugi::xml_document doc;
        doc.load_file((root_ / "ini/skills.xml").c_str());
        for (const auto& skill : skillNames_) {
            if (!fs::exists(root_ / ("ini/units/" + skill + ".xml")))
                fail("ini/skills.xml", "skill " + skill + " has no summary file ini/units/" + skill + ".xml");
            // Levels and lifetimes are demanded of desant skills alone; the others need just their
            // summary file.
            if (!desantSkills_.count(skill)) continue;
            // The skills sit two elements deep, one element per skill with its levels as children.
            // A missing skill gives a null node, so the loop below does nothing and one line is
            // reported.
            pugi::xml_node levels = doc.first_child().first_child().child(skill.c_str());
            if (levels.empty()) fail("ini/skills.xml", "desant skill " + skill + " has no levels");
            for (auto level : levels.children())
                if (level.attribute("lifetime").as_float() <= 0)
                    fail("ini/skills.xml", "desant skill " + skill + " has a level without a lifetime");
        }
    }

    fs::path root_;
    std::vector<std::string> problems_;
    int levels_ = 0;
    // Filled by checkUnits and read by checkSkills.
    std::set<std::string> skillNames_, desantSkills_;
};

// Only read by these tests: each one that changes or adds files works on a copy.
const fs::path kPack = fs::path(REDOUBT_SOURCE_DIR) / "content";

std::string joined(const std::vector<std::string>& lines) {
    std::string out;
    for (const auto& l : lines) out += l + "\n";
    return out;
}

}  // namespace

TEST(DemoPackTest, EveryValueTheBattleReadsIsSetOnPurpose) {
    auto problems = PackRules(kPack).check();
    EXPECT_TRUE(problems.empty()) << joined(problems);
}

// Each rule, broken in one file of a copy of the pack, is reported with that file.
TEST(DemoPackTest, EachBrokenRuleIsReported) {
    // In this file of the pack, each occurrence of from is replaced by to, and the report must
    // then contain expected somewhere.
    struct Case {
        const char* file;
        const char* from;
        const char* to;
        const char* expected;
    };
    // An empty replacement deletes the setting. The score case also matches the tail of
    // defaultscore=", so a creep relying on its wave's default gets a negative score as well.
    const Case cases[] = {
        {"ini/config.xml", "<isometricValue>0.75</isometricValue>", "", "isometricValue is not set"},
        {"ini/config.xml", "<unitsInSubDirs>no</unitsInSubDirs>", "", "unitsInSubDirs"},
        {"ini/maps/map0.xml", "<main><p x=\"", "<main><p x=\"-", "less than 30 inside the map"},
        {"ini/maps/map0.xml", "defaulthealthrate=\"1.00\"", "", "sets no defaulthealthrate"},
        {"ini/maps/map0.xml", "routesubtype=\"main\"", "routesubtype=\"random\"",
         "without routesubtype=\"main\""},
        {"ini/maps/map0.xml", "name=\"airship\" routeindex=\"1\"", "name=\"airship\" routeindex=\"0\"",
         "a route of layer earth it cannot walk"},
        {"ini/maps/map2.xml", "score=\"", "score=\"-", "soldier has no score"},
        {"ini/units/soldier.xml", "<stop die=\"death\"/>", "", "state stop has no die"},
        {"ini/units/soldier.xml", "<death stop=\"stop\"/>", "", "death is not left on stop"},
        {"ini/units/cannon_shell.xml", "<death stop=\"stop\"/>", "", "cannon_shell.xml: death is not left"},
        {"ini/units/gun3.xml", "name=\"##unit_name##\"", "", "must say name"},
        {"ini/units/gun2.xml", "maxlevel=\"5\"", "maxlevel=\"2\"", "maxlevel must be the final level"},
        {"ini/units/ice4.xml", "<state_waittarget duration=\"1.0\"/>", "<state_waittarget duration=\"0.5\"/>",
         "wait-target"},
        {"ini/units/rocket1.xml", "bullet=\"ini/units/rocket_missile.xml\"", "bullet=\"rocket_missile\"",
         "not named by its full path"},
        {"ini/units/rocket_missile.xml", "radius=\"24\"", "radius=\"0\"", "radius must be above 0"},
        {"ini/units/rocket_missile.xml", "health=\"1\"", "health=\"5\"", "health must be 1"},
        {"ini/units/rocket_missile.xml", "turnonattack=\"no\"", "", "turnonattack"},
        {"ini/units/rocket_missile.xml", "havetarget=\"no\"", "havetarget=\"yes\"", "havetarget"},
        {"ini/units/cannon_shell.xml", "sectorangle=\"180\"", "sectorangle=\"90\"",
         "splash bullet needs sectorangle"},
        {"ini/units/landmine.xml", "sectorangle=\"180\"", "sectorangle=\"30\"",
         "round splash needs sectorangle"},
        {"ini/units/tank.xml", "color_ice=\"60E0FF\"", "", "sets no color_ice"},
        {"ini/units/desant.xml", "<stop move=\"move\"/>", "<waittarget move=\"move\"/>",
         "maps waittarget to move"},
        {"ini/bonusitems.xml", "default=\"4\"", "default=\"6\"", "numbers must run 1"},
        {"ini/bonusitems.xml", "<bonus_gold ", "<bonus_coins ", "bonus_coins has no unit file"},
        {"ini/skills.xml", "lifetime=\"18\"", "lifetime=\"0\"", "desant skill desant has a level without"},
        {"ini/units/hero/hero2.xml", "skillname=\"landmine\"", "skillname=\"mines\"",
         "skill mines has no summary"},
    };
    // The process id keeps test runs going on at the same time out of each other's copy.
    fs::path copy = fs::temp_directory_path() / ("redoubt_pack_" + std::to_string(::getpid()));
    for (const Case& c : cases) {
        // Starting from a fresh copy keeps the breaks apart, so a case cannot pass on the damage
        // of an earlier one. It also clears what a run stopped by the assertion below left behind.
        fs::remove_all(copy);
        fs::copy(kPack, copy, fs::copy_options::recursive);
        std::ifstream in(copy / c.file);
        std::string text((std::istreambuf_iterator<char>(in)), {});
        in.close();
        const std::string from = c.from, to = c.to;
        // Without this check a reworded pack file would stay unbroken, and the case would fail
        // later for a reason that is hard to see.
        ASSERT_NE(text.find(from), std::string::npos) << c.file << " no longer holds " << from;
        // The search resumes after the inserted text, since some replacements contain what they
        // replace: score="5" becomes score="-5", and looking again from the same place would find
        // it forever.
        for (auto at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size()))
            text.replace(at, from.size(), to);
        // The temporary stream closes at the end of the statement, so the text is on disk before
        // the check reads it.
        std::ofstream(copy / c.file) << text;
        std::string report = joined(PackRules(copy).check());
        // One break may set off several rules, so the report is searched for the expected text,
        // not compared whole.
        EXPECT_NE(report.find(c.expected), std::string::npos)
            << c.file << ": " << c.from << " -> " << c.to << "\n"
            << report;
    }
    fs::remove_all(copy);
}

// Every demo level in every mode loads and plays half a minute with every wave called at once,
// and nothing in the pack gives the log a line to write.
class DemoLevelTest : public BoardTest {
protected:
    void SetUp() override {
        BoardTest::SetUp();
        registerBoardEvents();  // the pack's loot table names the award kinds
        // Without overwrite_existing the copy would throw on a file already present in the test's
        // root.
        fs::copy(kPack, root, fs::copy_options::recursive | fs::copy_options::overwrite_existing);
        // The generated art of the build, linked in: map sizes come from the map pictures.
        const fs::path art = fs::path(REDOUBT_CONTENT_DIR) / "images";
        for (const auto& e : fs::recursive_directory_iterator(art)) {
            fs::path to = root / "images" / fs::relative(e.path(), art);
            // A picture the pack brings itself wins over the generated one; creating a link over
            // an existing file would throw.
            if (!e.is_regular_file() || fs::exists(to)) continue;
            fs::create_directories(to.parent_path());
            fs::create_symlink(e.path(), to);
        }
        // The sink writes into this fixture's log, so TearDown has to detach it before the fixture
        // goes away.
        eng::Platform::instance().setLogSink([this](std::string_view line) { log.emplace_back(line); });
        preloadSheets();
    }
    // What the loading screen does before a battle: every sheet of every group.
    void preloadSheets() {
        pugi::xml_document doc;
        ASSERT_TRUE(doc.load_file((root / "ini/gamescene/loading.xml").c_str()));
        for (auto group : doc.first_child().child("resources").children("group"))
            for (auto sheet : group.children("sheet"))
                ImageManager::shared().load_plist(sheet.attribute("path").value(),
                                                  sheet.attribute("name").value());
    }
    // Detaches the sink first, so lines logged during the base fixture's own cleanup do not reach
    // log.
    void TearDown() override {
        eng::Platform::instance().setLogSink(nullptr);
        BoardTest::TearDown();
    }
    std::vector<std::string> log;
};

TEST_F(DemoLevelTest, EveryLevelLoadsAndPlaysWithoutALogLine) {
    for (int level = 0; level < 5; ++level)
        for (GameMode mode : {kGameModeNormal, kGameModeHard, kGameModeSurvival}) {
            // Drops the lines of the setup and of the previous battle, so a failure shows only
            // those of this level and mode.
            log.clear();
            GameBoard& b = load(level, mode);
            EXPECT_FALSE(b.getCreepsRoutes().empty()) << level;
            // At a tenth of a second a frame, 300 frames make 30 seconds.
            frames(300);
            // Guards against a silent pass: a battle that sends no creeps would log nothing
            // either.
            EXPECT_GT(creeps() + size_t(b.getFinishParams().kills), 0u)
                << "level " << level << " mode " << mode;
            EXPECT_TRUE(log.empty()) << "level " << level << " mode " << mode << "\n" << joined(log);
            // The board is released before the next load, so each combination starts on its own; b
            // must not be used after this.
            layer.reset();
            board.reset();
        }
}

// Each tower of the pack, at its first and last level, kills creeps of the first level from
// the places the level offers: its shots, bullets and splashes reach what they aim at.
TEST_F(DemoLevelTest, EveryTowerKillsFromTheFirstLevelsPlaces) {
    for (const char* tower : {"gun", "rocket", "cannon", "ice"})
        for (int level : {1, 5}) {
            log.clear();
            load(0, kGameModeNormal);
            // Has to be set before Unit::create, because the tower files carry the ##unit_name##
            // placeholder as their name. It is erased once the three towers stand, so the creeps
            // created later do not see it.
            macros::set("unit_name", tower);
            for (size_t place = 0; place < 3; ++place) {
                auto unit = Unit::create(board.get(), "ini/units", tower + std::to_string(level) + ".xml");
                ASSERT_TRUE(unit);
                // The level must offer at least three tower places, as the index is not checked
                // here.
                unit->setPosition(layer->getTowerPlaces()[place]->getPosition());
                board->addUnit(unit);
            }
            macros::erase("unit_name");
            // 600 frames are a minute of battle.
            frames(600);
            EXPECT_GT(board->getFinishParams().kills, 0) << tower << level;
            EXPECT_TRUE(log.empty()) << tower << level << "\n" << joined(log);
            // Shooters and the creeps they hit hold each other; let go, as the shooting tests do.
            std::vector<IntrusivePtr<Unit>> units = board->getDyingUnits();
            // Gathers the living of both parties next to the dying in a separate list, so clearing
            // a unit cannot disturb the list being walked.
            for (auto party : {GameBoard::kPartyCreeps, GameBoard::kPartyDefenders})
                for (const auto& unit : board->getParty(party)) units.push_back(unit);
            for (const auto& unit : units) unit->clear();
            layer.reset();
            board.reset();
        }
}
