/*
 * Captures a layer's content into an off-screen target, blurs it over several frames and shows the
 * result. The frame counter `pass` drives this: 0 captures, values below passLimit blur again, and
 * higher ones only show the picture. The application listeners change the same counter and target
 * between frames.
 */
#include "markup/layer_blur.h"

#include "engine/director.h"
#include "engine/platform.h"
#include "engine/sprite.h"
#include "markup/custom_shaders.h"

namespace {
constexpr const char* kBlurShader = "shaders/bloor";
}

LayerBlur::~LayerBlur() {
    // The callbacks hold a raw `this`, so they must be unsubscribed before the object goes. At
    // shutdown the director may already be gone.
    if (eng::Director* director = eng::Director::current()) {
        auto& events = director->eventDispatcher();
        if (foregroundListener) events.removeListener(foregroundListener.get());
        if (backgroundListener) events.removeListener(backgroundListener.get());
    }
}

// Call it once: a second call would overwrite the two handles, and the destructor can remove only
// the listeners still held.
bool LayerBlur::init() {
    auto& events = eng::Director::instance().eventDispatcher();
    foregroundListener = IntrusivePtr<eng::CustomListener>(
        events.addCustomListener("appWillEnterForeground", [this](const eng::CustomEvent&) {
            // Counting up from "minus three" through zero: three frames pass before the capture.
            pass = unsigned(-3);
            eng::log("!!! reset render texture");
        }));
    backgroundListener = IntrusivePtr<eng::CustomListener>(
        events.addCustomListener("appDidEnterBackground", [this](const eng::CustomEvent&) {
            // useBlur stays as it is, so the next capture can create the target again.
            renderTexture.reset();
            eng::log("!!! release render texture");
        }));
    return true;
}

void LayerBlur::setIsUseBlur(bool on) {
    useBlur = on;
    if (!on) {
        renderTexture.reset();
        return;
    }
    const auto& director = eng::Director::instance();
    eng::Size visible = director.getVisibleSize();
    renderTexture = eng::RenderTarget::create(int(visible.width), int(visible.height));
    if (!renderTexture) return;
    eng::Sprite* sprite = renderTexture->getSprite();
    sprite->setPosition(director.getVisibleOrigin() + eng::Vec2(visible.width / 2, visible.height / 2));
    auto& shaders = CustomShadersCache::shared();
    IntrusivePtr<eng::ShaderProgram> program(shaders.find(kBlurShader));
    if (!program) program = shaders.program(kBlurShader);
    // Without a program the sprite keeps the shader it has.
    if (program) sprite->setShaderProgram(program.get());
}

void LayerBlur::visitWithBlur(eng::Renderer& renderer, const eng::AffineTransform& transform,
                              uint32_t flags) {
    if (!isBlurActive()) {
        // Makes the next covered frame a capture.
        pass = 0;
        visitContent(renderer, transform, flags);
        return;
    }
    if (pass == 0) {
        if (!renderTexture) setIsUseBlur(getIsUseBlur());
        if (renderTexture) {
            renderTexture->beginWithClear(0, 0, 0, 0);
            visitContent(renderer, transform, flags);
            renderTexture->end();
        }
    } else if (pass < passLimit && renderTexture) {
        // No clearing here, unlike the capture: the picture already in the target is the source of
        // this pass. With a limit of 10 this runs for passes 1 to 9.
        renderTexture->begin();
        renderTexture->getSprite()->visit(renderer, eng::AffineTransform(), eng::Node::kTransformDirty);
        renderTexture->end();
    }
    if (renderTexture)
        renderTexture->getSprite()->visit(renderer, eng::AffineTransform(), eng::Node::kTransformDirty);
    // After a return to the foreground this wraps from the largest unsigned value to 0, which
    // starts the capture.
    ++pass;
}
