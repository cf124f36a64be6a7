/*
 * Keeps shader programs by name and rebuilds them when the engine reports a new renderer. program
 * builds and stores through add, while the listener set up in onCreate leads to reload and is
 * removed in the destructor.
 */
#include "markup/custom_shaders.h"

#include "engine/director.h"
#include "markup/engine_log.h"
#include "markup/log.h"

void CustomShadersCache::onCreate() {
    listener_ =
        IntrusivePtr<eng::CustomListener>(eng::Director::instance().eventDispatcher().addCustomListener(
            "event_renderer_recreated", [](const eng::CustomEvent&) {
                // Uses existing() so that the event does not depend on a captured pointer to the
                // cache.
                if (auto* cache = CustomShadersCache::existing()) cache->reload();
            }));
}

CustomShadersCache::~CustomShadersCache() {
    // The director may already be gone at shutdown; then there is no dispatcher to unregister
    // from.
    if (listener_)
        if (auto* director = eng::Director::current())
            director->eventDispatcher().removeListener(listener_.get());
}

IntrusivePtr<eng::ShaderProgram> CustomShadersCache::program(const std::string& name) {
    IntrusivePtr<eng::ShaderProgram> created(
        eng::ShaderProgram::createFromFiles(name + ".vsh", name + ".fsh").get());
    if (!created) {
        log_once("cannot create GL shader program by name %s", name);
        return nullptr;
    }
    add(name, created);
    return created;
}

eng::ShaderProgram* CustomShadersCache::find(const std::string& name) const {
    auto it = programs.find(name);
    return it == programs.end() ? nullptr : it->second.get();
}

void CustomShadersCache::add(const std::string& name, IntrusivePtr<eng::ShaderProgram> program) {
    // A multimap keeps both programs when a name is added twice, and reload rebuilds both.
    if (program) programs.emplace(name, std::move(program));
}

void CustomShadersCache::reload() {
    for (auto& [name, program] : programs) {
        program->reload();
        // Every rebuild is logged, not only the first: each loss of the context is news.
        writeEngineLog("CustomShadersCache: reload custom shader: [" + name + ":" +
                       std::to_string(program->objectId()) + "]");
    }
}
