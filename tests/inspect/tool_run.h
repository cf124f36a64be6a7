/*
 * Builds a shell command from a program and its arguments, runs it, and returns its exit status
 * with both output streams. Standard output comes through a pipe, standard error through a
 * temporary file.
 */
#pragma once
// Runs a command-line tool as a content author does and collects what it prints.
#include <sys/wait.h>

#include <unistd.h>

#include <cstdio>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

struct ToolRun {
    // Stays -1 when the program could not be started or did not exit normally.
    int status = -1;
    std::string out;
    std::string err;
};

// Inside single quotes the shell expands nothing, so only the quote itself needs care: it's
// becomes 'it'\''s'.
inline std::string quoted(const std::string& arg) {
    std::string q = "'";
    for (char c : arg) q += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return q + "'";
}

inline ToolRun runTool(const std::string& program, const std::vector<std::string>& args) {
    std::string command = quoted(program);
    for (const auto& a : args) command += " " + quoted(a);
    char errPath[] = "/tmp/redoubt-tool-err-XXXXXX";
    int errFile = ::mkstemp(errPath);
    // Only the name is needed, since the shell opens the file itself.
    if (errFile >= 0) ::close(errFile);
    command += errFile >= 0 ? " 2>" + quoted(errPath) : std::string(" 2>/dev/null");
    ToolRun run;
    FILE* pipe = ::popen(command.c_str(), "r");
    if (!pipe) {
        if (errFile >= 0) std::remove(errPath);
        return run;
    }
    char buffer[4096];
    size_t n;
    while ((n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0) run.out.append(buffer, n);
    int status = ::pclose(pipe);
    run.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    if (errFile >= 0) {
        std::ifstream errors(errPath, std::ios::binary);
        run.err.assign(std::istreambuf_iterator<char>(errors), std::istreambuf_iterator<char>());
        std::remove(errPath);
    }
    return run;
}

#ifdef REDOUBT_INSPECT
inline ToolRun inspect(const std::vector<std::string>& args) {
    return runTool(REDOUBT_INSPECT, args);
}
#endif
