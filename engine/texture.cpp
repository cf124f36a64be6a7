#include "engine/texture.h"

#include <atomic>
#include <cstring>

#include "engine/platform.h"
#include "engine/texture_io.h"

namespace eng {

namespace {

std::atomic<uint64_t> nextTicket{1};

}  // namespace

// ---------------------------------------------------------------- Texture

RefPtr<Texture> Texture::create(int width, int height, std::vector<uint8_t> rgba, PixelFormat format) {
    if (width <= 0 || height <= 0 || width > kMaxImageSide || height > kMaxImageSide) return nullptr;
    if (!rgba.empty() && rgba.size() != size_t(width) * size_t(height) * 4) return nullptr;
    return RefPtr<Texture>::adopt(new Texture(width, height, std::move(rgba), format));
}

bool Texture::setPixels(std::vector<uint8_t> rgba) {
    if (!rgba.empty() && rgba.size() != size_t(width_) * size_t(height_) * 4) return false;
    pixels_ = std::move(rgba);
    ++revision_;
    return true;
}

bool Texture::writePixels(int x, int y, int w, int h, const uint8_t* rgba) {
    if (pixels_.empty() || x < 0 || y < 0 || w < 0 || h < 0 || x + w > width_ || y + h > height_)
        return false;
    for (int row = 0; row < h; ++row)
        std::memcpy(&pixels_[(size_t(y + row) * size_t(width_) + size_t(x)) * 4],
                    rgba + size_t(row) * size_t(w) * 4, size_t(w) * 4);
    ++revision_;
    return true;
}

void Texture::setAliasTexParameters() {
    params_.minFilter = params_.magFilter = TextureFilter::Nearest;
}

void Texture::setAntiAliasTexParameters() {
    params_.minFilter = params_.magFilter = TextureFilter::Linear;
}

// ---------------------------------------------------------------- TextureCache

struct TextureCache::Job {
    Ticket ticket;
    std::string key;
    bool decode;
    std::shared_ptr<std::atomic<bool>> cancelled;
};

struct TextureCache::Result {
    bool ok = false;
    bool wasCached = false;  // nothing was read: the texture was in the cache at the call
    int width = 0, height = 0;
    std::vector<uint8_t> pixels;
};

TextureCache::TextureCache() : queue_(&Platform::instance().mainThreadQueue()) {
    // Creating the platform first means it outlives the cache, so the worker can post to its
    // queue until it is joined.
}

TextureCache::~TextureCache() = default;

std::string TextureCache::keyFor(const std::string& path) const {
    // A file the search paths do not find keeps its own name as key, so the failed load
    // reports the name the content used.
    std::string full = media::fullPath(path);
    return full.empty() ? path : full;
}

RefPtr<Texture> TextureCache::load(const std::string& key, bool decode) const {
    auto bytes = media::readBytesAt(key);
    if (!bytes) {
        log("TextureCache: cannot read image \"" + key + "\"");
        return nullptr;
    }
    RefPtr<Texture> texture;
    if (decode) {
        if (auto image = Image::decode(*bytes))
            texture = Texture::create(image->width, image->height, std::move(image->rgba), defaultFormat_);
    } else if (auto info = readImageInfo(*bytes)) {
        texture = Texture::create(info->width, info->height, {}, defaultFormat_);
    }
    if (!texture) {
        log("TextureCache: \"" + key + "\" is not an image that can be read");
        return nullptr;
    }
    texture->path_ = key;
    return texture;
}

Texture* TextureCache::addImage(const std::string& path) {
    if (path.empty()) return nullptr;
    // A path that is its own key (a full path) skips the file service.
    if (auto it = textures_.find(path); it != textures_.end()) return it->second.get();
    std::string key = keyFor(path);
    if (Texture* t = getTextureForKey(key)) return t;
    RefPtr<Texture> texture = load(key, decode_);
    if (!texture) return nullptr;
    Texture* raw = texture.get();
    textures_[key] = std::move(texture);
    return raw;
}

TextureCache::Ticket TextureCache::addImageAsync(const std::string& path, Completion done) {
    Ticket ticket = nextTicket++;
    std::string key = path.empty() ? std::string() : keyFor(path);
    auto cancelled = std::make_shared<std::atomic<bool>>(false);
    pending_[ticket] = Pending{key, std::move(done), cancelled};
    if (key.empty() || textures_.count(key)) {
        // Nothing to read: the completion still waits for the next drain.
        Result cached;
        cached.wasCached = !key.empty();
        post(ticket, std::move(cached));
        return ticket;
    }
    workers_.post([this, job = Job{ticket, key, decode_, std::move(cancelled)}] {
        // A load cancelled before it started is not read at all.
        if (!job.cancelled->load()) post(job.ticket, loadOnWorker(job));
    });
    return ticket;
}

void TextureCache::post(Ticket ticket, Result result) {
    // The cache may be reset before the queue drains; the completion then finds no cache,
    // or a new one that never issued this ticket, and is dropped.
    queue_->post([ticket, r = std::move(result)]() mutable {
        if (TextureCache* cache = TextureCache::current()) cache->deliver(ticket, std::move(r));
    });
}

void TextureCache::deliver(Ticket ticket, Result result) {
    auto it = pending_.find(ticket);
    if (it == pending_.end()) return;  // cancelled
    Pending p = std::move(it->second);
    pending_.erase(it);

    Texture* texture = nullptr;
    if (!p.key.empty()) {
        texture = getTextureForKey(p.key);
        if (!texture && result.ok) {
            // A load that finished first (or a synchronous one meanwhile) wins; this one
            // only fills the cache when it is still empty.
            RefPtr<Texture> made =
                Texture::create(result.width, result.height, std::move(result.pixels), defaultFormat_);
            if (made) {
                made->path_ = p.key;
                texture = made.get();
                textures_[p.key] = std::move(made);
            }
        }
        // Cached at the call but removed since: load it now rather than fail.
        if (!texture && result.wasCached) texture = addImage(p.key);
        if (!texture && !result.ok && !result.wasCached)
            log("TextureCache: cannot load image \"" + p.key + "\" in the background");
    }
    if (p.done) p.done(texture);
}

void TextureCache::cancelAsync(Ticket ticket) {
    auto it = pending_.find(ticket);
    if (it == pending_.end()) return;
    it->second.cancelled->store(true);
    pending_.erase(it);
}

void TextureCache::unbindImageAsync(const std::string& path) {
    std::string key = keyFor(path);
    for (auto it = pending_.begin(); it != pending_.end();) {
        if (it->second.key == key) {
            it->second.cancelled->store(true);
            it = pending_.erase(it);
        } else {
            ++it;
        }
    }
}

void TextureCache::unbindAllImageAsync() {
    for (auto& [ticket, p] : pending_) p.cancelled->store(true);
    pending_.clear();
}

void TextureCache::waitForBackgroundLoads() {
    workers_.waitIdle();
}

TextureCache::Result TextureCache::loadOnWorker(const Job& job) {
    Result r;
    auto bytes = media::readBytesAt(job.key);
    if (!bytes) return r;
    if (job.decode) {
        if (auto image = Image::decode(*bytes)) {
            r = {true, false, image->width, image->height, std::move(image->rgba)};
        }
    } else if (auto info = readImageInfo(*bytes)) {
        r = {true, false, info->width, info->height, {}};
    }
    return r;
}

// ---------------------------------------------------------------- contents

Texture* TextureCache::getTextureForKey(const std::string& path) const {
    if (path.empty()) return nullptr;
    auto it = textures_.find(path);
    if (it == textures_.end()) it = textures_.find(keyFor(path));
    return it == textures_.end() ? nullptr : it->second.get();
}

void TextureCache::addTexture(const std::string& key, RefPtr<Texture> texture) {
    if (key.empty() || !texture) return;
    textures_[key] = std::move(texture);
}

void TextureCache::removeTexture(const Texture* texture) {
    for (auto it = textures_.begin(); it != textures_.end(); ++it) {
        if (it->second.get() == texture) {
            textures_.erase(it);
            return;
        }
    }
}

void TextureCache::removeTextureForKey(const std::string& path) {
    if (!textures_.erase(path)) textures_.erase(keyFor(path));
}

void TextureCache::removeAllTextures() {
    textures_.clear();
}

size_t TextureCache::removeUnusedTextures() {
    size_t removed = 0;
    for (auto it = textures_.begin(); it != textures_.end();) {
        if (it->second->referenceCount() == 1) {
            it = textures_.erase(it);
            ++removed;
        } else {
            ++it;
        }
    }
    return removed;
}

}  // namespace eng
