/*
 * Provides a memory surface with a software renderer bound to it, and turns what was drawn into a
 * PNG through a tightly packed RGBA copy.
 */
#include "engine/sdl/offscreen.h"

#include <stb_image_write.h>

#include "engine/platform.h"

namespace eng {

bool writePng(const std::string& path, const PixelBuffer& pixels) {
    // The encoder reads height * width * 4 bytes without knowing the vector's size, so the two
    // must match exactly.
    if (pixels.width <= 0 || pixels.height <= 0 ||
        pixels.rgba.size() != size_t(pixels.width) * size_t(pixels.height) * 4) {
        log("writePng: no picture to write to \"" + path + "\"");
        return false;
    }
    if (!stbi_write_png(path.c_str(), pixels.width, pixels.height, 4, pixels.rgba.data(), pixels.width * 4)) {
        log("writePng: cannot write \"" + path + "\"");
        return false;
    }
    return true;
}

std::unique_ptr<OffscreenCanvas> OffscreenCanvas::create(int width, int height) {
    if (width <= 0 || height <= 0) return nullptr;
    // RGBA32 names the byte order in memory, whatever the machine's endianness, and matches what
    // `read` asks for.
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_RGBA32);
    if (!s) {
        log(std::string("OffscreenCanvas: cannot make a surface: ") + SDL_GetError());
        return nullptr;
    }
    SDL_Renderer* r = SDL_CreateSoftwareRenderer(s);
    if (!r) {
        log(std::string("OffscreenCanvas: cannot make a software renderer: ") + SDL_GetError());
        SDL_FreeSurface(s);
        return nullptr;
    }
    return std::unique_ptr<OffscreenCanvas>(new OffscreenCanvas(s, r));
}

OffscreenCanvas::~OffscreenCanvas() {
    // The renderer draws into the surface, so it has to go first.
    SDL_DestroyRenderer(renderer_);
    SDL_FreeSurface(surface_);
}

PixelBuffer OffscreenCanvas::read() const {
    PixelBuffer out;
    out.width = width();
    out.height = height();
    out.rgba.resize(size_t(out.width) * out.height * 4);
    // A failure is only logged: bytes left unwritten stay zero from the resize and come out as
    // opaque black.
    if (SDL_RenderReadPixels(renderer_, nullptr, SDL_PIXELFORMAT_RGBA32, out.rgba.data(), out.width * 4) != 0)
        log(std::string("OffscreenCanvas: cannot read pixels: ") + SDL_GetError());
    // The surface keeps no meaningful alpha for a screenshot: a picture is opaque.
    for (size_t i = 3; i < out.rgba.size(); i += 4) out.rgba[i] = 255;
    return out;
}

}  // namespace eng
