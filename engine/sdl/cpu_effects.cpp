/*
 * Works on whole pictures in memory: RGBA bytes for `grayscale` and `blur`, one coverage byte per
 * pixel for `dilate`. `grayscaleCopy` leaves its source alone and builds a new texture, `blur`
 * rewrites its buffer through repeated `boxLine` calls, and `dilate` returns a new mask.
 */
#include "engine/sdl/cpu_effects.h"

#include <algorithm>

#include "engine/texture.h"

namespace eng {

void grayscale(std::vector<uint8_t>& rgba) {
    // Alpha is skipped, and white stays white: 255 * 256 >> 8 = 255.
    for (size_t i = 0; i + 3 < rgba.size(); i += 4) {
        // Fixed-point luma: 77 + 150 + 29 = 256.
        uint8_t y = uint8_t((77 * rgba[i] + 150 * rgba[i + 1] + 29 * rgba[i + 2]) >> 8);
        rgba[i] = rgba[i + 1] = rgba[i + 2] = y;
    }
}

RefPtr<Texture> grayscaleCopy(const Texture& source) {
    if (!source.hasPixels()) return nullptr;
    std::vector<uint8_t> px = source.pixels();
    grayscale(px);
    RefPtr<Texture> t =
        Texture::create(source.pixelsWide(), source.pixelsHigh(), std::move(px), source.pixelFormat());
    if (t) t->setTexParams(source.texParams());
    return t;
}

namespace {

// One box pass along a line of `n` pixels `stride` bytes apart, from `src` into `dst`.
void boxLine(const uint8_t* src, uint8_t* dst, int n, int stride, int r) {
    // `sum` slides along: each step adds the pixel entering the window and takes off the one
    // leaving, so a wide window costs no more per pixel. `src` and `dst` must not overlap, since
    // pixels behind `i` are read again after their result is written.
    int window = 2 * r + 1;
    for (int ch = 0; ch < 4; ++ch) {
        auto px = [&](int i) { return int(src[size_t(std::clamp(i, 0, n - 1)) * stride + ch]); };
        int sum = 0;
        for (int i = -r; i <= r; ++i) sum += px(i);
        for (int i = 0; i < n; ++i) {
            // Adding half the window rounds to nearest: a sum of 32 over 3 pixels gives 33 / 3 =
            // 11.
            dst[size_t(i) * stride + ch] = uint8_t((sum + window / 2) / window);
            sum += px(i + r + 1) - px(i - r);
        }
    }
}

}  // namespace

void blur(PixelBuffer& picture, int radius) {
    int w = picture.width, h = picture.height;
    if (radius <= 0 || w <= 0 || h <= 0 || picture.rgba.size() != size_t(w) * h * 4) return;
    // Three passes of a third of the radius each spread about as far as one Gaussian.
    int r = std::max(1, radius / 3);
    std::vector<uint8_t> tmp(picture.rgba.size());
    uint8_t *a = picture.rgba.data(), *b = tmp.data();
    for (int pass = 0; pass < 3; ++pass) {
        // Rows go from `a` to `b` and columns back from `b` to `a`, so the result ends up in the
        // picture's own buffer.
        for (int y = 0; y < h; ++y) boxLine(a + size_t(y) * w * 4, b + size_t(y) * w * 4, w, 4, r);
        for (int x = 0; x < w; ++x) boxLine(b + size_t(x) * 4, a + size_t(x) * 4, h, w * 4, r);
    }
}

std::vector<uint8_t> dilate(const std::vector<uint8_t>& alpha, int w, int h, int radius) {
    if (radius <= 0 || alpha.size() != size_t(w) * h) return alpha;
    // The offsets within the round brush, found once.
    std::vector<std::pair<int, int>> brush;
    // The extra half pixel fills out the brush: radius 2 reaches 6.25, which takes in (1, 2) at 5
    // but not (2, 2) at 8.
    float reach = (float(radius) + 0.5f) * (float(radius) + 0.5f);
    for (int dy = -radius; dy <= radius; ++dy)
        for (int dx = -radius; dx <= radius; ++dx)
            if (float(dx * dx + dy * dy) <= reach) brush.emplace_back(dx, dy);
    std::vector<uint8_t> out(alpha.size(), 0);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            uint8_t a = alpha[size_t(y) * w + x];
            if (a == 0) continue;
            for (auto [dx, dy] : brush) {
                int tx = x + dx, ty = y + dy;
                if (tx < 0 || ty < 0 || tx >= w || ty >= h) continue;
                uint8_t& o = out[size_t(ty) * w + tx];
                o = std::max(o, a);
            }
        }
    return out;
}

}  // namespace eng
