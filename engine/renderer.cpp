/*
 * Tracks two stacks, clips and render targets, and stamps their tops on commands before a
 * backend's `draw` sees them. Entering a target sets the clip stack aside and leaving brings it
 * back, so pushes and pops have to nest. Backends hear of changes through the protected hooks.
 */
#include "engine/renderer.h"

namespace eng {

void Renderer::submit(DrawCommand cmd) {
    cmd.target = currentTarget();
    if (scissorActive()) {
        if (clipHidesEverything()) return;
        cmd.clipped = true;
        cmd.clip = currentScissor();
    }
    draw(cmd);
}

void Renderer::pushScissor(const Rect& world) {
    Rect r = world;
    if (scissorActive()) {
        const Rect& below = currentScissor();
        r = below.empty() ? below : below.intersection(world);
    }
    // Keep a clip that hides everything at zero size so every test of it agrees.
    if (r.empty()) r.size = Size(0, 0);
    scissors_.push_back(r);
    scissorChanged(&scissors_.back());
}

void Renderer::popScissor() {
    if (scissors_.empty()) return;
    scissors_.pop_back();
    scissorChanged(scissors_.empty() ? nullptr : &scissors_.back());
}

void Renderer::pushTarget(RenderTarget* target, bool clear, const Color4F& clearColor) {
    if (!target) return;
    targets_.push_back({target, {}});
    // Leaves an empty clip stack for the target; the outer clips wait in its entry.
    targets_.back().savedScissors.swap(scissors_);
    targetBegan(*target, clear, clearColor);
}

void Renderer::popTarget() {
    if (targets_.empty()) return;
    // Clips pushed inside the target and never popped go away with the entry.
    scissors_.swap(targets_.back().savedScissors);
    targets_.pop_back();
    targetEnded(currentTarget());
}

void HeadlessRenderer::beginFrame() {
    stats_.targetDrawCalls = 0;
    stats_.drawCalls = 0;
    stats_.vertices = 0;
    drawn_.clear();
}

void HeadlessRenderer::draw(const DrawCommand& cmd) {
    // Commands into a target add no vertices and are not recorded.
    if (cmd.target) {
        ++stats_.targetDrawCalls;
        return;
    }
    ++stats_.drawCalls;
    ++stats_.totalDrawCalls;
    stats_.vertices += cmd.vertexCount;
    if (recording_) drawn_.push_back(cmd.node);
}

}  // namespace eng
