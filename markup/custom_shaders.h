#pragma once
// The game's own shader programs, rebuilt when the graphics context is recreated.
//
// `program(name)` builds a new program from name + ".vsh" and name + ".fsh" on every call
// and keeps it under the name; callers that want one shared program look it up with `find`
// first. The cache listens for the engine's "event_renderer_recreated" and then rebuilds
// every program it holds.
#include <map>
#include <string>

#include "engine/events.h"
#include "engine/shader.h"
#include "markup/intrusive_ptr.h"
#include "markup/singlton.h"

class CustomShadersCache : public Singlton<CustomShadersCache> {
public:
    ~CustomShadersCache() override;

    // Null (and a log line) when a file is missing.
    IntrusivePtr<eng::ShaderProgram> program(const std::string& name);
    // The first program kept under the name, or null.
    eng::ShaderProgram* find(const std::string& name) const;
    void add(const std::string& name, IntrusivePtr<eng::ShaderProgram> program);
    void reload();
    std::size_t size() const { return programs.size(); }

protected:
    void onCreate() override;

private:
    std::multimap<std::string, IntrusivePtr<eng::ShaderProgram>> programs;
    IntrusivePtr<eng::CustomListener> listener_;  // kept alive: it may outlive its dispatcher
};
