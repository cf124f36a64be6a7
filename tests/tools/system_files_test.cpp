// Every file of the system that the asset generator reads comes with a Debian package that
// scripts/deps.sh installs, so a fresh machine that ran the script can build the pack.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

// The standard output of a command; its exit status goes to *status (-1: it did not start).
std::string run(const std::string& command, int* status) {
    std::string out;
    FILE* pipe = ::popen(command.c_str(), "r");
    if (!pipe) {
        *status = -1;
        return out;
    }
    char buffer[512];
    while (size_t n = std::fread(buffer, 1, sizeof buffer, pipe)) out.append(buffer, n);
    *status = ::pclose(pipe);
    return out;
}

// A word as one shell argument.
std::string quoted(const std::string& word) {
    std::string q = "'";
    for (char c : word) q += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return q + "'";
}

// The names in the `packages=( ... )` list of scripts/deps.sh.
std::set<std::string> packagesTheScriptInstalls() {
    std::ifstream in(fs::path(REDOUBT_SOURCE_DIR) / "scripts/deps.sh");
    std::set<std::string> names;
    bool inList = false;
    for (std::string line; std::getline(in, line);) {
        if (!inList) {
            inList = line.rfind("packages=(", 0) == 0;
            continue;
        }
        std::istringstream words(line.substr(0, line.find('#')));
        for (std::string w; words >> w;) {
            if (w == ")") return names;
            names.insert(w);
        }
    }
    return names;
}

// The packages `dpkg -S` names for a file ("a, b: /path"), empty when none owns it.
std::vector<std::string> owners(const std::string& path) {
    int status = 0;
    std::string out = run("dpkg -S " + quoted(path) + " 2>/dev/null", &status);
    std::vector<std::string> names;
    if (status != 0) return names;
    std::istringstream lines(out);
    for (std::string line; std::getline(lines, line);) {
        size_t colon = line.find(": ");
        if (colon == std::string::npos || line.rfind("diversion ", 0) == 0) continue;
        std::istringstream list(line.substr(0, colon));
        for (std::string name; std::getline(list, name, ',');) {
            name.erase(0, name.find_first_not_of(' '));
            names.push_back(name.substr(0, name.find(':')));  // drops an architecture suffix
        }
    }
    return names;
}

TEST(SystemFiles, EveryFileTheGeneratorReadsComesWithAPackageDepsInstalls) {
    int status = 0;
    run("command -v dpkg >/dev/null 2>&1", &status);
    if (status != 0) GTEST_SKIP() << "dpkg is not installed: the owners of system files cannot be asked";

    std::set<std::string> listed = packagesTheScriptInstalls();
    ASSERT_FALSE(listed.empty()) << "scripts/deps.sh lists no packages";

    std::string files = run(quoted(REDOUBT_ASSETGEN) + " --system-files", &status);
    ASSERT_EQ(status, 0);
    std::istringstream lines(files);
    int checked = 0;
    for (std::string file; std::getline(lines, file);) {
        if (file.empty()) continue;
        ++checked;
        std::error_code error;
        fs::path real = fs::canonical(file, error);  // /bin is /usr/bin on a merged system
        std::vector<std::string> names = owners(error ? file : real.string());
        bool installed = false;
        for (const std::string& name : names) installed = installed || listed.count(name) > 0;
        std::string found;
        for (const std::string& name : names) found += (found.empty() ? "" : ", ") + name;
        EXPECT_TRUE(installed) << file << " belongs to "
                               << (names.empty() ? std::string("no package") : "only " + found)
                               << ", and scripts/deps.sh installs none of that";
    }
    EXPECT_GE(checked, 2) << "the generator names its fonts and its encoder";
}

}  // namespace
