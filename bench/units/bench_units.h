#pragma once
// What the units benchmarks share: a content folder holding one definition for the
// benchmark's life, and a board that only counts the hits it hears of.
#include <filesystem>
#include <fstream>
#include <string>

#include <unistd.h>

#include "engine/file_service.h"
#include "engine/service.h"
#include "markup/singlton.h"
#include "markup/xml_loader.h"
#include "units/unit.h"

// Writes "ini/units/<file>" into a fresh folder and serves files from there; everything
// goes again when it does.
class BenchContent {
public:
    BenchContent(const std::string& file, const std::string& text)
        : root_(std::filesystem::temp_directory_path() /
                ("redoubt_units_bench_" + std::to_string(::getpid()))) {
        eng::resetServices();
        std::filesystem::create_directories(root_ / "ini/units");
        std::ofstream(root_ / "ini/units" / file) << text;
        eng::FileService::instance().setResourceRoot(root_.string());
    }
    ~BenchContent() {
        resetSingletons();
        eng::resetServices();
        xmlLoader::clearFileCache();
        std::filesystem::remove_all(root_);
    }
    BenchContent(const BenchContent&) = delete;
    BenchContent& operator=(const BenchContent&) = delete;

private:
    std::filesystem::path root_;
};

class QuietBoard : public UnitBoard {
public:
    bool updateUnitSkills(Unit*, float) override { return false; }
    void onDamage(Unit*, Unit*, float) override { ++damages; }
    void onKill(Unit*, Unit*) override {}
    void death(Unit*) override {}
    void applyDamageBySector(Unit*) override {}
    void createEffect(Unit*, Unit*, const std::string&) override {}
    void addObject(eng::Node*, int) override {}
    void removeObject(eng::Node*) override {}
    void getTargetsByRadius(Unit*, std::vector<IntrusivePtr<Unit>>&, const eng::Vec2&, float) override {}
    void addUnit(const IntrusivePtr<Unit>&) override {}
    void removeBullet(Unit*) override {}
    IntrusivePtr<Unit> createActiveSkillUnit(const std::string&, const eng::Vec2&, float, int) override {
        return nullptr;
    }
    bool checkPointOnRoute(const eng::Vec2&, float, int) const override { return false; }
    int getStartHealth() const override { return 0; }
    void setHealth(int) override {}
    void setWaitAfterLose(bool) override {}
    void shake(float) override {}
    long damages = 0;
};
