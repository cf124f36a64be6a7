#pragma once
// An engine drawing into an off-screen canvas, and a node that draws one plain quad.
#include <gtest/gtest.h>

#include <memory>

#include "engine/director.h"
#include "engine/node.h"
#include "engine/scene.h"
#include "engine/sdl/offscreen.h"
#include "engine/sdl/sdl_renderer.h"
#include "engine/service.h"
#include "engine/texture.h"

// A quad over the node's content rectangle, in its displayed colour, with an optional
// texture and texture coordinates.
class QuadNode : public eng::Node {
public:
    static eng::RefPtr<QuadNode> create(eng::Rect r, eng::Color3B c = {255, 255, 255}) {
        auto n = eng::make<QuadNode>();
        n->setPosition(r.origin);
        n->setContentSize(r.size);
        n->setColor(c);
        return n;
    }
    eng::Texture* texture = nullptr;
    eng::Rect uv{0, 0, 1, 1};
    eng::BlendFunc blend = eng::BlendFunc::alphaNonPremultiplied();

    void draw(eng::Renderer& r, const eng::AffineTransform& world, uint32_t) override {
        eng::Size s = getContentSize();
        eng::Color3B c = getDisplayedColor();
        eng::Color4B col{c.r, c.g, c.b, getDisplayedOpacity()};
        // Bottom left, bottom right, top left, top right; texture rows run top down.
        verts_[0] = {world.apply({0, 0}), col, {uv.minX(), uv.maxY()}};
        verts_[1] = {world.apply({s.width, 0}), col, {uv.maxX(), uv.maxY()}};
        verts_[2] = {world.apply({0, s.height}), col, {uv.minX(), uv.minY()}};
        verts_[3] = {world.apply({s.width, s.height}), col, {uv.maxX(), uv.minY()}};
        eng::DrawCommand cmd;
        cmd.texture = texture;
        cmd.vertices = verts_;
        cmd.vertexCount = 4;
        cmd.indices = kIndices;
        cmd.indexCount = 6;
        cmd.blend = blend;
        cmd.globalZ = getGlobalZOrder();
        cmd.node = this;
        r.submit(cmd);
    }

private:
    static constexpr uint16_t kIndices[6] = {0, 1, 2, 2, 1, 3};
    eng::Vertex verts_[4];
};

// A pixel colour as three numbers, for readable failures.
struct Rgb {
    int r, g, b;
    bool operator==(const Rgb&) const = default;
};
inline std::ostream& operator<<(std::ostream& o, const Rgb& c) {
    return o << "(" << c.r << ", " << c.g << ", " << c.b << ")";
}

class OffscreenTest : public ::testing::Test {
protected:
    static constexpr int kWidth = 200, kHeight = 100;

    void SetUp() override {
        eng::resetProcessState();
        eng::TextureCache::instance().setDecodePixels(true);  // as the desktop does
        canvas_ = eng::OffscreenCanvas::create(kWidth, kHeight);
        ASSERT_TRUE(canvas_);
        renderer_ = std::make_unique<eng::SdlRenderer>(canvas_->renderer());
        director().setFrameSize(canvas_->size());
        director().setDesignResolution(canvas_->size(), eng::ResolutionPolicy::ShowAll);
        director().setRenderer(renderer_.get());
        scene_ = eng::Scene::create();
        director().runWithScene(scene_);
    }
    void TearDown() override {
        director().setRenderer(nullptr);
        scene_.reset();
        eng::resetProcessState();  // textures go before the renderer that uploaded them
        renderer_.reset();
        canvas_.reset();
    }

    eng::Director& director() { return eng::Director::instance(); }
    eng::Scene& scene() { return *scene_; }
    // Draws one frame and reads it back.
    const eng::PixelBuffer& frame() {
        director().step(1.0f / 60);
        pixels_ = canvas_->read();
        return pixels_;
    }
    // The colour at a point of world space (y up), in the last frame.
    Rgb at(float x, float y) const {
        eng::Color4B c = pixels_.at(int(x), kHeight - 1 - int(y));
        return {c.r, c.g, c.b};
    }
    QuadNode* add(eng::Rect r, eng::Color3B c, eng::Node* parent = nullptr) {
        auto q = QuadNode::create(r, c);
        (parent ? parent : scene_.get())->addChild(q.get());
        return q.get();
    }

    std::unique_ptr<eng::OffscreenCanvas> canvas_;
    std::unique_ptr<eng::SdlRenderer> renderer_;
    eng::RefPtr<eng::Scene> scene_;
    eng::PixelBuffer pixels_;
};

inline constexpr Rgb kBlack{0, 0, 0}, kRed{255, 0, 0}, kGreen{0, 255, 0}, kBlue{0, 0, 255};
