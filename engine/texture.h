#pragma once
// Textures and the texture cache.
//
// A `Texture` is an image known by its size; it carries its RGBA pixels only when the cache
// decodes (a drawing backend turns decoding on; the headless engine reads sizes from the
// image header and never spends time on pixels). Sizes are in pixels, and one pixel is one
// design point.
//
// `TextureCache` keys textures by the full path the file service resolves, so "a.png" and
// the same file reached through another search path are one texture. Loads:
// - `addImage(path)` loads at once; null (and a log line) when the file is missing or is
//   not an image.
// - `addImageAsync(path, done)` reads and decodes on worker threads. `done` runs on the
//   main thread when the main-thread queue is drained at the start of a later frame, never
//   inside the call, even when the texture is cached already, so callers see one order of
//   events whatever the cache holds. `done` gets null when the image could not be loaded.
//   `cancelAsync` (or `unbindImageAsync` for every load of one path) drops a pending
//   completion; its callback is then never called.
#include <atomic>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/image.h"
#include "engine/ref.h"
#include "engine/service.h"
#include "engine/texture_io.h"
#include "engine/types.h"

namespace eng {

class MainThreadQueue;

// The format textures are created in. The headless engine records it only; pixels are
// always kept as 8-bit RGBA.
enum class PixelFormat : uint8_t { RGBA8888, RGB888, RGB565, RGBA4444, RGB5A1, A8, I8, AI88 };

enum class TextureFilter : uint8_t { Linear, Nearest };
enum class TextureWrap : uint8_t { ClampToEdge, Repeat, MirroredRepeat };

struct TexParams {
    TextureFilter minFilter = TextureFilter::Linear;
    TextureFilter magFilter = TextureFilter::Linear;
    TextureWrap wrapS = TextureWrap::ClampToEdge;
    TextureWrap wrapT = TextureWrap::ClampToEdge;
    bool operator==(const TexParams&) const = default;

    // Crisp pixels that tile: what patterned backgrounds ask for.
    static constexpr TexParams nearestRepeat() {
        return {TextureFilter::Nearest, TextureFilter::Nearest, TextureWrap::Repeat, TextureWrap::Repeat};
    }
};

class Texture : public Ref {
public:
    // A texture of the given size. `rgba` is either empty (size only) or width*height*4
    // bytes; anything else is refused (null).
    static RefPtr<Texture> create(int width, int height, std::vector<uint8_t> rgba = {},
                                  PixelFormat format = PixelFormat::RGBA8888);

    int pixelsWide() const { return width_; }
    int pixelsHigh() const { return height_; }
    Size getContentSize() const { return {float(width_), float(height_)}; }
    PixelFormat pixelFormat() const { return format_; }
    // The full path the cache loaded it from; empty for textures made in code.
    const std::string& path() const { return path_; }

    bool hasPixels() const { return !pixels_.empty(); }
    // 8-bit RGBA, top row first, straight (not premultiplied) alpha.
    const std::vector<uint8_t>& pixels() const { return pixels_; }
    bool hasPremultipliedAlpha() const { return false; }
    // Replaces the pixels (same size, or empty); false when the size does not match.
    bool setPixels(std::vector<uint8_t> rgba);
    // Overwrites a w x h block at (x, y) from tightly packed RGBA; false (nothing written)
    // when the texture has no pixels or the block does not lie inside it.
    bool writePixels(int x, int y, int w, int h, const uint8_t* rgba);
    // Grows by one whenever the pixels change, so a backend knows when to upload again.
    uint32_t revision() const { return revision_; }

    const TexParams& texParams() const { return params_; }
    void setTexParams(const TexParams& p) { params_ = p; }
    void setAliasTexParameters();      // nearest filtering, wrap unchanged
    void setAntiAliasTexParameters();  // linear filtering, wrap unchanged

    // A drawing backend keeps its own object for the texture here (freed with the texture).
    void setBackendData(std::shared_ptr<void> data) { backend_ = std::move(data); }
    void* backendData() const { return backend_.get(); }

private:
    friend class TextureCache;
    Texture(int w, int h, std::vector<uint8_t> rgba, PixelFormat f)
        : width_(w), height_(h), format_(f), pixels_(std::move(rgba)) {}

    int width_, height_;
    PixelFormat format_;
    std::vector<uint8_t> pixels_;
    std::string path_;
    uint32_t revision_ = 0;
    TexParams params_;
    std::shared_ptr<void> backend_;
};

class TextureCache : public Service<TextureCache> {
public:
    using Completion = std::function<void(Texture*)>;
    using Ticket = uint64_t;  // 0 is never a ticket
    static constexpr int kWorkers = 4;

    TextureCache();
    ~TextureCache();

    // --- loading
    Texture* addImage(const std::string& path);
    Ticket addImageAsync(const std::string& path, Completion done);
    void cancelAsync(Ticket ticket);
    void unbindImageAsync(const std::string& path);
    void unbindAllImageAsync();
    // Completions not yet delivered (and not cancelled).
    size_t pendingAsyncCount() const { return pending_.size(); }
    // Blocks until the workers have finished every load handed to them so far; their
    // completions are then waiting in the main-thread queue. For tests and loading screens
    // that must not spin; it never delivers a completion itself.
    void waitForBackgroundLoads();

    // --- contents
    Texture* getTextureForKey(const std::string& path) const;
    bool isCached(const std::string& path) const { return getTextureForKey(path) != nullptr; }
    // Adds a texture made in code under a key of the caller's choice.
    void addTexture(const std::string& key, RefPtr<Texture> texture);
    void removeTexture(const Texture* texture);
    void removeTextureForKey(const std::string& path);
    void removeAllTextures();
    // Drops every texture that nobody but the cache holds; answers how many went.
    size_t removeUnusedTextures();
    size_t cachedCount() const { return textures_.size(); }

    // --- settings
    void setDefaultPixelFormat(PixelFormat f) { defaultFormat_ = f; }
    PixelFormat defaultPixelFormat() const { return defaultFormat_; }
    // Off (the default) reads sizes from the image header only; on decodes the pixels too.
    void setDecodePixels(bool on) { decode_ = on; }
    bool decodesPixels() const { return decode_; }

private:
    struct Job;
    struct Result;
    struct Pending {
        std::string key;
        Completion done;
        std::shared_ptr<std::atomic<bool>> cancelled;
    };

    std::string keyFor(const std::string& path) const;
    // Reads a file into a result; safe on any thread.
    static Result readImage(const std::string& key, bool decode);
    // A texture from a result, or null with a log line saying why.
    RefPtr<Texture> textureFrom(const std::string& key, Result result, const char* how) const;
    void deliver(Ticket ticket, Result result);
    void post(Ticket ticket, Result result);

    std::unordered_map<std::string, RefPtr<Texture>> textures_;
    std::map<Ticket, Pending> pending_;
    PixelFormat defaultFormat_ = PixelFormat::RGBA8888;
    bool decode_ = false;
    MainThreadQueue* queue_;
    // Last, so it is stopped before anything its jobs use goes away.
    media::WorkerPool workers_{kWorkers};
};

}  // namespace eng
