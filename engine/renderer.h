#pragma once
// What a node tree is drawn into.
//
// `Node::visit` walks the tree and hands each drawable's triangles to a `Renderer` through
// `submit`. The base class keeps the scissor stack (world-space rectangles; a pushed clip is
// intersected with the one below, so nested clips that do not overlap leave nothing
// visible) and stamps every command with the clip in force. Backends implement `draw`; the
// headless renderer only counts. Commands reach `draw` in tree order; a backend that honours
// the global z-order sorts them itself (stable, by `globalZ`).
#include <cstdint>
#include <vector>

#include "engine/types.h"

namespace eng {

class Texture;  // defined in engine/texture.h; opaque to the renderer interface
class ShaderProgram;
class Node;
class RenderTarget;
class Label;

struct Vertex {
    Vec2 position;  // world space (design points)
    Color4B color;
    Vec2 texCoord;  // 0..1 across the texture; ignored without a texture
};

struct DrawCommand {
    const Texture* texture = nullptr;  // null: untextured, drawn with the vertex colours
    const Vertex* vertices = nullptr;
    uint32_t vertexCount = 0;
    const uint16_t* indices = nullptr;  // triangles; null: consecutive vertex triples
    uint32_t indexCount = 0;
    BlendFunc blend;
    float globalZ = 0;
    const ShaderProgram* program = nullptr;  // null: the default program
    const Node* node = nullptr;              // who drew it, for tests and debugging
    // Filled in by `submit`: the clip in force (world space) when `clipped`, and the render
    // target drawn into (null: the screen).
    bool clipped = false;
    Rect clip;
    RenderTarget* target = nullptr;
};

class Renderer {
public:
    virtual ~Renderer() = default;

    virtual void beginFrame() {}
    virtual void endFrame() {}

    // Stamps the current clip on the command and draws it; a command under a clip that
    // hides everything is dropped here.
    void submit(DrawCommand cmd);

    // Clipping in world space.
    void pushScissor(const Rect& world);
    void popScissor();
    bool scissorActive() const { return !scissors_.empty(); }
    // The intersection of every pushed clip (meaningful when `scissorActive`).
    const Rect& currentScissor() const { return scissors_.back(); }
    // True while the clips in force leave nothing visible.
    bool clipHidesEverything() const { return scissorActive() && currentScissor().empty(); }

    // Off-screen drawing (see engine/render_target.h): draws between push and pop go into
    // the target. The screen's clips do not apply inside a target.
    void pushTarget(RenderTarget* target, bool clear, const Color4F& clearColor);
    void popTarget();
    RenderTarget* currentTarget() const { return targets_.empty() ? nullptr : targets_.back().target; }
    // A backend that draws a label itself (true-type glyphs, outlines) submits its quads
    // and answers true; otherwise the label submits its bitmap glyphs as usual.
    virtual bool drawLabel(const Label& label, const AffineTransform& world) { return false; }

protected:
    virtual void draw(const DrawCommand& cmd) = 0;
    // Called when the clip in force changes; null when clipping ends.
    virtual void scissorChanged(const Rect* world) {}
    // Called when drawing starts going into a target (cleared first when `clear`), and
    // when it goes back to the one below (null: the screen).
    virtual void targetBegan(RenderTarget& target, bool clear, const Color4F& clearColor) {}
    virtual void targetEnded(RenderTarget* below) {}

private:
    struct TargetEntry {
        RenderTarget* target;
        std::vector<Rect> savedScissors;
    };
    std::vector<Rect> scissors_;
    std::vector<TargetEntry> targets_;
};

// Draws nothing; counts what it was given.
class HeadlessRenderer : public Renderer {
public:
    struct Stats {
        uint64_t frames = 0;
        uint64_t drawCalls = 0;  // in the last frame
        uint64_t vertices = 0;   // in the last frame
        uint64_t totalDrawCalls = 0;
        uint64_t targetDrawCalls = 0;  // in the last frame, into render targets
    };
    void beginFrame() override;
    void endFrame() override { ++stats_.frames; }
    const Stats& stats() const { return stats_; }
    // Nodes drawn in the last frame, in order (kept only when recording is on).
    void setRecording(bool on) { recording_ = on; }
    const std::vector<const Node*>& drawnNodes() const { return drawn_; }

protected:
    void draw(const DrawCommand& cmd) override;

private:
    Stats stats_;
    bool recording_ = false;
    std::vector<const Node*> drawn_;
};

}  // namespace eng
