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
    bool found = false;      // the file could be read
    bool ok = false;         // and is an image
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

TextureCache::Result TextureCache::readImage(const std::string& key, bool decode) {
    // The header sits at the start of a PNG; a JPEG may put it after its metadata, so a
    // prefix that does not tell is followed by the whole file.
    constexpr size_t kHeaderBytes = 4096;
    Result r;
    auto bytes = media::readBytesAt(key, decode ? SIZE_MAX : kHeaderBytes);
    if (!bytes) return r;
    r.found = true;
    if (decode) {
        if (auto image = Image::decode(*bytes)) {
            r.ok = true;
            r.width = image->width;
            r.height = image->height;
            r.pixels = std::move(image->rgba);
        }
        return r;
    }
    auto info = readImageInfo(*bytes);
    if (!info && bytes->size() == kHeaderBytes) {
        bytes = media::readBytesAt(key);
        if (bytes) info = readImageInfo(*bytes);
    }
    if (info) {
        r.ok = true;
        r.width = info->width;
        r.height = info->height;
    }
    return r;
}

RefPtr<Texture> TextureCache::textureFrom(const std::string& key, Result r, const char* how) const {
    RefPtr<Texture> texture;
    if (r.ok) texture = Texture::create(r.width, r.height, std::move(r.pixels), defaultFormat_);
    if (!r.found)
        log("TextureCache: cannot read image \"" + key + "\"" + how);
    else if (!texture)
        log("TextureCache: \"" + key + "\" is not an image that can be read" + how);
    if (texture) texture->path_ = key;
    return texture;
}

Texture* TextureCache::addImage(const std::string& path) {
    if (path.empty()) return nullptr;
    // A path that is its own key (a full path) skips the file service.
    if (auto it = textures_.find(path); it != textures_.end()) return it->second.get();
    std::string key = keyFor(path);
    if (Texture* t = getTextureForKey(key)) return t;
    RefPtr<Texture> texture = textureFrom(key, readImage(key, decode_), "");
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
        if (!job.cancelled->load()) post(job.ticket, readImage(job.key, job.decode));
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
        // A load that finished first (or a synchronous one meanwhile) wins; this one only
        // fills the cache when it is still empty.
        texture = getTextureForKey(p.key);
        if (!texture && result.wasCached) {
            // Cached at the call but removed since: load it now rather than fail.
            texture = addImage(p.key);
        } else if (!texture) {
            if (RefPtr<Texture> made = textureFrom(p.key, std::move(result), " in the background")) {
                texture = made.get();
                textures_[p.key] = std::move(made);
            }
        }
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
