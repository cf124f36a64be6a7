#pragma once
// Drawing without a display: SDL's software renderer on a memory surface.
//
// The software renderer needs no video driver, so an `OffscreenCanvas` works in CI and
// over ssh alike. Screenshots read the surface back as RGBA and write a PNG.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include <SDL.h>

#include "engine/types.h"

namespace eng {

// RGBA pixels, top row first.
struct PixelBuffer {
    int width = 0, height = 0;
    std::vector<uint8_t> rgba;

    Color4B at(int x, int y) const {
        const uint8_t* p = rgba.data() + (size_t(y) * width + x) * 4;
        return {p[0], p[1], p[2], p[3]};
    }
};

// Writes the pixels as a PNG file; false (and a log line) when it cannot.
bool writePng(const std::string& path, const PixelBuffer& pixels);

class OffscreenCanvas {
public:
    // A canvas of the given size in pixels; null (and a log line) when SDL cannot make one.
    static std::unique_ptr<OffscreenCanvas> create(int width, int height);
    ~OffscreenCanvas();
    OffscreenCanvas(const OffscreenCanvas&) = delete;
    OffscreenCanvas& operator=(const OffscreenCanvas&) = delete;

    SDL_Renderer* renderer() const { return renderer_; }
    int width() const { return surface_->w; }
    int height() const { return surface_->h; }
    Size size() const { return Size(float(width()), float(height())); }

    // What has been drawn so far.
    PixelBuffer read() const;
    bool writePng(const std::string& path) const { return eng::writePng(path, read()); }

private:
    OffscreenCanvas(SDL_Surface* s, SDL_Renderer* r) : surface_(s), renderer_(r) {}
    SDL_Surface* surface_;
    SDL_Renderer* renderer_;
};

}  // namespace eng
