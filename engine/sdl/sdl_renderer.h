#pragma once
// Drawing the node tree with SDL2's 2-D renderer.
//
// `SdlRenderer` turns the engine's draw commands into `SDL_RenderGeometry` calls on an
// `SDL_Renderer` it does not own (a window's, or the software renderer of an off-screen
// canvas). What it does with each command:
// - Positions: world points to pixels through the frame geometry (the director's viewport
//   and scale, y flipped), read at `beginFrame`.
// - Order: commands are kept for the whole frame and drawn at `endFrame` by global z-order,
//   ties in tree order. Neighbours that share texture, blend and clip go out as one call.
// - Textures: an engine texture's RGBA pixels are uploaded on first use and again when its
//   revision changes; a texture without pixels (the cache did not decode) is drawn as the
//   vertex colours alone, with one log line. Nearest filtering when the texture asks for it.
//   Repeating textures are tiled on the CPU (the 2-D renderer takes texture coordinates in
//   0..1 only); other coordinates are clamped into 0..1.
// - Colour: vertex colours tint the texture and carry the opacity; they are straight, not
//   premultiplied, and so are texture pixels.
// - Blend functions: the 2-D renderer has five fixed modes. Since pixels are straight
//   alpha, {One, OneMinusSrcAlpha} and {SrcAlpha, OneMinusSrcAlpha} both draw as normal
//   alpha blending; a destination factor of One is additive; {One, Zero} replaces;
//   {DstColor, Zero} and {Zero, SrcColor} multiply; {DstColor, OneMinusSrcAlpha} is the
//   renderer's multiply-over. Any other pair falls back to normal alpha blending.
// - Clipping: the clip stamped on a command becomes the renderer's clip rectangle.
// - Labels with true-type fonts or outlines are drawn by a `LabelPainter`
//   (engine/sdl/label_painter.h).
// - Shader programs cannot run here. A command under the built-in grayscale program draws
//   a grey copy of its texture, and one under a program whose name holds "blur" (the blur
//   files, "shaders/blur") a blurred copy, radius from its "radius" uniform (8 unless set);
//   both are made on the CPU (engine/sdl/cpu_effects.h) once per change of the texture's
//   pixels. Every other program draws as the default one.
// - Render targets: draws into a target are not kept for the frame but drawn at once into
//   a drawing surface of the target's size (world point (0, 0) on its bottom-left pixel);
//   when the target ends, its pixels are read back into the target's texture, so its sprite
//   (and a blur of it) shows the capture from then on.
#include <cstdint>
#include <string>
#include <unordered_map>
#include <vector>

#include <SDL.h>

#include "engine/renderer.h"
#include "engine/sdl/label_painter.h"
#include "engine/types.h"

namespace eng {

class Director;

// How world points map to frame pixels (origin top left, y down).
struct FrameGeometry {
    float frameHeight = 768;
    Rect viewport{0, 0, 1366, 768};  // pixels, origin bottom left, as the director reports it
    float scaleX = 1, scaleY = 1;

    static FrameGeometry of(const Director& d);
    Vec2 toPixel(Vec2 world) const {
        return {viewport.origin.x + world.x * scaleX, frameHeight - (viewport.origin.y + world.y * scaleY)};
    }
    SDL_Rect toPixels(const Rect& world) const;
};

// The 2-D renderer's mode for an engine blend function (see above).
SDL_BlendMode sdlBlendMode(const BlendFunc& f);

class SdlRenderer : public Renderer {
public:
    struct Stats {
        uint32_t commands = 0;  // in the last frame
        uint32_t batches = 0;   // geometry calls in the last frame
        uint32_t vertices = 0;
        uint64_t uploads = 0;  // texture uploads so far
    };

    // `target` must outlive this renderer.
    explicit SdlRenderer(SDL_Renderer* target);
    ~SdlRenderer() override;
    SdlRenderer(const SdlRenderer&) = delete;
    SdlRenderer& operator=(const SdlRenderer&) = delete;

    // Takes the frame geometry from the director (when there is one) and clears.
    void beginFrame() override;
    // Draws the frame's commands; presenting is the caller's.
    void endFrame() override;
    bool drawLabel(const Label& label, const AffineTransform& world) override;

    void setClearColor(Color4B c) { clear_ = c; }
    // Geometry for the next frames when no director is there to ask (and for tests).
    void setGeometry(const FrameGeometry& g) { geometry_ = g; }
    const FrameGeometry& geometry() const { return geometry_; }
    const Stats& stats() const { return stats_; }
    SDL_Renderer* target() const { return target_; }

    // Frees every uploaded texture (they come back on next use).
    void releaseTextures();
    size_t uploadedTextureCount() const { return textures_.size(); }

protected:
    void draw(const DrawCommand& cmd) override;
    void targetBegan(RenderTarget& target, bool clear, const Color4F& clearColor) override;
    void targetEnded(RenderTarget* below) override;

private:
    struct Uploaded {
        SDL_Texture* texture = nullptr;
        uint32_t revision = 0;
        uint64_t lastFrame = 0;
    };
    // One command as kept for the frame: its vertices and indices live in the frame buffers.
    struct Queued {
        float z;
        uint32_t order;
        SDL_Texture* texture;
        SDL_BlendMode blend;
        bool clipped;
        SDL_Rect clip;
        uint32_t firstIndex, indexCount;
    };

    SDL_Texture* textureFor(const Texture& t);
    // The texture to draw for a command under `program`: a grey or blurred copy made on
    // the CPU (again when the source's pixels change), or the texture itself.
    const Texture* effectTwin(const Texture& t, const ShaderProgram* program);
    void drawNow(const DrawCommand& cmd, const Texture* source);
    SDL_Texture* targetTexture(RenderTarget& t);
    void appendVertices(const DrawCommand& cmd, bool repeat);
    void appendTiled(const Vertex* quad);
    static bool isTransposed(const Vertex* quad);
    void appendFan(const Vertex* quad);
    void flushBatch(const Queued& first, uint32_t indexCount);
    void dropStaleTextures();

    SDL_Renderer* target_;
    FrameGeometry geometry_;
    Color4B clear_{0, 0, 0, 255};
    Stats stats_;
    uint64_t frame_ = 0;

    std::unordered_map<uint64_t, Uploaded> textures_;  // by the texture's object number
    std::unordered_map<uint64_t, bool> warnedNoPixels_;
    struct Twin {
        RefPtr<Texture> texture;
        uint32_t revision = 0;
        int radius = 0;
        uint64_t lastFrame = 0;
    };
    std::unordered_map<uint64_t, Twin> twins_;  // by the source texture's number and effect
    // Render targets: their drawing surfaces, and the ones being drawn into.
    std::unordered_map<uint64_t, Uploaded> targets_;
    std::vector<RenderTarget*> targetStack_;
    std::vector<SDL_Vertex> nowVertices_;
    std::vector<int> nowIndices_;
    LabelPainter labels_;

    // Frame buffers, reused from frame to frame.
    std::vector<SDL_Vertex> vertices_;
    std::vector<int> indices_;
    std::vector<Queued> queued_;
    std::vector<uint32_t> orderBuf_;
    std::vector<int> batch_;
};

}  // namespace eng
