#pragma once
// Draws a layer through a blurred snapshot while a modal layer covers it.
//
// A mix-in beside LayerExt: the class that mixes it in says when the blur is active (while
// the layer is not running, that is while a modal layer covers it), draws its content with
// `visitContent`, and draws itself through `visitWithBlur` while `getIsUseBlur()` holds.
// While covered, the first frame captures the content into an off-screen target, each of
// the next frames blurs that snapshot once more (up to `passLimit` passes in all), and then
// the still picture is shown. Uncovered, the layer draws normally again and the next cover
// captures anew. The off-screen texture is released when the application goes to the
// background; after coming back, three frames pass before the next capture.
#include <cstdint>

#include "engine/events.h"
#include "engine/render_target.h"
#include "engine/renderer.h"
#include "engine/types.h"
#include "markup/intrusive_ptr.h"

class LayerBlur {
public:
    virtual ~LayerBlur();
    virtual bool isBlurActive() = 0;
    virtual void visitContent(eng::Renderer& renderer, const eng::AffineTransform& transform,
                              uint32_t flags) = 0;

    // Subscribes to the background and foreground notifications.
    bool init();
    // True creates the off-screen target (visible size, centred in the visible area, drawn
    // with the shader "shaders/bloor"); false releases it.
    void setIsUseBlur(bool on);
    bool getIsUseBlur() const { return useBlur; }
    void visitWithBlur(eng::Renderer& renderer, const eng::AffineTransform& transform, uint32_t flags);

    eng::RenderTarget* getRenderTarget() const { return renderTexture.get(); }
    unsigned getPass() const { return pass; }

protected:
    IntrusivePtr<eng::RenderTarget> renderTexture;
    bool useBlur = false;
    unsigned pass = 0;
    unsigned passLimit = 10;
    // Kept alive here too: the layer may outlive the dispatcher that calls them.
    IntrusivePtr<eng::CustomListener> foregroundListener;
    IntrusivePtr<eng::CustomListener> backgroundListener;
};
