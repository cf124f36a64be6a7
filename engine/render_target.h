#pragma once
// An off-screen picture that nodes can be drawn into, shown again through its sprite.
//
// Between `begin` (or `beginWithClear`) and `end`, everything visited is drawn into the
// target instead of the screen, through the director's renderer. World point (0, 0) falls on
// the target's bottom-left pixel and one point is one pixel; the target's sprite shows the
// whole texture (rows stored top first, like image files). Headless there are no pixels:
// the target counts its captures and clears and keeps the last clear colour, so tests see
// what was asked. A backend that can render off-screen fills the texture.
#include "engine/ref.h"
#include "engine/types.h"

namespace eng {

class Sprite;
class Texture;

class RenderTarget : public Ref {
public:
    // Null when a side is not positive.
    static RefPtr<RenderTarget> create(int width, int height);
    ~RenderTarget() override;

    int getWidth() const { return width_; }
    int getHeight() const { return height_; }
    Texture* getTexture() const;
    Sprite* getSprite() const;

    void begin();
    void beginWithClear(float r, float g, float b, float a);
    void end();
    bool isCapturing() const { return capturing_; }

    int captureCount() const { return captures_; }
    int clearCount() const { return clears_; }
    const Color4F& lastClearColor() const { return lastClear_; }

    RenderTarget(int width, int height);

private:
    void start(bool clear, const Color4F& c);

    int width_, height_;
    RefPtr<Ref> texture_, sprite_;  // a Texture and a Sprite
    bool capturing_ = false;
    int captures_ = 0, clears_ = 0;
    Color4F lastClear_{0, 0, 0, 0};
};

}  // namespace eng
