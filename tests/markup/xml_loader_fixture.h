#pragma once
// A content folder of its own for each test, a fresh engine and game state, and two node
// classes that record what the loader asks of them.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <initializer_list>
#include <map>
#include <string>
#include <vector>

#include <unistd.h>

#include "engine/file_service.h"
#include "engine/platform.h"
#include "engine/scene.h"
#include "engine/service.h"
#include "markup/factory.h"
#include "markup/log.h"
#include "markup/macros.h"
#include "markup/node_ext.h"
#include "markup/singlton.h"
#include "markup/xml_loader.h"

// A screen: answers handlers it was given, takes "custom" itself, counts `onLoaded`.
class RecordingScreen : public eng::Layer, public NodeExt {
public:
    static eng::RefPtr<RecordingScreen> create() { return eng::make<RecordingScreen>(); }

    MenuCallback get_callback_by_description(const std::string& description) override {
        auto it = handlers.find(description);
        return it == handlers.end() ? MenuCallback() : it->second;
    }
    bool setProperty(const std::string& name, const std::string& value) override {
        received.push_back(name + "=" + value);
        return name == "custom";
    }
    void onLoaded() override {
        ++loadedCount;
        NodeExt::onLoaded();
    }

    std::map<std::string, MenuCallback> handlers;
    std::vector<std::string> received;
    int loadedCount = 0;
};

// An event that counts how often it ran.
class CountingEvent : public EventBase {
public:
    static eng::RefPtr<CountingEvent> create() { return eng::make<CountingEvent>(); }
    void execute(NodeExt*) override { ++runs; }
    static inline int runs = 0;
};

class LoaderTest : public ::testing::Test {
protected:
    void SetUp() override {
        reset();
        root = std::filesystem::temp_directory_path() /
               ("redoubt_loader_" + std::to_string(::getpid()) + "_" +
                ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::remove_all(root);
        std::filesystem::create_directories(root);
        eng::FileService::instance().setResourceRoot(root.string());
        // Player data of this test stays in its own folder: tests run side by side.
        eng::FileService::instance().setWritablePath((root / "write").string());
        Factory::shared().book<RecordingScreen>("screen");
        Factory::shared().book<CountingEvent>("count");
        CountingEvent::runs = 0;
    }
    void TearDown() override {
        reset();
        std::filesystem::remove_all(root);
    }
    static void reset() { eng::resetProcessState(); }

    // Copies files of the engine's test fixtures (tests/engine/data) into the resource root.
    void copyEngineFixtures(std::initializer_list<const char*> names) {
        std::filesystem::path data = std::filesystem::path(REDOUBT_SOURCE_DIR) / "tests/engine/data";
        for (const char* name : names) std::filesystem::copy_file(data / name, root / name);
    }

    void write(const std::string& name, const std::string& text) {
        auto path = root / name;
        std::filesystem::create_directories(path.parent_path());
        std::ofstream(path) << text;
    }
    // How many log lines contain `part`.
    static int logged(const std::string& part) {
        const auto& lines = eng::Platform::instance().logLines();
        return int(std::count_if(lines.begin(), lines.end(),
                                 [&](const std::string& l) { return l.find(part) != std::string::npos; }));
    }
    static std::vector<std::string> childNames(eng::Node* node) {
        std::vector<std::string> names;
        for (auto& child : node->getChildren()) names.push_back(child->getName());
        return names;
    }

    std::filesystem::path root;
};
