// redoubt-inspect: the content author's view of the start-up.
//
// Runs the game's real launch sequence on a content folder (search paths, configuration,
// macros, design resolution) without a window, then answers one question about the result.
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <optional>
#include <string>
#include <vector>

#include "app/game_application.h"
#include "engine/director.h"
#include "engine/file_service.h"
#include "engine/node.h"
#include "engine/number_text.h"
#include "engine/platform.h"
#include "engine/scene.h"
#include "markup/config.h"
#include "markup/image_manager.h"
#include "markup/key_codes.h"
#include "markup/language.h"
#include "markup/macros.h"
#include "markup/node_path.h"
#include "markup/param_collection.h"
#include "markup/values.h"
#include "markup/xml_loader.h"
#include "tools/inspect/node_json.h"
#include "tools/inspect/unit_json.h"

namespace {

// The command and type names listed here are repeated by hand in argumentCount, valueText and the
// chain in main, so a new one has to be added in each place.
constexpr const char* kUsage =
    "usage: redoubt-inspect [--data DIR] [--frame WxH] [--lang CODE] [--write DIR] COMMAND [ARGS]\n"
    "commands:\n"
    "  value TYPE TEXT   TEXT read and printed back as TYPE: bool, int, float, point, size,\n"
    "                    rect, color3, color4, blend, key, params\n"
    "  stretch TEXT W H  the scale a node of content size W x H gets from the stretch TEXT\n"
    "  config            every configuration entry after start-up, key=value, sorted\n"
    "  macro TEXT        TEXT after macro expansion\n"
    "  paths             the resource search paths, one a line\n"
    "  design            the design size\n"
    "  string ID         the localised text of ID in the chosen language\n"
    "  node FILE [--sheet NAME=PLIST]... [--event NAME]... [--step S] [--dt D]\n"
    "                    the node tree of FILE as JSON, after running the root's event lists\n"
    "                    NAME in the order given and stepping S seconds in steps of D\n"
    "  unit NAME         the summary of the unit definition NAME as JSON\n"
    "  towers            the tower catalog as JSON: costs, refunds and bars per level\n";

// Returns the exit status so that main can write `return usage()`. Status 2 means a wrong command
// line, while runNode returns 1 for a file that does not load. The text goes to stderr, which
// leaves stdout to the answer alone.
int usage() {
    std::fputs(kUsage, stderr);
    return 2;
}

// An empty `language` leaves the platform's own, and an empty `writable` makes main create a
// temporary folder. `command` holds the command name followed by its arguments, and has at least
// the name once parseOptions has succeeded.
struct Options {
    std::string data = REDOUBT_CONTENT_DIR;
    eng::Size frame{1366, 768};
    std::string language;
    std::string writable;
    std::vector<std::string> command;
};

// A non-negative number of reasonable size, nothing else.
std::optional<float> parseDimension(const std::string& text) {
    eng::NumberText<float> number = eng::readReal<float>(text);
    // The number must cover the whole text, so "12px" is refused instead of being read as 12.
    if (!number || number.length != text.size()) return std::nullopt;
    // Written as a negated range so that NaN, which fails both comparisons, is refused too.
    if (!(number.value >= 0 && number.value <= 1e6f)) return std::nullopt;
    return number.value;
}

// "WxH" with two such numbers.
std::optional<eng::Size> parseFrame(const std::string& text) {
    // The first 'x' splits the text: "1366x768" gives "1366" and "768". In "1x2x3" the second part
    // is "2x3", which parseDimension refuses.
    auto x = text.find('x');
    if (x == std::string::npos) return std::nullopt;
    auto w = parseDimension(text.substr(0, x));
    auto h = parseDimension(text.substr(x + 1));
    if (!w || !h) return std::nullopt;
    return eng::Size(*w, *h);
}

// Reads the global options, which must stand before the command and take one value each; a
// repeated option keeps its last value. An unknown option, a missing value, a bad frame size or a
// missing command gives nullopt, which main answers with the usage text.
std::optional<Options> parseOptions(int argc, char** argv) {
    Options o;
    int i = 1;
    for (; i < argc; ++i) {
        std::string arg = argv[i];
        // With start position 0, rfind can match only at the beginning, so this is a prefix test.
        // The first word without "--" is the command and ends the options.
        if (arg.rfind("--", 0) != 0) break;
        if (i + 1 >= argc) return std::nullopt;
        std::string value = argv[++i];
        if (arg == "--data")
            o.data = value;
        else if (arg == "--write")
            o.writable = value;
        else if (arg == "--lang")
            o.language = value;
        else if (arg == "--frame") {
            auto frame = parseFrame(value);
            if (!frame) return std::nullopt;
            o.frame = *frame;
        } else
            return std::nullopt;
    }
    // The rest is copied unexamined, so the flags of "node" and texts such as "-5" reach the
    // command as typed.
    for (; i < argc; ++i) o.command.push_back(argv[i]);
    if (o.command.empty()) return std::nullopt;
    return o;
}

// How many arguments each command takes.
std::optional<size_t> argumentCount(const std::string& command) {
    // nullopt marks an unknown command, as distinct from 0 for one without arguments. For "node"
    // main does not use the count, because its flags make the length vary; parseNodeRun checks it
    // instead.
    if (command == "value") return 2;
    if (command == "stretch") return 3;
    if (command == "macro" || command == "string") return 1;
    if (command == "config" || command == "paths" || command == "design") return 0;
    if (command == "node" || command == "unit") return 1;
    if (command == "towers") return 0;
    return std::nullopt;
}

// Sends the text through the game's own reader and writer for the type, so the output shows what
// the game made of it. nullopt means only that the type name is unknown, and main relies on that
// to check the name early.
std::optional<std::string> valueText(const std::string& type, const std::string& text) {
    if (type == "bool") return boolToStr(strToBool(text));
    if (type == "int") return intToStr(strToInt(text));
    if (type == "float") return floatToStr(strToFloat(text));
    if (type == "point") return pointToStr(strToPoint(text));
    if (type == "size") return sizeToStr(strToSize(text));
    if (type == "rect") return rectToStr(strToRect(text));
    if (type == "color3") return color3BToStr(strToColor3B(text));
    if (type == "color4") return color4BToStr(strToColor4B(text));
    if (type == "blend") return blendFuncToStr(strToBlendFunc(text));
    if (type == "key") return keyCodeToStr(strToKeyCode(text));
    if (type == "params") return ParamCollection(text).string();
    return std::nullopt;
}

// A writable folder of our own for this run, removed at the end.
class TemporaryFolder {
public:
    // mkdtemp replaces the X's inside the buffer it is given, hence the modifiable string. `path_`
    // is set only on success and otherwise stays empty.
    TemporaryFolder() {
        std::string pattern = (std::filesystem::temp_directory_path() / "redoubt-inspect-XXXXXX").string();
        if (mkdtemp(pattern.data())) path_ = pattern;
    }
    // Passing an error code makes remove_all report a failure there, not as an exception leaving a
    // destructor. An empty `path_` means no folder was created, so nothing is removed.
    ~TemporaryFolder() {
        std::error_code ignored;
        if (!path_.empty()) std::filesystem::remove_all(path_, ignored);
    }
    const std::string& path() const { return path_; }

private:
    std::string path_;
};

// An empty path stays empty, since adding a slash would turn it into the file system's root.
std::string withSlash(std::string path) {
    if (!path.empty() && path.back() != '/') path += '/';
    return path;
}

// "node FILE [--sheet NAME=PLIST]... [--event NAME]... [--step S] [--dt D]".
struct NodeRun {
    std::string file;
    float step = 0;
    float dt = 1.0f / 60;
    std::vector<std::pair<std::string, std::string>> sheets;  // name, sheet file
    std::vector<std::string> events;                          // lists run after loading
};

// After FILE the arguments come in pairs of flag and value, so the loop moves by two and a flag
// without its value is refused. Sheets and events keep their order and may repeat; for --step and
// --dt the last one counts.
std::optional<NodeRun> parseNodeRun(const std::vector<std::string>& command) {
    if (command.size() < 2) return std::nullopt;
    NodeRun run;
    run.file = command[1];
    for (size_t i = 2; i < command.size(); i += 2) {
        if (i + 1 >= command.size()) return std::nullopt;
        if (command[i] == "--event") {
            run.events.push_back(command[i + 1]);
            continue;
        }
        if (command[i] == "--sheet") {
            // Split at the first '=', so "ui=a=b.plist" means the name "ui" and the sheet
            // "a=b.plist".
            auto equals = command[i + 1].find('=');
            if (equals == std::string::npos) return std::nullopt;
            run.sheets.emplace_back(command[i + 1].substr(0, equals), command[i + 1].substr(equals + 1));
            continue;
        }
        // The remaining flags take a number. A --dt of 0 is refused below because the step time is
        // divided by it.
        auto value = parseDimension(command[i + 1]);
        if (!value) return std::nullopt;
        if (command[i] == "--step")
            run.step = *value;
        else if (command[i] == "--dt" && *value > 0)
            run.dt = *value;
        else
            return std::nullopt;
    }
    // A bounded number of frames, whatever the arguments.
    if (run.step / run.dt > 1e6f) return std::nullopt;
    return run;
}

// Loads one file into an otherwise empty running scene of design size, runs the requested events,
// steps the director and prints the tree. Returns the exit status: 1, with nothing on stdout, when
// no node could be loaded.
int runNode(const NodeRun& run) {
    auto& director = eng::Director::instance();
    auto scene = eng::Scene::create();
    scene->setContentSize(director.getDesignResolution());
    director.runWithScene(scene);
    director.step(0);
    // Sheets come before the node file, so that their frames are present when its nodes are built.
    // The pair holds name then sheet, but load_plist takes the sheet first.
    for (const auto& [name, sheet] : run.sheets) ImageManager::shared().load_plist(sheet, name);
    IntrusivePtr<eng::Node> node = xmlLoader::load_node(run.file);
    if (!node) {
        std::cerr << "redoubt-inspect: no node could be loaded from " << run.file << '\n';
        return 1;
    }
    scene->addChild(node.get());
    // The root need not be a NodeExt. If it is not, each requested event is reported as missing,
    // but the tree is still printed and the status stays 0.
    auto* ext = dynamic_cast<NodeExt*>(node.get());
    for (const std::string& event : run.events)
        if (!ext || !ext->runEvent(event))
            std::cerr << "redoubt-inspect: " << run.file << " has no event list " << event << '\n';
    // Rounded, because a float quotient can fall just short of a whole number and truncation would
    // lose a frame. A step of 1 with dt 0.3 gives 3.33, so 3 frames. The limit of 1e6 in
    // parseNodeRun keeps the result within int.
    int frames = int(std::lround(run.step / run.dt));
    for (int i = 0; i < frames; ++i) director.step(run.dt);
    writeNodeJson(std::cout, *node);
    std::cout << '\n';
    return 0;
}

}  // namespace

