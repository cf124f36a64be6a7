#pragma once
// How the media layer reaches files and threads: content paths for textures, sheets, fonts,
// sounds and the stand-ins, and the worker threads that read images and talk to servers.
//
// Paths given by content go through the file service's search paths on the main thread;
// a worker thread reads only the full path resolved for it.
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <functional>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

namespace eng::media {

// The full path of a content path; empty when the file service finds no such file.
std::string fullPath(const std::string& path);
// The whole file, looked up through the search paths; none when it cannot be read.
std::optional<std::string> readText(const std::string& path);
// The file at a full path, whole or its first `maxBytes`; safe on any thread.
std::optional<std::vector<uint8_t>> readBytesAt(const std::string& fullPath, size_t maxBytes = SIZE_MAX);
// "a/b/c.png" -> "a/b/"; "c.png" -> "".
std::string folderOf(const std::string& path);
// A path named inside a file (a sheet's texture, a font's page), taken relative to the
// folder of the file that names it.
std::string besideFile(const std::string& file, const std::string& named);

// A few threads that run posted jobs in order of posting. Threads start on demand, up to
// the maximum. Destroying the pool drops the jobs not yet started and waits for the running
// ones, so a job may use its owner as long as the pool is the owner's last member.
class WorkerPool {
public:
    explicit WorkerPool(int maxThreads) : maxThreads_(maxThreads) {}
    ~WorkerPool();
    WorkerPool(const WorkerPool&) = delete;
    WorkerPool& operator=(const WorkerPool&) = delete;

    void post(std::function<void()> job);
    // Blocks until every job posted so far has run.
    void waitIdle();

private:
    void run();

    const int maxThreads_;
    std::mutex mutex_;
    std::condition_variable wake_, idle_;
    std::deque<std::function<void()>> jobs_;
    int busy_ = 0;
    bool stopping_ = false;
    std::vector<std::thread> threads_;
};

}  // namespace eng::media
