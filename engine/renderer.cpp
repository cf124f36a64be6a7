#include "engine/renderer.h"

namespace eng {

void Renderer::submit(DrawCommand cmd) {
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

void HeadlessRenderer::beginFrame() {
    stats_.drawCalls = 0;
    stats_.vertices = 0;
    drawn_.clear();
}

void HeadlessRenderer::draw(const DrawCommand& cmd) {
    ++stats_.drawCalls;
    ++stats_.totalDrawCalls;
    stats_.vertices += cmd.vertexCount;
    if (recording_) drawn_.push_back(cmd.node);
}

}  // namespace eng