// All arguments are checked before the launch, so a wrong command line ends with the usage text
// and no start-up. Folders, language and frame size are then set before the application launches,
// because the launch works from them.
int main(int argc, char** argv) {
    auto options = parseOptions(argc, argv);
    if (!options) return usage();
    const auto& command = options->command;
    auto count = argumentCount(command[0]);
    std::optional<NodeRun> nodeRun;
    // Other commands must have exactly their name plus the counted arguments: "stretch" takes 3,
    // so 4 words.
    if (command[0] == "node") {
        nodeRun = parseNodeRun(command);
        if (!nodeRun) return usage();
    } else if (!count || command.size() != *count + 1) {
        return usage();
    }
    // Only asks whether the type name is known; the text produced is dropped. The dereference of
    // valueText further down depends on this check.
    if (command[0] == "value" && !valueText(command[1], "")) return usage();
    std::optional<eng::Size> nodeSize;
    if (command[0] == "stretch") {
        auto w = parseDimension(command[2]), h = parseDimension(command[3]);
        if (!w || !h) return usage();
        nodeSize = eng::Size(*w, *h);
    }

    // Declared before `application` and therefore destroyed after it, so the folder still exists
    // while the application shuts down.
    std::optional<TemporaryFolder> temporary;
    if (options->writable.empty()) {
        temporary.emplace();
        options->writable = temporary->path();
    }

    auto& files = eng::FileService::instance();
    // Made absolute against the working directory, with "." and ".." resolved in the text alone:
    // "../content" seen from /a/b becomes "/a/content/".
    files.setResourceRoot(withSlash(std::filesystem::absolute(options->data).lexically_normal().string()));
    files.setWritablePath(withSlash(options->writable));
    auto& platform = eng::Platform::instance();
    if (!options->language.empty()) platform.setDeviceLanguage(options->language);
    eng::Director::instance().setFrameSize(options->frame);

    GameApplication application;
    application.applicationDidFinishLaunching();

    const std::string& name = command[0];
    if (name == "value") {
        std::cout << *valueText(command[1], command[2]) << '\n';
    } else if (name == "stretch") {
        // This node never joins a scene; it only carries the content size in and the resulting
        // scale out.
        auto node = eng::Node::create();
        node->setContentSize(*nodeSize);
        strechNode(node.get(), strToStrech(command[1]));
        std::cout << pointToStr(eng::Vec2(node->getScaleX(), node->getScaleY())) << '\n';
    } else if (name == "config") {
        // The sorted output promised by the usage text comes from the iteration order of values();
        // nothing is sorted here.
        for (const auto& [key, value] : Config::shared().values()) std::cout << key << '=' << value << '\n';
    } else if (name == "macro") {
        std::cout << macros::parse(command[1]) << '\n';
    } else if (name == "paths") {
        // Each search path as the folder it names: relative ones lie in the resource root.
        std::string root = files.getResourceRoot();
        // The slash is dropped because one is put before each relative path below: root "/data/"
        // with "maps/" prints "/data/maps/", and an empty path prints "/data". A root of "/" alone
        // is kept.
        if (root.size() > 1 && root.back() == '/') root.pop_back();
        for (const auto& path : files.getSearchPaths()) {
            if (eng::FileService::isAbsolute(path))
                std::cout << path << '\n';
            else
                std::cout << root << (path.empty() ? "" : "/" + path) << '\n';
        }
    } else if (name == "design") {
        std::cout << sizeToStr(eng::Director::instance().getDesignResolution()) << '\n';
    } else if (name == "node") {
        // The only command whose own result becomes the exit status; the others end in the 0
        // below.
        return runNode(*nodeRun);
    } else if (name == "unit") {
        writeUnitSummaryJson(std::cout, command[1]);
        std::cout << '\n';
    } else if (name == "towers") {
        writeTowersJson(std::cout);
        std::cout << '\n';
    } else if (name == "string") {
        std::cout << Language::shared().string(command[1]) << '\n';
    }
    return 0;
}
