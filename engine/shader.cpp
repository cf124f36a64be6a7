/*
 * Builds shader programs from pairs of text files and holds the two built-in ones. Creating and
 * reloading share one path: createFromFiles stores the two paths, then lets reload() read them
 * through the file service.
 */
#include "engine/shader.h"

#include "engine/file_service.h"

namespace eng {

RefPtr<ShaderProgram> ShaderProgram::createFromFiles(const std::string& vertexFile,
                                                     const std::string& fragmentFile) {
    // Starts under the fragment file's path; the stem replaces that name only after a successful
    // load.
    auto p = make<ShaderProgram>(fragmentFile, Builtin::None);
    p->vertexFile_ = vertexFile;
    p->fragmentFile_ = fragmentFile;
    if (!p->reload()) return nullptr;
    // The name is the common stem of the two files ("shaders/blur" for blur.vsh/blur.fsh).
    auto dot = fragmentFile.rfind('.');
    p->name_ = dot == std::string::npos ? fragmentFile : fragmentFile.substr(0, dot);
    return p;
}

bool ShaderProgram::reload() {
    if (builtin_ != Builtin::None) {
        ++builds_;
        return true;
    }
    auto& files = FileService::instance();
    std::string vs = files.readText(vertexFile_), fs = files.readText(fragmentFile_);
    // Both texts are checked before either member is assigned, so a failed reload leaves the
    // sources and the build count as they were.
    if (vs.empty() || fs.empty()) return false;
    vertexSource_ = std::move(vs);
    fragmentSource_ = std::move(fs);
    ++builds_;
    return true;
}

float ShaderProgram::uniform(const std::string& name, float fallback) const {
    auto it = uniforms_.find(name);
    return it == uniforms_.end() ? fallback : it->second;
}

ShaderLibrary::ShaderLibrary()
    : default_(make<ShaderProgram>("default", ShaderProgram::Builtin::Default)),
      grayscale_(make<ShaderProgram>("grayscale", ShaderProgram::Builtin::Grayscale)) {}

// The library keeps ownership; the caller gets a borrowed pointer.
ShaderProgram* ShaderLibrary::builtin(std::string_view name) const {
    if (name == "default") return default_.get();
    if (name == "grayscale") return grayscale_.get();
    return nullptr;
}

}  // namespace eng
