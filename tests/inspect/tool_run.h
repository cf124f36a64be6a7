#pragma once
// Runs redoubt-inspect as a content author does and collects what it prints.
#include <sys/wait.h>

#include <cstdio>
#include <string>
#include <vector>

struct ToolRun {
    int status = -1;
    std::string out;
};

inline std::string quoted(const std::string& arg) {
    std::string q = "'";
    for (char c : arg) q += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return q + "'";
}

inline ToolRun inspect(const std::vector<std::string>& args) {
    std::string command = quoted(REDOUBT_INSPECT);
    for (const auto& a : args) command += " " + quoted(a);
    command += " 2>/dev/null";
    ToolRun run;
    FILE* pipe = ::popen(command.c_str(), "r");
    if (!pipe) return run;
    char buffer[4096];
    size_t n;
    while ((n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0) run.out.append(buffer, n);
    int status = ::pclose(pipe);
    run.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return run;
}
