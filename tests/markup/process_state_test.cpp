// One reset puts the whole process back as it was at launch, so no test inherits another's
// state.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "engine/clock.h"
#include "engine/file_service.h"
#include "engine/platform.h"
#include "engine/random.h"
#include "engine/service.h"
#include "markup/log.h"
#include "markup/macros.h"
#include "markup/random.h"
#include "markup/singlton.h"
#include "markup/smart_scene.h"
#include "markup/xml_loader.h"

namespace {

namespace fs = std::filesystem;

// Stands for any singleton: its count shows whether a reset destroyed the old object, and hookRuns
// shows that onCreate ran once for the new one.
struct Tally : Singlton<Tally> {
    int count = 0;
    int hookRuns = 0;
    void onCreate() override { ++hookRuns; }
};

TEST(ProcessState, EveryPieceReturnsToItsLaunchValue) {
    eng::resetProcessState();
    // These first draws are the values to compare with later. The second reset below rewinds both
    // generators, so taking them does not shift what follows.
    const uint32_t firstGameDraw = nextRandom();
    const double firstEngineDraw = eng::random01();
    const std::string launchRoot = eng::FileService::instance().getResourceRoot();
    eng::resetProcessState();

    // Change every piece.
    Tally::shared().count = 5;
    eng::FileService::instance().setResourceRoot("/somewhere/else/");
    macros::set("reset_probe", "1");
    seedRandom(99);
    nextRandom();
    // From here on the engine no longer draws from its own source, which the reset has to undo as
    // well.
    installRandomIntoEngine();
    eng::setClock(std::make_unique<eng::ManualClock>(1000));
    SmartScene::setOpacityBackLayer(17);
    // The empty sink receives the log line in place of the default output. It is part of the state
    // being reset, so it is installed again further down.
    eng::Platform::instance().setLogSink([](std::string_view) {});
    log_once("printed once per process");

    eng::resetProcessState();

    EXPECT_EQ(Tally::shared().count, 0);
    EXPECT_EQ(Tally::shared().hookRuns, 1);
    EXPECT_EQ(eng::FileService::instance().getResourceRoot(), launchRoot);
    EXPECT_FALSE(macros::isDefined("reset_probe"));
    EXPECT_EQ(nextRandom(), firstGameDraw);
    EXPECT_EQ(eng::random01(), firstEngineDraw);  // the engine's own source, from its start
    // The cast gives null once the active clock is no longer the manual one.
    EXPECT_EQ(dynamic_cast<eng::ManualClock*>(&eng::activeClock()), nullptr);
    EXPECT_EQ(SmartScene::getOpacityBackLayer(), SmartScene::kDefaultOpacityBackLayer);
    eng::Platform::instance().setLogSink([](std::string_view) {});
    log_once("printed once per process");
    // Exactly one line proves two things: had log_once remembered the text there would be none,
    // and had the old lines been kept there would be two.
    ASSERT_EQ(eng::Platform::instance().logLines().size(), 1u);
    eng::resetProcessState();
}

TEST(ProcessState, NodeFilesAreReadAgainAfterAReset) {
    eng::resetProcessState();
    // The process id keeps test processes that run at the same time out of each other's folder.
    fs::path root = fs::temp_directory_path() / ("redoubt-process-state-" + std::to_string(::getpid()));
    fs::create_directories(root);
    auto useRoot = [&] { eng::FileService::instance().setResourceRoot(root.string() + "/"); };
    // The temporary stream closes at the end of the statement, so the text is in the file before
    // the next read.
    auto write = [&](const char* text) { std::ofstream(root / "screen.xml", std::ios::binary) << text; };
    auto rootName = [] {
        pugi::xml_document doc;
        // A file that cannot be parsed gives a text of its own, so it is not confused with a
        // missing name attribute.
        if (!xmlLoader::parseNodeFile("screen.xml", doc)) return std::string("(none)");
        return std::string(doc.document_element().attribute("name").value());
    };

    useRoot();
    write("<node name=\"first\"/>");
    ASSERT_EQ(rootName(), "first");
    write("<node name=\"second\"/>");
    EXPECT_EQ(rootName(), "first");  // the document is cached within a process

    eng::resetProcessState();
    // The reset also put the resource root back, so it must be set again before the file can be
    // found.
    useRoot();
    EXPECT_EQ(rootName(), "second");

    eng::resetProcessState();
    fs::remove_all(root);
}

}  // namespace
