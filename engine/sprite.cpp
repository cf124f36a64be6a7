/*
 * Draws a rectangle of a texture as one quad of four coloured, textured vertices. The setters
 * record the texture, rectangle, rotation and trim offset; draw turns them into corners through
 * updateQuad and submits a command to the renderer. frame_ caches the same state as a SpriteFrame,
 * so a setter that changes the state drops it and getSpriteFrame builds it again on demand.
 */
#include "engine/sprite.h"

#include "engine/platform.h"

namespace eng {

namespace {
// Two triangles over the quad's bottom left, bottom right, top left and top right.
constexpr uint16_t kQuadIndices[6] = {0, 1, 2, 2, 1, 3};
}  // namespace

Sprite::Sprite() {
    setAnchorPoint(Vec2(0.5f, 0.5f));
}
Sprite::~Sprite() = default;

RefPtr<Sprite> Sprite::create() {
    return make<Sprite>();
}

RefPtr<Sprite> Sprite::create(const std::string& imagePath) {
    Texture* t = TextureCache::instance().addImage(imagePath);
    if (!t) return nullptr;
    return createWithTexture(t);
}

RefPtr<Sprite> Sprite::create(const std::string& imagePath, const Rect& rect) {
    Texture* t = TextureCache::instance().addImage(imagePath);
    if (!t) return nullptr;
    return createWithTexture(t, rect);
}

RefPtr<Sprite> Sprite::createWithTexture(Texture* texture) {
    if (!texture) return nullptr;
    auto s = make<Sprite>();
    s->setTexture(texture);
    return s;
}

RefPtr<Sprite> Sprite::createWithTexture(Texture* texture, const Rect& rect, bool rotated) {
    if (!texture) return nullptr;
    auto s = make<Sprite>();
    // Set directly rather than through setTexture, since the rectangle given here replaces the
    // whole-texture one that would choose.
    s->texture_ = texture;
    s->setTextureRect(rect, rotated);
    return s;
}

RefPtr<Sprite> Sprite::createWithSpriteFrame(SpriteFrame* frame) {
    if (!frame) return nullptr;
    auto s = make<Sprite>();
    s->setSpriteFrame(frame);
    return s;
}

void Sprite::setTexture(Texture* texture) {
    if (texture == texture_.get()) return;
    // Must be worked out before texture_ is replaced, because it compares the rectangle with the
    // old texture's size. After a null texture the next one is taken whole.
    bool showedWhole =
        !texture_ || rect_.empty() ||
        (rect_ == Rect(Vec2(), texture_->getContentSize()) && !rotated_ && frameOffset_ == Vec2());
    texture_ = texture;
    frame_.reset();
    if (texture && showedWhole) setTextureRect(Rect(Vec2(), texture->getContentSize()));
}

bool Sprite::setTexture(const std::string& imagePath) {
    Texture* t = TextureCache::instance().addImage(imagePath);
    if (!t) return false;
    setTexture(t);
    return true;
}

void Sprite::setTextureRect(const Rect& rect, bool rotated, Size untrimmedSize) {
    frame_.reset();
    rect_ = rect;
    rotated_ = rotated;
    frameOffset_ = Vec2();
    setContentSize(untrimmedSize.width > 0 && untrimmedSize.height > 0 ? untrimmedSize : rect.size);
}

void Sprite::setSpriteFrame(SpriteFrame* frame) {
    if (!frame) return;
    // The frame may be the one held only by frame_, which setTextureRect releases. Without this
    // reference its rectangle and offset would be read after it was destroyed.
    RefPtr<SpriteFrame> keep(frame);
    texture_ = frame->getTexture();
    setTextureRect(frame->getRect(), frame->isRotated(), frame->getOriginalSize());
    // These two come after setTextureRect, which clears both the offset and the cached frame.
    frameOffset_ = frame->getOffset();
    frame_ = std::move(keep);
}

SpriteFrame* Sprite::getSpriteFrame() const {
    // The sprite owns the frame it builds here, so the returned pointer lasts only until a setter
    // drops it, unless the caller takes a reference.
    if (!frame_ && texture_)
        frame_ = SpriteFrame::create(texture_.get(), rect_, rotated_, frameOffset_, getContentSize());
    return frame_.get();
}

bool Sprite::isFrameDisplayed(const SpriteFrame* frame) const {
    if (!frame) return false;
    if (frame == frame_.get()) return true;
    // A different frame object still counts as displayed when it describes the same region of the
    // same texture.
    return frame->getTexture() == texture_.get() && frame->getRect() == rect_ &&
           frame->isRotated() == rotated_ && frame->getOffset() == frameOffset_;
}

BlendFunc Sprite::getBlendFunc() const {
    if (blendSet_) return blend_;
    return texture_ && texture_->hasPremultipliedAlpha() ? BlendFunc::alphaPremultiplied()
                                                         : BlendFunc::alphaNonPremultiplied();
}

void Sprite::setShaderProgram(ShaderProgram* program) { program_ = program; }

void Sprite::setTexParameters(const TexParams& p) {
    if (texture_) texture_->setTexParams(p);
}

void Sprite::updateQuad(const AffineTransform& world) {
    // For a 100 x 80 picture trimmed to 60 x 40 with offset (5, -10), the lower left corner lands
    // at (5 + 20, -10 + 20) = (25, 10).
    const Size& content = getContentSize();
    // Where the trimmed rectangle sits inside the untrimmed picture.
    Vec2 offset(frameOffset_.x + (content.width - rect_.size.width) / 2,
                frameOffset_.y + (content.height - rect_.size.height) / 2);
    // Mirrors the trimmed part within the untrimmed picture, so uneven borders change sides too:
    // in a picture 100 wide, a part 60 wide at x = 25 moves to 100 - 25 - 60 = 15.
    if (flippedX_) offset.x = content.width - offset.x - rect_.size.width;
    if (flippedY_) offset.y = content.height - offset.y - rect_.size.height;
    const float x0 = offset.x, y0 = offset.y, x1 = x0 + rect_.size.width, y1 = y0 + rect_.size.height;

    const float tw = float(texture_->pixelsWide()), th = float(texture_->pixelsHigh());
    // A rotated 60 x 40 rectangle covers 40 x 60 texels, so the sides trade places for the texture
    // lookup only.
    const float texW = rotated_ ? rect_.size.height : rect_.size.width;
    const float texH = rotated_ ? rect_.size.width : rect_.size.height;
    float l = rect_.origin.x / tw, r = (rect_.origin.x + texW) / tw;
    float t = rect_.origin.y / th, b = (rect_.origin.y + texH) / th;

    // Texture corners for the quad's bottom left, bottom right, top left, top right.
    Vec2 uv[4];
    if (!rotated_) {
        if (flippedX_) std::swap(l, r);
        if (flippedY_) std::swap(t, b);
        uv[0] = {l, b}, uv[1] = {r, b}, uv[2] = {l, t}, uv[3] = {r, t};
    } else {
        // Stored turned a quarter clockwise: the picture's top edge runs down the region's
        // right side.
        uv[0] = {l, t}, uv[1] = {l, b}, uv[2] = {r, t}, uv[3] = {r, b};
        // Here the picture's x runs along v, so swapping l and r would flip the wrong axis. Whole
        // corners are exchanged instead: left with right for X, bottom with top for Y.
        if (flippedX_) std::swap(uv[0], uv[1]), std::swap(uv[2], uv[3]);
        if (flippedY_) std::swap(uv[0], uv[2]), std::swap(uv[1], uv[3]);
    }
    // The corner order must match both uv and kQuadIndices.
    const Vec2 corners[4] = {{x0, y0}, {x1, y0}, {x0, y1}, {x1, y1}};
    const Color3B& c = getDisplayedColor();
    const Color4B color{c.r, c.g, c.b, getDisplayedOpacity()};
    for (int i = 0; i < 4; ++i) quad_[i] = Vertex{world.apply(corners[i]), color, uv[i]};
}

void Sprite::draw(Renderer& renderer, const AffineTransform& world, uint32_t flags) {
    // updateQuad reads the texture's size without a check, so an empty sprite has to stop here.
    if (!texture_ || rect_.empty()) return;
    updateQuad(world);
    DrawCommand cmd;
    cmd.texture = texture_.get();
    cmd.vertices = quad_;
    cmd.vertexCount = 4;
    cmd.indices = kQuadIndices;
    cmd.indexCount = 6;
    cmd.blend = getBlendFunc();
    cmd.globalZ = getGlobalZOrder();
    cmd.program = program_.get();
    cmd.node = this;
    renderer.submit(cmd);
}

}  // namespace eng
