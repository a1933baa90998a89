/*
 * Builds a shader program from two source texts on the driving thread; the worker half does
 * nothing. loadSync settles both file names, reads the texts, adds any prefixes from the
 * parameters and makes the program. A name given in the parameters wins over one derived from the
 * suffixes, and failing both the requested file itself serves. A program that did not compile is
 * still returned.
 */
#include "vuz/assets/loaders/ShaderProgramLoader.h"

#include "vuz/assets/AssetManager.h"
#include "vuz/files/FileHandle.h"
#include "vuz/graphics/glutils/ShaderProgram.h"
#include "vuz/utils/Logger.h"

namespace vuz {

ShaderProgramLoader::ShaderProgramLoader(Ref<FileHandleResolver> resolver)
    : ShaderProgramLoader(std::move(resolver), ".vert", ".frag") {}

ShaderProgramLoader::ShaderProgramLoader(Ref<FileHandleResolver> resolver, std::string vertexFileSuffix,
                                         std::string fragmentFileSuffix)
    : AsynchronousAssetLoader(std::move(resolver)), vertexFileSuffix_(std::move(vertexFileSuffix)),
      fragmentFileSuffix_(std::move(fragmentFileSuffix)) {}

std::optional<AssetDescriptors> ShaderProgramLoader::getDependencies(const std::string &, const Ref<FileHandle> &,
                                                                     const Ref<AssetLoaderParameters> &) {
    return std::nullopt;
}

void ShaderProgramLoader::loadAsync(AssetManager &, const std::string &, const Ref<FileHandle> &,
                                    const Ref<AssetLoaderParameters> &) {}

Ref<ShaderProgram> ShaderProgramLoader::loadSync(AssetManager &manager, const std::string &fileName,
                                                 const Ref<FileHandle> &file,
                                                 const Ref<AssetLoaderParameters> &parameter) {
    auto own = parametersAs<ShaderProgramParameter>(parameter);
    std::optional<std::string> vertexFile = own ? own->vertexFile : std::nullopt;
    std::optional<std::string> fragmentFile = own ? own->fragmentFile : std::nullopt;
    // Cuts the ending off by length alone, so callers test ends_with first: with a name shorter
    // than the suffix the unsigned subtraction would wrap.
    auto replaceSuffix = [&](const std::string &from, const std::string &to) {
        return fileName.substr(0, fileName.size() - from.size()) + to;
    };
    // With the default suffixes, "fx/blur.frag" gives the vertex file "fx/blur.vert", while the
    // fragment file stays unnamed and falls back to the requested handle.
    if (!vertexFile && fileName.ends_with(fragmentFileSuffix_))
        vertexFile = replaceSuffix(fragmentFileSuffix_, vertexFileSuffix_);
    if (!fragmentFile && fileName.ends_with(vertexFileSuffix_))
        fragmentFile = replaceSuffix(vertexFileSuffix_, fragmentFileSuffix_);
    Ref<FileHandle> vertexHandle = vertexFile ? resolve(*vertexFile) : file;
    Ref<FileHandle> fragmentHandle = fragmentFile ? resolve(*fragmentFile) : file;
    std::string vertexCode = vertexHandle->readString();
    std::string fragmentCode = vertexHandle->equals(fragmentHandle.get()) ? vertexCode : fragmentHandle->readString();
    // Prefixes are added after both reads, so one source shared by both stages still gets a
    // different prefix for each.
    if (own) {
        if (own->prependVertexCode) vertexCode = *own->prependVertexCode + vertexCode;
        if (own->prependFragmentCode) fragmentCode = *own->prependFragmentCode + fragmentCode;
    }
    auto program = make<ShaderProgram>(vertexCode, fragmentCode);
    if (!program->isCompiled() && (!own || own->logOnCompileFailure))
        manager.getLogger()->error("ShaderProgram " + fileName + " failed to compile:\n" + program->getLog());
    return program;
}

} // namespace vuz
