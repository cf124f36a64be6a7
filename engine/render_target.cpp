/*
 * Holds a texture with a sprite made from it, and directs rendering to this target between a begin
 * call and end. Both begin variants go through start, which pushes the target on the renderer; end
 * pops it. The capturing_ flag pairs each push with one end, so nested begins and stray ends do
 * nothing.
 */
#include "engine/render_target.h"

#include "engine/director.h"
#include "engine/sprite.h"
#include "engine/texture.h"

namespace eng {

RefPtr<RenderTarget> RenderTarget::create(int width, int height) {
    if (width <= 0 || height <= 0) return nullptr;
    return make<RenderTarget>(width, height);
}

RenderTarget::RenderTarget(int width, int height) : width_(width), height_(height) {
    RefPtr<Texture> texture = Texture::create(width, height);
    texture_ = texture;
    if (texture) sprite_ = Sprite::createWithTexture(texture.get());
}

RenderTarget::~RenderTarget() {
    // Closes a capture still open at destruction, so its push is not left unmatched.
    if (capturing_) end();
}

Texture* RenderTarget::getTexture() const {
    return static_cast<Texture*>(texture_.get());
}
Sprite* RenderTarget::getSprite() const {
    return static_cast<Sprite*>(sprite_.get());
}

void RenderTarget::start(bool clear, const Color4F& c) {
    if (capturing_) return;
    capturing_ = true;
    ++captures_;
    if (clear) {
        ++clears_;
        lastClear_ = c;
    }
    Director::instance().renderer().pushTarget(this, clear, c);
}

void RenderTarget::begin() {
    start(false, lastClear_);
}

void RenderTarget::beginWithClear(float r, float g, float b, float a) {
    start(true, Color4F{r, g, b, a});
}

void RenderTarget::end() {
    if (!capturing_) return;
    capturing_ = false;
    // The flag is cleared even when there is no director to pop from.
    if (Director* d = Director::current()) d->renderer().popTarget();
}

}  // namespace eng
