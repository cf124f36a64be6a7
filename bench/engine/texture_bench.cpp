// Loading images: 200 distinct PNG files read into a fresh texture cache.
#include <benchmark/benchmark.h>
#include <stb_image_write.h>

#include <filesystem>
#include <string>
#include <vector>

#include "engine/platform.h"
#include "engine/texture.h"

namespace {

constexpr int kImages = 200;

// 200 images of 64 x 64 with a little pattern, so they compress like real art rather than
// to nothing; written once per process.
const std::vector<std::string>& imageFiles() {
    static std::vector<std::string> files = [] {
        auto dir = std::filesystem::temp_directory_path() / "redoubt-texture-bench";
        std::filesystem::create_directories(dir);
        std::vector<std::string> out;
        std::vector<uint8_t> pixels(64 * 64 * 4);
        for (int i = 0; i < kImages; ++i) {
            for (size_t p = 0; p < pixels.size(); p += 4) {
                size_t x = (p / 4) % 64, y = (p / 4) / 64;
                pixels[p] = uint8_t(x * 4 + size_t(i));
                pixels[p + 1] = uint8_t(y * 4);
                pixels[p + 2] = uint8_t((x ^ y) * 4);
                pixels[p + 3] = uint8_t(x + y < 16 ? 0 : 255);
            }
            std::string path = (dir / ("image" + std::to_string(i) + ".png")).string();
            stbi_write_png(path.c_str(), 64, 64, 4, pixels.data(), 64 * 4);
            out.push_back(path);
        }
        return out;
    }();
    return files;
}

void loadAll(benchmark::State& state, bool decode) {
    const auto& files = imageFiles();
    eng::resetServices();
    auto& cache = eng::TextureCache::instance();
    cache.setDecodePixels(decode);
    for (auto _ : state) {
        cache.removeAllTextures();
        for (const auto& f : files) benchmark::DoNotOptimize(cache.addImage(f));
    }
    state.SetItemsProcessed(state.iterations() * kImages);
    eng::resetServices();
}

// Headless: only the headers are read.
void BM_Load200ImagesHeaderOnly(benchmark::State& state) {
    loadAll(state, false);
}
BENCHMARK(BM_Load200ImagesHeaderOnly)->Unit(benchmark::kMillisecond);

// Desktop: every image decoded to RGBA.
void BM_LoadAndDecode200Images(benchmark::State& state) {
    loadAll(state, true);
}
BENCHMARK(BM_LoadAndDecode200Images)->Unit(benchmark::kMillisecond);

// The loading screen's way: 200 background loads, then one drain delivers them all.
void BM_BackgroundLoadAndDecode200Images(benchmark::State& state) {
    const auto& files = imageFiles();
    eng::resetServices();
    auto& cache = eng::TextureCache::instance();
    cache.setDecodePixels(true);
    int delivered = 0;
    for (auto _ : state) {
        cache.removeAllTextures();
        for (const auto& f : files) cache.addImageAsync(f, [&](eng::Texture*) { ++delivered; });
        cache.waitForBackgroundLoads();
        eng::Platform::instance().mainThreadQueue().drain();
    }
    state.SetItemsProcessed(state.iterations() * kImages);
    benchmark::DoNotOptimize(delivered);
    eng::resetServices();
}
BENCHMARK(BM_BackgroundLoadAndDecode200Images)->Unit(benchmark::kMillisecond);

// Lookups of cached textures, as sprite creation does.
void BM_Lookup200CachedImages(benchmark::State& state) {
    const auto& files = imageFiles();
    eng::resetServices();
    auto& cache = eng::TextureCache::instance();
    for (const auto& f : files) cache.addImage(f);
    for (auto _ : state)
        for (const auto& f : files) benchmark::DoNotOptimize(cache.addImage(f));
    state.SetItemsProcessed(state.iterations() * kImages);
    eng::resetServices();
}
BENCHMARK(BM_Lookup200CachedImages)->Unit(benchmark::kMicrosecond);

}  // namespace
