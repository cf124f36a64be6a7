#pragma once
// The laboratory windows draw through a blurred still while a window covers them.
#include <cstdint>

#include "engine/renderer.h"
#include "engine/types.h"
#include "markup/layer_blur.h"

// `Base` is the window's engine layer class (with its NodeExt); the blur is active while
// the window is not running, that is while a modal layer above it runs.
template <class Base>
class LaboratoryBlur : public Base, public LayerBlur {
public:
    bool isBlurActive() override { return !Base::isRunning(); }
    void visitContent(eng::Renderer& renderer, const eng::AffineTransform& transform,
                      uint32_t flags) override {
        Base::visit(renderer, transform, flags);
    }
    void visit(eng::Renderer& renderer, const eng::AffineTransform& transform, uint32_t flags) override {
        if (getIsUseBlur())
            visitWithBlur(renderer, transform, flags);
        else
            visitContent(renderer, transform, flags);
    }
};
