#pragma once
// Loads a ShaderProgram from a pair of source files found by their suffixes (".vert" and ".frag" by default),
// so requesting either file of a pair finds the other. A shader that does not compile is still the asset;
// the manager's logger reports it.

#include <optional>

#include "vuz/assets/AssetLoaderParameters.h"
#include "vuz/assets/loaders/AsynchronousAssetLoader.h"

namespace vuz {

class ShaderProgram;

class ShaderProgramLoader : public AsynchronousAssetLoader<ShaderProgram, AssetLoaderParameters> {
public:
    class ShaderProgramParameter : public AssetLoaderParameters {
    public:
        std::optional<std::string> vertexFile;
        std::optional<std::string> fragmentFile;
        bool logOnCompileFailure = true;
        std::optional<std::string> prependVertexCode;
        std::optional<std::string> prependFragmentCode;
    };

    explicit ShaderProgramLoader(Ref<FileHandleResolver> resolver);
    ShaderProgramLoader(Ref<FileHandleResolver> resolver, std::string vertexFileSuffix, std::string fragmentFileSuffix);

    std::optional<AssetDescriptors> getDependencies(const std::string &fileName, const Ref<FileHandle> &file,
                                                    const Ref<AssetLoaderParameters> &parameter) override;
    void loadAsync(AssetManager &manager, const std::string &fileName, const Ref<FileHandle> &file,
                   const Ref<AssetLoaderParameters> &parameter) override;
    Ref<ShaderProgram> loadSync(AssetManager &manager, const std::string &fileName, const Ref<FileHandle> &file,
                                const Ref<AssetLoaderParameters> &parameter) override;

private:
    const std::string vertexFileSuffix_;
    const std::string fragmentFileSuffix_;
};

} // namespace vuz
