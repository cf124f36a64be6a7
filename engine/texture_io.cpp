/*
 * Looks up content paths through the file service, reads files by full path, and runs posted jobs
 * on a few threads. A posted job is queued and a worker woken, which takes it from the front and
 * runs it with the mutex released, so jobs can overlap. The queue, the busy count and the stop
 * flag are shared under that one mutex.
 */
#include "engine/texture_io.h"

#include <fstream>
#include <iterator>

#include "engine/file_service.h"

namespace eng::media {

std::string fullPath(const std::string& path) {
    return FileService::instance().fullPathFor(path);
}

std::optional<std::string> readText(const std::string& path) {
    std::string text;
    if (!FileService::instance().readText(path, text)) return std::nullopt;
    return text;
}

std::optional<std::vector<uint8_t>> readBytesAt(const std::string& full, size_t maxBytes) {
    std::ifstream in(full, std::ios::binary);
    if (!in) return std::nullopt;
    if (maxBytes == SIZE_MAX) return std::vector<uint8_t>(std::istreambuf_iterator<char>(in), {});
    std::vector<uint8_t> bytes(maxBytes);
    in.read(reinterpret_cast<char*>(bytes.data()), std::streamsize(maxBytes));
    // A 100-byte file read with a limit of 4096 leaves 100 bytes, not a zero-filled tail.
    bytes.resize(size_t(in.gcount()));
    return bytes;
}

std::string folderOf(const std::string& path) {
    size_t slash = path.find_last_of('/');
    return slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
}

std::string besideFile(const std::string& file, const std::string& named) {
    if (named.empty() || named.front() == '/') return named;
    return folderOf(file) + named;
}

WorkerPool::~WorkerPool() {
    {
        std::lock_guard lock(mutex_);
        stopping_ = true;
        jobs_.clear();
    }
    wake_.notify_all();
    // Joined with the mutex free, since a worker must take it again to see the stop flag.
    for (std::thread& t : threads_) t.join();
}

void WorkerPool::post(std::function<void()> job) {
    {
        std::lock_guard lock(mutex_);
        jobs_.push_back(std::move(job));
        // One busy thread plus this job is 1 + 1 > 1, so a second starts; were it idle, 0 + 1
        // would reuse it.
        if (threads_.size() < size_t(maxThreads_) && size_t(busy_) + jobs_.size() > threads_.size())
            threads_.emplace_back([this] { run(); });
    }
    wake_.notify_one();
}

void WorkerPool::waitIdle() {
    std::unique_lock lock(mutex_);
    idle_.wait(lock, [this] { return jobs_.empty() && busy_ == 0; });
}

void WorkerPool::run() {
    std::unique_lock lock(mutex_);
    for (;;) {
        wake_.wait(lock, [this] { return stopping_ || !jobs_.empty(); });
        if (stopping_) return;
        std::function<void()> job = std::move(jobs_.front());
        jobs_.pop_front();
        ++busy_;
        lock.unlock();
        job();
        job = nullptr;  // whatever the job holds goes before the pool counts it done
        lock.lock();
        --busy_;
        if (jobs_.empty() && busy_ == 0) idle_.notify_all();
    }
}

}  // namespace eng::media
