#pragma once
// Shader programs, by name.
//
// Headless there is no GPU: a program keeps its names and sources, the uniforms set on it,
// and counts its builds, so tests see what the game asked for. A backend decides what a
// program means when drawing: the built-ins `Builtin::Grayscale` and `Builtin::Default`
// have fixed meanings (grey-scale copy; texture times vertex colour); a program built from
// files is the backend's to interpret (the desktop one recognises a blur by name and does
// it on the CPU).
#include <cstdint>
#include <map>
#include <string>
#include <string_view>

#include "engine/ref.h"
#include "engine/service.h"

namespace eng {

class ShaderProgram : public Ref {
public:
    enum class Builtin : uint8_t { None, Default, Grayscale };

    // From a vertex and a fragment file (through the file service); null when either file
    // is missing or empty.
    static RefPtr<ShaderProgram> createFromFiles(const std::string& vertexFile,
                                                 const std::string& fragmentFile);

    const std::string& getName() const { return name_; }
    Builtin builtin() const { return builtin_; }
    const std::string& vertexFile() const { return vertexFile_; }
    const std::string& fragmentFile() const { return fragmentFile_; }
    const std::string& vertexSource() const { return vertexSource_; }
    const std::string& fragmentSource() const { return fragmentSource_; }

    // Builds the program again from its files (after the graphics context was lost): the
    // sources are read anew and the uniforms are kept. False when a file went missing (the
    // old sources stay).
    bool reload();
    int buildCount() const { return builds_; }

    void setUniform(const std::string& name, float value) { uniforms_[name] = value; }
    // The value set, or `fallback`.
    float uniform(const std::string& name, float fallback = 0) const;

    ShaderProgram(std::string name, Builtin b) : name_(std::move(name)), builtin_(b) {}

private:
    std::string name_;
    Builtin builtin_;
    std::string vertexFile_, fragmentFile_, vertexSource_, fragmentSource_;
    std::map<std::string, float> uniforms_;
    int builds_ = 0;
};

// The built-in programs, one of each per process (reset with the other services).
class ShaderLibrary : public Service<ShaderLibrary> {
public:
    ShaderLibrary();
    // "default" and "grayscale"; null for any other name.
    ShaderProgram* builtin(std::string_view name) const;

private:
    RefPtr<ShaderProgram> default_, grayscale_;
};

}  // namespace eng
