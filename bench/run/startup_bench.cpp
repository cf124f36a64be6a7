// redoubt-run's start-up (the headless launch and the level load) against reading and parsing
// the files it reads. The start-up should cost at most twice the files: everything else it does
// is bookkeeping.
#include <benchmark/benchmark.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include <pugixml.hpp>

#include "engine/file_service.h"
#include "engine/service.h"
#include "markup/macros.h"
#include "markup/singlton.h"
#include "markup/xml_loader.h"
#include "tools/run/battle_run.h"
#include "tools/run/headless_launch.h"
#include "units/unit.h"

namespace {

// A level of a real level's size: three routes of three lanes, towers places, a dozen waves,
// and the creeps' and towers' definition files beside it.
class BenchContent {
public:
    BenchContent() {
        root_ = std::filesystem::temp_directory_path() / ("redoubt_run_bench_" + std::to_string(::getpid()));
        std::filesystem::remove_all(root_);
        std::filesystem::create_directories(root_ / "ini/maps");
        std::filesystem::create_directories(root_ / "ini/units");
        std::filesystem::copy_file(std::filesystem::path(REDOUBT_SOURCE_DIR) / "content/ini/config.xml",
                                   root_ / "ini/config.xml");
        std::string level =
            "<level>\n<normal startscore=\"220\" healths=\"20\" star1=\"5\" star2=\"10\" star3=\"15\"/>\n";
        level += "<routes>\n";
        for (int r = 0; r < 3; ++r) {
            level += "<route name=\"" + std::to_string(r) + "\" type=\"earth\">\n";
            for (const char* lane : {"main", "left", "right"}) {
                level += std::string("<") + lane + ">";
                for (int p = 0; p < 40; ++p)
                    level += "<p x=\"" + std::to_string(30 + p * 25) + "\" y=\"" +
                             std::to_string(100 + r * 200 + p % 7) + "\"/>";
                level += std::string("</") + lane + ">\n";
            }
            level += "</route>\n";
        }
        level += "</routes>\n<towerplaces>\n";
        for (int p = 0; p < 16; ++p)
            level += "<place x=\"" + std::to_string(60 + p * 60) + "\" y=\"" +
                     std::to_string(200 + (p % 2) * 200) + "\" active=\"yes\"/>\n";
        level += "</towerplaces>\n<waves rate=\"1\" defaultdelayonewave=\"3\">\n";
        for (int w = 0; w < 12; ++w) {
            level += "<wave defaultname=\"creep" + std::to_string(w % 6) + "\" defaulthealthrate=\"1\">";
            for (int c = 0; c < 8; ++c)
                level += "<c delay=\"0.5\" routeindex=\"" + std::to_string(c % 3) + "\"/>";
            level += "</wave>\n";
        }
        level += "</waves>\n</level>\n";
        write("ini/maps/map0.xml", level);
        for (int u = 0; u < 6; ++u)
            write(
                "ini/units/creep" + std::to_string(u) + ".xml",
                "<unit type=\"unit\" unittype=\"creep\" unitlayer=\"earth\" velocity=\"80\" health=\"50\" "
                "lifecost=\"1\"><mover><params><allowangles value=\"0,90,180,270\"/><thresold value=\"45\"/>"
                "</params></mover><machine_unit start_state=\"sleep\"><transitions><sleep move=\"move\"/>"
                "<move stop=\"stop\"/><stop move=\"move\"/></transitions></machine_unit></unit>");
        std::filesystem::create_directories(root_ / "write");
    }
    ~BenchContent() { std::filesystem::remove_all(root_); }

    std::string data() const { return root_.string(); }
    std::string writable() const { return (root_ / "write").string(); }
    // Every XML file of the content, which is what the start-up reads.
    std::vector<std::filesystem::path> files() const {
        std::vector<std::filesystem::path> out;
        for (auto& entry : std::filesystem::recursive_directory_iterator(root_))
            if (entry.path().extension() == ".xml") out.push_back(entry.path());
        return out;
    }

private:
    void write(const std::string& name, const std::string& text) { std::ofstream(root_ / name) << text; }
    std::filesystem::path root_;
};

const BenchContent& content() {
    static BenchContent c;
    return c;
}

// A fresh process state, as a new redoubt-run starts from.
void resetProcess() {
    resetSingletons();
    eng::resetServices();
    macros::clear();
    xmlLoader::clearFileCache();
}

}  // namespace

static void BM_RunnerStartup(benchmark::State& state) {
    RunOptions options;
    options.data = content().data();
    options.writable = content().writable();
    for (auto _ : state) {
        resetProcess();
        BattleRun run(options, {});
        launchHeadless({options.data, options.writable, options.language, options.seed, options.user});
        std::string error;
        if (!run.load(error)) state.SkipWithError(error.c_str());
        benchmark::DoNotOptimize(run.board().getCreepsRoutes().size());
    }
}
BENCHMARK(BM_RunnerStartup)->Unit(benchmark::kMicrosecond);

// The files read straight from the disk.
static void BM_ReadAndParseFiles(benchmark::State& state) {
    const auto files = content().files();
    for (auto _ : state) {
        for (const auto& path : files) {
            std::ifstream in(path, std::ios::binary);
            std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
            pugi::xml_document doc;
            benchmark::DoNotOptimize(doc.load_buffer(text.data(), text.size()));
        }
    }
    state.counters["files"] = double(files.size());
}
BENCHMARK(BM_ReadAndParseFiles)->Unit(benchmark::kMicrosecond);

// The same files read the way the game reads them: by name through the file service and its
// search paths (the game folder, the language folder, the root), each lookup made afresh as in
// a new process.
static void BM_ReadAndParseFilesBySearchPaths(benchmark::State& state) {
    std::vector<std::string> names;
    for (const auto& path : content().files())
        names.push_back(std::filesystem::relative(path, content().data()).string());
    for (auto _ : state) {
        resetProcess();
        auto& files = eng::FileService::instance();
        files.setResourceRoot(content().data() + "/");
        files.setSearchPaths({"", "en", ""});
        for (const auto& name : names) {
            std::string text;
            files.readText(name, text);
            pugi::xml_document doc;
            benchmark::DoNotOptimize(doc.load_buffer(text.data(), text.size()));
        }
    }
    state.counters["files"] = double(names.size());
}
BENCHMARK(BM_ReadAndParseFilesBySearchPaths)->Unit(benchmark::kMicrosecond);

// The launch alone, without the level: what the start-up costs before the board.
static void BM_RunnerLaunch(benchmark::State& state) {
    RunOptions options;
    options.data = content().data();
    options.writable = content().writable();
    for (auto _ : state) {
        resetProcess();
        launchHeadless({options.data, options.writable, options.language, options.seed, options.user});
    }
}
BENCHMARK(BM_RunnerLaunch)->Unit(benchmark::kMicrosecond);
