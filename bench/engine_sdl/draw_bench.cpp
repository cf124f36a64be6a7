// Drawing one frame with SDL's software renderer off-screen: 2,000 sprites from one sheet
// texture (moved, turned, tinted) and 200 labels, at the desktop's 1366 x 768.
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "engine/director.h"
#include "engine/label.h"
#include "engine/scene.h"
#include "engine/sdl/offscreen.h"
#include "engine/sdl/sdl_renderer.h"
#include "engine/service.h"
#include "engine/sprite.h"

namespace {

// Holds everything one drawing bench needs, from canvas to populated scene. Member order matters:
// `renderer` is built from `canvas`, so the canvas must be declared first, and it is then also
// destroyed after the renderer.
struct Frame {
    std::unique_ptr<eng::OffscreenCanvas> canvas = eng::OffscreenCanvas::create(1366, 768);
    eng::SdlRenderer renderer{canvas->renderer()};
    eng::RefPtr<eng::Scene> scene = eng::Scene::create();
    eng::RefPtr<eng::Texture> sheet;

    Frame(int sprites, int labels, bool outlined) {
        auto& d = eng::Director::instance();
        eng::TextureCache::instance().setDecodePixels(true);
        d.setFrameSize(canvas->size());
        d.setRenderer(&renderer);
        // A 256 x 256 sheet of 32 x 32 cells in eight colours.
        std::vector<uint8_t> px(256 * 256 * 4);
        for (int y = 0; y < 256; ++y)
            for (int x = 0; x < 256; ++x) {
                uint8_t* p = &px[size_t(y * 256 + x) * 4];
                // Cells on the same diagonal share a colour number. Pixel (40, 70) lies in column
                // 1, row 2, so its cell is 3, with red 96 and green 165.
                int cell = (x / 32 + y / 32) % 8;
                p[0] = uint8_t(cell * 32), p[1] = uint8_t(255 - cell * 30), p[2] = uint8_t((x * y) & 255);
                // The first two columns and rows of each cell are fully transparent, so the
                // sprites have see-through edges to blend.
                p[3] = (x % 32 < 2 || y % 32 < 2) ? 0 : 255;
            }
        sheet = eng::Texture::create(256, 256, std::move(px));
        for (int i = 0; i < sprites; ++i) {
            // Walks the 64 cells row by row and starts again after the last: sprite 10 takes
            // column 2, row 1, the rectangle at (64, 32).
            auto s = eng::Sprite::createWithTexture(
                sheet.get(), eng::Rect(float(i % 8 * 32), float(i / 8 % 8 * 32), 32, 32));
            // Multiplying by 37 and 53 before the remainder scatters the sprites repeatably, so
            // every run draws the same picture. Sprite 100 lands at (968, 692).
            s->setPosition(float(i * 37 % 1366), float(i * 53 % 768));
            // One sprite in four is turned, by its own index in degrees; the rest stay upright.
            s->setRotation(float(i % 4 == 0 ? i % 360 : 0));
            s->setColor({255, uint8_t(155 + i % 100), 255});
            scene->addChild(s.get());
        }
        for (int i = 0; i < labels; ++i) {
            auto l = eng::Label::createWithSystemFont("Wave " + std::to_string(i) + " of 200", "Arial", 18);
            if (outlined) l->enableOutline({0, 0, 0, 255}, 2);
            l->setPosition(float(60 + i * 97 % 1250), float(20 + i * 31 % 740));
            scene->addChild(l.get(), 1);
        }
        d.runWithScene(scene);
        d.step(0);  // uploads and glyphs happen once, outside the measured frames
    }
    ~Frame() {
        // The director is reached through a service and was given a plain pointer to a member of
        // this object, so the pointer is cleared before that member dies. The scene and sheet are
        // released next, ahead of the service reset, while the canvas and renderer still exist.
        eng::Director::instance().setRenderer(nullptr);
        scene.reset();
        sheet.reset();
        eng::resetServices();
    }
};

void drawFrame(benchmark::State& state, int sprites, int labels, bool outlined) {
    // Starts from fresh services, since the constructor below sets the frame size, renderer and
    // scene on the shared director.
    eng::resetServices();
    Frame f(sprites, labels, outlined);
    for (auto _ : state) {
        eng::Director::instance().step(1.0f / 60);
        benchmark::DoNotOptimize(f.renderer.stats().batches);
    }
    // Read once after the loop, so the counters show the renderer's figures as the last step left
    // them.
    state.counters["batches"] = f.renderer.stats().batches;
    state.counters["vertices"] = f.renderer.stats().vertices;
}

void BM_Draw2000SpritesAnd200Labels(benchmark::State& s) {
    drawFrame(s, 2000, 200, false);
}
void BM_Draw2000SpritesAnd200OutlinedLabels(benchmark::State& s) {
    drawFrame(s, 2000, 200, true);
}
void BM_Draw2000Sprites(benchmark::State& s) {
    drawFrame(s, 2000, 0, false);
}
BENCHMARK(BM_Draw2000SpritesAnd200Labels)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Draw2000SpritesAnd200OutlinedLabels)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Draw2000Sprites)->Unit(benchmark::kMillisecond);

}  // namespace
