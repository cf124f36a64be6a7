#pragma once
// A process locale whose decimal separator is a comma, for the tests that numbers in data
// read the same under every locale.
//
// An installed locale is used when there is one. Otherwise one is compiled with
// `localedef` into a folder under the temporary directory (once: later test processes
// reuse it) and found through LOCPATH. The locale is checked after it is set: its decimal
// point must really be a comma. Both the C locale and the global C++ locale change, and
// both are restored when the guard goes.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <clocale>
#include <cstdlib>
#include <filesystem>
#include <locale>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#if defined(__SANITIZE_ADDRESS__)
#include <sanitizer/lsan_interface.h>
#endif

extern char** environ;

namespace eng::test {

class CommaLocale {
public:
    CommaLocale() {
        savedC_ = std::setlocale(LC_ALL, nullptr);
        savedCpp_ = std::locale();
        if (const char* p = std::getenv("LOCPATH")) savedLocPath_ = p;
        for (const char* name : kInstalled)
            if (use(name)) return;
        if (std::optional<std::string> folder = compiled()) {
            ::setenv("LOCPATH", folder->c_str(), 1);
            if (use(kCompiled)) return;
        }
        restore();
        reason_ = "no locale with a decimal comma is installed, and none could be compiled with localedef";
    }
    ~CommaLocale() {
        if (active_) restore();
    }
    CommaLocale(const CommaLocale&) = delete;
    CommaLocale& operator=(const CommaLocale&) = delete;

    bool active() const { return active_; }
    const std::string& reason() const { return reason_; }

private:
    static constexpr const char* kInstalled[] = {"de_DE.UTF-8", "de_DE.utf8",  "fr_FR.UTF-8", "fr_FR.utf8",
                                                 "ru_RU.UTF-8", "nl_NL.UTF-8", "de_DE",       "fr_FR"};
    static constexpr const char* kCompiled = "de_DE.UTF-8";

    // The C library keeps a locale it has loaded, with the search path it was found on, for
    // the rest of the process: that memory is no leak of the code under test.
    struct KeptByTheCLibrary {
#if defined(__SANITIZE_ADDRESS__)
        KeptByTheCLibrary() {
            __lsan_disable();
        }
        ~KeptByTheCLibrary() {
            __lsan_enable();
        }
#endif
    };

    bool use(const char* name) {
        [[maybe_unused]] KeptByTheCLibrary kept;
        if (!std::setlocale(LC_ALL, name)) return false;
        const std::lconv* conventions = std::localeconv();
        if (!conventions || std::string(conventions->decimal_point) != ",") return false;
        try {
            std::locale::global(std::locale(name));
        } catch (const std::runtime_error&) {
            return false;
        }
        active_ = true;
        return true;
    }

    void restore() {
        std::locale::global(savedCpp_);
        std::setlocale(LC_ALL, savedC_.c_str());
        if (savedLocPath_)
            ::setenv("LOCPATH", savedLocPath_->c_str(), 1);
        else
            ::unsetenv("LOCPATH");
        active_ = false;
    }

    // The folder that holds the compiled locale, compiling it first when no earlier test
    // did. A process compiles into a folder of its own, then renames it into place, so
    // processes running side by side never see half a locale.
    static std::optional<std::string> compiled() {
        namespace fs = std::filesystem;
        std::error_code error;
        fs::path folder = fs::temp_directory_path(error) / "redoubt-comma-locale";
        if (error) return std::nullopt;
        if (fs::exists(folder / kCompiled / "LC_NUMERIC", error)) return folder.string();
        fs::path own = folder.string() + "." + std::to_string(::getpid());
        fs::remove_all(own, error);
        fs::create_directories(own, error);
        if (error) return std::nullopt;
        std::string output = (own / kCompiled).string();
        if (!run({"localedef", "-i", "de_DE", "-f", "UTF-8", output.c_str()}) ||
            !fs::exists(own / kCompiled / "LC_NUMERIC", error)) {
            fs::remove_all(own, error);
            return std::nullopt;
        }
        fs::rename(own, folder, error);
        fs::remove_all(own, error);  // another process was first: its copy is as good
        if (!fs::exists(folder / kCompiled / "LC_NUMERIC", error)) return std::nullopt;
        return folder.string();
    }

    // Runs a program found on PATH with its output discarded; true when it could run.
    // localedef may exit non-zero for warnings while still writing the locale, so the
    // caller checks the files it wrote instead of the exit status.
    static bool run(std::initializer_list<const char*> arguments) {
        std::vector<char*> argv;
        for (const char* a : arguments) argv.push_back(const_cast<char*>(a));
        argv.push_back(nullptr);
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
        posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
        pid_t pid = 0;
        int spawned = posix_spawnp(&pid, argv[0], &actions, nullptr, argv.data(), environ);
        posix_spawn_file_actions_destroy(&actions);
        if (spawned != 0) return false;
        int status = 0;
        return ::waitpid(pid, &status, 0) == pid && WIFEXITED(status);
    }

    std::string savedC_;
    std::locale savedCpp_;
    std::optional<std::string> savedLocPath_;
    bool active_ = false;
    std::string reason_;
};

}  // namespace eng::test

// Skips the test, with the reason, when no comma locale can be had.
#define REDOUBT_UNDER_COMMA_LOCALE(guard) \
    ::eng::test::CommaLocale guard;       \
    if (!guard.active()) GTEST_SKIP() << guard.reason()
