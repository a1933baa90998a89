#include "vuz/graphics/g3d/shaders/ShaderTexts.h"

#include <deque>
#include <mutex>
#include <utility>

#include "vuz/Files.h"
#include "vuz/Vuz.h"
#include "vuz/files/FileHandle.h"

namespace vuz::shader_texts {

const std::string &classpathText(const char *path) {
    static std::mutex lock;
    // A deque keeps the texts where they are as more are added, so references handed out stay valid.
    static std::deque<std::pair<std::string, std::string>> texts;
    std::lock_guard guard(lock);
    for (const auto &[name, text] : texts)
        if (name == path) return text;
    std::string text = Vuz::files->classpath(path)->readString();
    texts.emplace_back(path, std::move(text));
    return texts.back().second;
}

} // namespace vuz::shader_texts
