#pragma once
// Sprites: a rectangle of a texture drawn as one quad.
//
// A sprite is made from an image file, from a sprite frame, or empty (no texture; it draws
// nothing until it gets one). Its content size is the untrimmed size of what it shows, so a
// frame trimmed by its sheet still occupies its whole picture and keeps its anchor.
//
// - `setTexture`: an empty sprite, or one that showed the whole of its previous texture,
//   takes the whole rectangle and size of the new one; a sprite showing part of a texture
//   keeps its rectangle.
// - `setSpriteFrame` takes the frame's texture, rectangle, rotation, offset and size.
// - Texture coordinates run from the top left of the texture (u right, v down), the way
//   image rows are stored.
// - The blend function follows the texture (straight alpha) until set by hand.
// - Texture parameters belong to the texture and so reach every sprite that shares it.
#include <string>

#include "engine/node.h"
#include "engine/renderer.h"
#include "engine/shader.h"
#include "engine/sprite_frame.h"
#include "engine/texture.h"

namespace eng {

class Sprite : public Node {
public:
    // An empty sprite.
    static RefPtr<Sprite> create();
    // Null (and a log line) when the image cannot be loaded.
    static RefPtr<Sprite> create(const std::string& imagePath);
    static RefPtr<Sprite> create(const std::string& imagePath, const Rect& rect);
    static RefPtr<Sprite> createWithTexture(Texture* texture);
    static RefPtr<Sprite> createWithTexture(Texture* texture, const Rect& rect, bool rotated = false);
    static RefPtr<Sprite> createWithSpriteFrame(SpriteFrame* frame);

    Sprite();
    ~Sprite() override;

    // --- what it shows
    void setTexture(Texture* texture);
    // Loads through the texture cache; false (sprite unchanged) when it cannot.
    bool setTexture(const std::string& imagePath);
    Texture* getTexture() const { return texture_.get(); }
    // `untrimmedSize` zero means the rectangle's size.
    void setTextureRect(const Rect& rect, bool rotated = false, Size untrimmedSize = {});
    const Rect& getTextureRect() const { return rect_; }
    bool isTextureRectRotated() const { return rotated_; }
    void setSpriteFrame(SpriteFrame* frame);
    // What the sprite shows, as a frame: the one last set, or one made from its texture and
    // rectangle (so an animation can restore a sprite made from a file); null without a
    // texture.
    SpriteFrame* getSpriteFrame() const;
    bool isFrameDisplayed(const SpriteFrame* frame) const;

    void setFlippedX(bool on) { flippedX_ = on; }
    void setFlippedY(bool on) { flippedY_ = on; }
    bool isFlippedX() const { return flippedX_; }
    bool isFlippedY() const { return flippedY_; }

    // --- how it is drawn
    void setBlendFunc(const BlendFunc& f) {
        blend_ = f;
        blendSet_ = true;
    }
    BlendFunc getBlendFunc() const;
    // Applies to the texture (and every sprite sharing it); nothing without a texture.
    void setTexParameters(const TexParams& p);
    // The program is kept alive by the sprite; null draws with the default program.
    void setShaderProgram(ShaderProgram* program);
    ShaderProgram* getShaderProgram() const { return program_.get(); }

    void draw(Renderer& renderer, const AffineTransform& world, uint32_t flags) override;

    // The quad of the last draw: bottom left, bottom right, top left, top right.
    const Vertex* quad() const { return quad_; }

private:
    void updateQuad(const AffineTransform& world);

    RefPtr<Texture> texture_;
    mutable RefPtr<SpriteFrame> frame_;
    Rect rect_;
    bool rotated_ = false;
    Vec2 frameOffset_;  // the trimmed rectangle's offset from the untrimmed centre
    bool flippedX_ = false, flippedY_ = false;
    BlendFunc blend_;
    bool blendSet_ = false;
    RefPtr<ShaderProgram> program_;
    Vertex quad_[4];
};

}  // namespace eng
